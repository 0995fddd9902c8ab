#pragma once

// The "General Config" panel: player count with its 50 slot markers, listen port, password
// settings, server name, game mode, character select and gameplay. It checks what is typed
// and shows the verdict; it stores nothing.

#include "core/edit/windowgrowth.h"
#include "ui/widgets/designstate.h"

#include <QColor>
#include <QFrame>
#include <QTimer>
#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QRadioButton;
class QCheckBox;
class QGroupBox;

namespace brindle {

class SlotMarkers : public QWidget {
    Q_OBJECT
  public:
    explicit SlotMarkers(QWidget* parent = nullptr);
    void setGreenCount(int count);
    int greenCount() const { return m_green; }
    QColor markerColour(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_green = 0;
};

class GeneralPanel : public QFrame {
    Q_OBJECT
  public:
    explicit GeneralPanel(QWidget* parent = nullptr);

    // The slides' ticks; public so tests drive them without waiting.
    void tmrSlideTick(int k);
    void PWSliderTick(int k);

    void ShowUsersAlert();
    void HideUsersAlert();
    void UpdatePasswordPanel();
    void SlidePasswordOpen();
    void SlidePasswordClosed();
    // Masks both password boxes again: a reveal asked for one file is not carried to the next.
    void HidePasswords();
    // Every read starts here: the first one remembers what the panel shows before it, each
    // later one puts that back, so no value or verdict of another file stays.
    void startFromDesign();

    int imgUsersLeft() const { return m_imgUsersLeft; }
    PasswordRow passwordRow() const { return m_row; }
    bool alertShown() const { return m_alertShown; }
    const std::array<QTimer, 2>& slideTimers() const { return m_tmrSlide; }
    const std::array<QTimer, 2>& passwordTimers() const { return m_PWSlider; }

    QLineEdit* maxPlayers;
    QLineEdit* listenPort;
    QLabel* imgUsers;
    QLabel* invMaxPlayers;
    QLabel* invListenPort;
    SlotMarkers* slot;
    QGroupBox* Frame1;
    QRadioButton* needPasswordYes;
    QRadioButton* needPasswordNo;
    QLabel* Locked;
    QLabel* Label4;
    QLineEdit* passwordBox;
    QAction* passwordReveal;
    QLabel* invPass;
    QLabel* lblAdminPass;
    QLineEdit* adminPasswordBox;
    QAction* adminPasswordReveal;
    QLabel* reqAdminPass;
    // Why an empty admin password matters, under the password frame while the box is empty.
    QLabel* adminPassWhy;
    QLineEdit* serverNameBox;
    QLineEdit* gameModeBox;
    QLineEdit* modeVersionBox;
    std::array<QLineEdit*, 3> charSel{};
    std::array<QLineEdit*, 3> camPos{};
    std::array<QLineEdit*, 3> camLook{};
    QCheckBox* ShowMeCam;
    QRadioButton* teamsOption;
    QRadioButton* freeForAllOption;

  private:
    // The constructor's parts, top to bottom of the panel, then the handlers.
    void buildPlayerRows();
    void buildPasswordGroup();
    void buildServerRows();
    void buildCharacterGroup();
    void buildGameplayRow();
    void connectHandlers();
    void maxPlayersChanged(const QString& text);
    void listenPortChanged(const QString& text);
    void adminPassChanged(const QString& text);
    void updateUsersAlert();
    void passwordSwitchClicked(bool on);
    void placeAlertIcon();
    void placePasswordRow();

    int m_imgUsersLeft = Geometry::AlertIconHome;
    PasswordRow m_row;
    bool m_alertShown = false;
    std::array<QTimer, 2> m_tmrSlide;
    std::array<QTimer, 2> m_PWSlider;
    DesignState m_design;
    int m_designIconLeft = Geometry::AlertIconHome;
    PasswordRow m_designRow;
    bool m_designAlert = false;
    int m_designGreen = 0;
    // Design state: both boxes empty, so both fail; only a change shows it.
    bool m_maxPlayersValid = true;
    bool m_listenPortValid = true;
    bool m_designMaxPlayersValid = true;
    bool m_designListenPortValid = true;
};

// What an empty admin password box says, beside it as a tip and under the password frame.
extern const QString AdminPassRequired;

// Masks a line edit and gives it an eye that shows what it holds while checked.
QAction* AddRevealAction(QLineEdit* edit);

} // namespace brindle
