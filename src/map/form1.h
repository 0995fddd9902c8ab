#pragma once

// The narrow "ShowMe" window that docks to the main window's right edge while a spawn
// point is edited.

#include <QWidget>
#include <array>

class QLineEdit;

namespace brindle {

class Form1 : public QWidget {
    Q_OBJECT
  public:
    explicit Form1(QWidget* parent = nullptr);
    std::array<QLineEdit*, 3> coord{};

  protected:
    // Hidden most of the time, beside the spawn panel only: while hidden it gives back its
    // window and the picture behind it, and makes them anew when shown.
    void hideEvent(QHideEvent* event) override;
};

// One tick of the docking timer: beside the main window while the spawn panel shows,
// hidden otherwise.
void DockForm1(QWidget& form1, const QWidget& mainWindow, bool spawnPanelVisible);

} // namespace brindle
