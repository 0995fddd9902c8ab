#pragma once

// The "Other options" panel: master list, radar, friendly fire and the remote console.

#include "ui/widgets/designstate.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace brindle {

// The master list host named on the panel.
inline constexpr const char* MasterListHost = "master.torvane.net";

class OptionsPanel : public QFrame {
    Q_OBJECT
  public:
    explicit OptionsPanel(QWidget* parent = nullptr);

    // Green with the caption (or "Valid") when valid, red with it (or "Invalid") otherwise.
    static void ValLabel(QLabel* theLabel, bool valid, const QString& caption);
    // As GeneralPanel::startFromDesign: a read starts from what the panel showed before the
    // first one.
    void startFromDesign();

    QRadioButton* masterListYes;
    QRadioButton* masterListNo;
    QRadioButton* radarYes;
    QRadioButton* radarNo;
    QRadioButton* friendlyFireYes;
    QRadioButton* friendlyFireNo;
    QLineEdit* rconPortBox;
    QLineEdit* rconMaxUsersBox;
    QLabel* portstatus;
    QLabel* maxstatus;

  private:
    DesignState m_design;
};

} // namespace brindle
