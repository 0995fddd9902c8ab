/*
 * Builds the form of general settings and keeps its warnings, slot markers, password row and
 * sliding icon in step with the boxes. A change of a number box, typed or set by code, runs a
 * check that stores a valid flag, shows or hides the warning and starts one of two opposite
 * timers; each tick asks a step function for the next position until it gives none. The password
 * buttons move the password row the same way. connectHandlers must come after the build methods,
 * whose widgets it uses, and startFromDesign brings back the state saved at its first call.
 */
#include "ui/general/generalpanel.h"

#include "core/edit/generalchecks.h"
#include "ui/tree/imagelist.h"
#include "ui/widgets/framedgroup.h"
#include "ui/widgets/panellook.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/uncut.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

namespace brindle {

const QString AdminPassRequired =
    QStringLiteral("ADMIN Pass is required: admins and RCON log in with it.");

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);

QFont Bold() {
    QFont f;
    f.setBold(true);
    return f;
}

// Some labels are made with an empty rect and get their place later from placePasswordRow.
QLabel* MakeLabel(QWidget* parent, const QString& text, QRect rect, const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    if (name)
        label->setObjectName(name);
    return label;
}

// A grey bold "(unused)" beside a box the server does not read.
void MakeUnused(QWidget* parent, QRect rect, const char* name) {
    QLabel* label = MakeLabel(parent, "(unused)", rect, name);
    label->setFont(Bold());
    SetTextColour(*label, QColor(0x80, 0x80, 0x80));
}

// The label shows along with its parent; the callers hide the warnings that wait for a check.
QLabel* MakeWarning(QWidget* parent, const QString& text, QRect rect, const char* name) {
    QLabel* label = MakeLabel(parent, text, rect, name);
    label->setFont(Bold());
    SetTextColour(*label, QColor(0xff, 0, 0));
    return label;
}

// The icon comes to rest at 4600 twips while it shows the alert: a warning ends before it.
constexpr int WarningWidth = 1560;

QString RangeWarning(std::string_view range) {
    // The line break puts the range under the words. The length is passed because a string_view
    // need not end in a null character.
    return "invalid value!\n" +
           QString::fromLatin1(range.data(), static_cast<qsizetype>(range.size()));
}

QLineEdit* MakeEdit(QWidget* parent, QRect rect, const char* name, bool bold = true) {
    auto* edit = new QLineEdit(parent);
    Uncut(edit);
    edit->setGeometry(rect);
    edit->setObjectName(name);
    if (bold)
        edit->setFont(Bold());
    return edit;
}

// One row of the panel's form: its caption, and the box beside it.
QLineEdit* MakeRow(QWidget* parent, const char* caption, QRect captionRect, const char* captionName,
                   QRect boxRect, const char* boxName) {
    MakeLabel(parent, caption, captionRect, captionName);
    return MakeEdit(parent, boxRect, boxName);
}

QRadioButton* MakeOption(QWidget* parent, const QString& text, QRect rect, const char* name) {
    auto* option = new QRadioButton(text, parent);
    option->setGeometry(rect);
    option->setObjectName(name);
    option->setFont(Bold());
    return option;
}

} // namespace

SlotMarkers::SlotMarkers(QWidget* parent) : QWidget(parent) {
    setObjectName("slot");
}

void SlotMarkers::setGreenCount(int count) {
    if (count == m_green)
        return;
    m_green = count;
    update();
}

QColor SlotMarkers::markerColour(int index) const {
    // With 3 green, markers 0 to 2 are green and the rest red. Zero or less gives all red, and a
    // count past the last marker gives all green.
    return index < m_green ? Green : Red;
}

void SlotMarkers::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 0.6));
    // Marker i: left 120 + 100 i twips, 80 wide; the widget starts at the first marker.
    const double diameter = 80 / 15.0;
    // In pixels, at 15 twips each: a circle is 5.33 wide and they stand 6.67 apart, so marker 3
    // starts at 20. The fractions are kept, since rounding the step would shift the later markers.
    const double top = (height() - diameter) / 2.0;
    for (int i = 0; i < PlayerSlotMarkers; ++i) {
        painter.setBrush(markerColour(i));
        painter.drawEllipse(QRectF(i * 100 / 15.0, top, diameter, diameter));
    }
}

QAction* AddRevealAction(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    QAction* reveal = edit->addAction(QIcon(RevealPicture(false)), QLineEdit::TrailingPosition);
    reveal->setCheckable(true);
    // Built from the box's own name, so that must be set before: txtPass gives txtPassReveal.
    reveal->setObjectName(edit->objectName() + "Reveal");
    // The box draws only the icon, never a checked look: the eye and the tip carry the state.
    auto show = [edit, reveal](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        reveal->setIcon(QIcon(RevealPicture(shown)));
        reveal->setToolTip(shown ? QCoreApplication::translate("GeneralPanel", "Hide")
                                 : QCoreApplication::translate("GeneralPanel", "Show"));
    };
    // Called once by hand, because toggled comes only on a change, and the first icon and tip
    // would be missing.
    show(false);
    // With edit as the context object, the connection ends with the box that the lambda points to.
    QObject::connect(reveal, &QAction::toggled, edit, show);
    return reveal;
}

GeneralPanel::GeneralPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("DISPLAY0");
    setFrameShape(QFrame::StyledPanel);
    // The order matters: buildGameplayRow groups the password buttons made in buildPasswordGroup,
    // and connectHandlers needs the boxes and buttons to exist.
    buildPlayerRows();
    buildPasswordGroup();
    buildServerRows();
    buildCharacterGroup();
    buildGameplayRow();
    connectHandlers();
}

void GeneralPanel::buildPlayerRows() {
    // No length limit: a count typed too long is told out of range, not cut.
    maxPlayers = MakeRow(this, "Maximum Players:", TwRect(120, 120, 1440, 255), "Label1",
                         TwRect(1560, 120, 1215, 285), "maxPlayers");
    // Two lines, the range under the warning, left of where the sliding icon comes to rest.
    invMaxPlayers = MakeWarning(this, RangeWarning(MaxPlayersRange),
                                TwRect(3000, 20, WarningWidth, 450), "invMaxPlayers");
    invMaxPlayers->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Hidden until a text has been checked; maxPlayersChanged then decides.
    invMaxPlayers->hide();
    imgUsers = new QLabel(this);
    imgUsers->setObjectName("imgUsers");
    imgUsers->setPixmap(UsersPicture());
    imgUsers->setGeometry(TwRect(3000, 120, 480, 480));
    imgUsers->raise(); // covers the warning until it slides away

    listenPort = MakeRow(this, "Listen Port:", TwRect(120, 480, 1440, 255), "Label2",
                         TwRect(1560, 480, 1215, 285), "listenPort");
    invListenPort = MakeWarning(this, RangeWarning(PortRange), TwRect(3000, 470, WarningWidth, 450),
                                "invListenPort");
    invListenPort->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    invListenPort->hide();
    // Raised again: invListenPort was made after the icon and would otherwise lie over it.
    imgUsers->raise();

    slot = new SlotMarkers(this);
    // One pitch of 100 twips for each marker, the step paintEvent draws by; the last circle ends
    // 20 twips inside the edge.
    slot->setGeometry(Px(120), Px(840), Px(100 * PlayerSlotMarkers), Px(135));
}

void GeneralPanel::buildPasswordGroup() {
    Frame1 = new FramedGroup("Password config", this);
    Frame1->setObjectName("Frame1");
    MakeLabel(Frame1, "PW Protected:", TwRect(120, 360, 1440, 255), "Label3")->setFont(QFont());
    needPasswordYes = MakeOption(Frame1, "True", TwRect(1560, 360, 855, 255), "PWTrue");
    needPasswordNo = MakeOption(Frame1, "False", TwRect(2520, 360, 855, 255), "PWFalse");
    // Set before connectHandlers, so passwordSwitchClicked does not run; the password row is
    // hidden and disabled by hand below to match.
    needPasswordNo->setChecked(true);
    Locked = new QLabel(Frame1);
    Locked->setObjectName("Locked");
    Locked->setGeometry(TwRect(3600, 360, 375, 255));
    Locked->setScaledContents(true);
    Locked->setPixmap(LockPicture(false));
    Label4 = MakeLabel(Frame1, "Password:", TwRect(120, 720, 1440, 255), "Label4");
    Label4->setFont(QFont());
    Label4->hide();
    passwordBox = MakeEdit(Frame1, TwRect(1560, 720, 2295, 285), "txtPass");
    passwordReveal = AddRevealAction(passwordBox);
    passwordBox->hide();
    passwordBox->setEnabled(false);
    invPass = MakeWarning(Frame1, "<--", TwRect(3960, 720, 600, 255), "invPass");
    invPass->hide();
    lblAdminPass = MakeLabel(Frame1, "ADMIN Pass:", {}, "lblAdminPass");
    lblAdminPass->setFont(QFont());
    adminPasswordBox = MakeEdit(Frame1, {}, "txtAdminPass");
    adminPasswordReveal = AddRevealAction(adminPasswordBox);
    reqAdminPass = MakeLabel(Frame1, "required", {}, "reqAdminPass");
    reqAdminPass->setFont(Bold());
    SetTextColour(*reqAdminPass, QColor(0x40, 0x40, 0x40));
    // Under the frame, which grows and shrinks with the password row: there is no room
    // beside the box for why.
    adminPassWhy = MakeWarning(this, AdminPassRequired, {}, "adminPassWhy");
    reqAdminPass->setToolTip(AdminPassRequired);
    // Comes last, because it places the label under the frame as well as the admin password's
    // widgets inside it.
    placePasswordRow();
}

void GeneralPanel::buildServerRows() {
    serverNameBox = MakeRow(this, "Server Name:", TwRect(120, 3000, 1560, 255), "Label7",
                            TwRect(1680, 3000, 2295, 285), "txtServerName");
    gameModeBox = MakeRow(this, "Game Mode:", TwRect(120, 3360, 1560, 255), "Label8",
                          TwRect(1680, 3360, 2295, 285), "txtGameMode");
    // Disabled for the user only: setText can still fill it, so the value in the file can be
    // shown.
    gameModeBox->setEnabled(false);
    MakeUnused(this, TwRect(4080, 3360, 1000, 255), "Label9_0");
    modeVersionBox = MakeRow(this, "Mode Version:", TwRect(120, 3720, 1560, 255), "Label10",
                             TwRect(1680, 3720, 2295, 285), "txtModeVersion");
    modeVersionBox->setEnabled(false);
    MakeUnused(this, TwRect(4080, 3720, 1000, 255), "Label9_1");
}

void GeneralPanel::buildCharacterGroup() {
    auto* frame2 = new FramedGroup("Character select", this);
    frame2->setObjectName("Frame2");
    frame2->setGeometry(TwRect(120, 4200, 4935, 1935));
    const std::array<const char*, 3> axes = {"X", "Y", "Z"};
    QFont headFont("Arial");
    headFont.setPointSizeF(8.25);
    headFont.setBold(true);
    // Left edges in twips, 960 apart for boxes 975 wide, so neighbours overlap by 15 twips, one
    // pixel, and their borders fall together.
    const std::array<int, 3> columns = {1440, 2400, 3360};
    for (std::size_t i = 0; i < 3; ++i) {
        QLabel* head = MakeLabel(frame2, axes[i], TwRect(columns[i], 240, 975, 255));
        head->setFont(headFont);
        head->setAlignment(Qt::AlignCenter);
    }
    struct Row {
        const char* label;
        const char* caption;
        int top;
        // Points at charSel, camPos or camLook, so one loop can make the nine boxes and store them
        // in X, Y, Z order, which PanelTextBox relies on when it picks them by index.
        std::array<QLineEdit*, 3>* boxes;
        std::array<const char*, 3> names;
    };
    const std::array<Row, 3> rows = {{
        {"Label5", "CharSelect pos:", 480, &charSel, {"charSelX", "charSelY", "charSelZ"}},
        {"Label11", "Camera position:", 840, &camPos, {"camPosX", "camPosY", "camPosZ"}},
        {"Label12", "Camera look:", 1200, &camLook, {"camLookX", "camLookY", "camLookZ"}},
    }};
    for (const Row& row : rows) {
        MakeLabel(frame2, row.caption, TwRect(120, row.top, 1320, 255), row.label)
            ->setFont(QFont());
        for (std::size_t i = 0; i < 3; ++i) {
            QLineEdit* box =
                MakeEdit(frame2, TwRect(columns[i], row.top, 975, 285), row.names[i], false);
            box->setAlignment(Qt::AlignCenter);
            (*row.boxes)[i] = box;
        }
    }
    ShowMeCam = new QCheckBox("ShowMe virtual camera", frame2);
    ShowMeCam->setObjectName("ShowMeCam");
    ShowMeCam->setFont(QFont());
    ShowMeCam->setGeometry(TwRect(120, 1560, 2800, 285));
    QLabel* help = MakeLabel(frame2, "Help", TwRect(4380, 1560, 540, 255), "Label21");
    QFont link;
    link.setUnderline(true);
    help->setFont(link);
    SetTextColour(*help, QColor(0xc0, 0x40, 0));
}

void GeneralPanel::buildGameplayRow() {
    MakeLabel(this, "Gameplay:", TwRect(240, 6240, 1200, 255), "Label14");
    teamsOption = MakeOption(this, "Teams", TwRect(1440, 6240, 1000, 255), "optTeams");
    freeForAllOption =
        MakeOption(this, "FFA (Deathmatch)", TwRect(2520, 6240, 2200, 255), "optFFA");
    freeForAllOption->setChecked(true);
    // Buttons find their auto-exclusive partners among all of a parent's descendants, so the
    // pairs get explicit groups: the password pair in Frame1 must not swallow this one.
    for (auto [a, b] :
         {std::pair{needPasswordYes, needPasswordNo}, std::pair{teamsOption, freeForAllOption}}) {
        // QButtonGroup is exclusive by default; the panel owns the group, and the buttons keep
        // their own parents.
        auto* group = new QButtonGroup(this);
        group->addButton(a);
        group->addButton(b);
    }
}

void GeneralPanel::connectHandlers() {
    // Index 0 of each pair slides the alert icon away or the password row open, index 1 moves it
    // back; both step every 10 milliseconds.
    for (int k = 0; k < 2; ++k) {
        m_tmrSlide[static_cast<std::size_t>(k)].setInterval(10);
        connect(&m_tmrSlide[static_cast<std::size_t>(k)], &QTimer::timeout, this,
                [this, k] { tmrSlideTick(k); });
        m_PWSlider[static_cast<std::size_t>(k)].setInterval(10);
        connect(&m_PWSlider[static_cast<std::size_t>(k)], &QTimer::timeout, this,
                [this, k] { PWSliderTick(k); });
    }

    // textChanged also fires for values filled in by code, so a read from the file is checked like
    // typing.
    connect(maxPlayers, &QLineEdit::textChanged, this, &GeneralPanel::maxPlayersChanged);
    connect(listenPort, &QLineEdit::textChanged, this, &GeneralPanel::listenPortChanged);
    connect(adminPasswordBox, &QLineEdit::textChanged, this, &GeneralPanel::adminPassChanged);
    adminPassChanged(adminPasswordBox->text()); // empty at first: a file without one leaves it so
    // A switch sends toggled from both buttons, once with false; acting on true alone gives one
    // call for each switch.
    connect(needPasswordYes, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            passwordSwitchClicked(true);
    });
    connect(needPasswordNo, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            passwordSwitchClicked(false);
    });
}

void GeneralPanel::maxPlayersChanged(const QString& text) {
    const std::string value = S(text);
    MaxPlayersVerdict verdict = CheckMaxPlayers(value);
    m_maxPlayersValid = verdict.valid;
    invMaxPlayers->setVisible(!verdict.valid);
    invMaxPlayers->setToolTip(Q(GeneralCheckFailure("maxplayers", value)));
    updateUsersAlert();
    slot->setGreenCount(verdict.greenMarkers);
}

void GeneralPanel::listenPortChanged(const QString& text) {
    const std::string value = S(text);
    m_listenPortValid = CheckListenPort(value);
    invListenPort->setVisible(!m_listenPortValid);
    invListenPort->setToolTip(Q(GeneralCheckFailure("listenport", value)));
    updateUsersAlert();
}

// Called after either check, with both flags up to date: if Listen Port is put right while Maximum
// Players is still out of range, the alert stays.
void GeneralPanel::updateUsersAlert() {
    // The icon is shared: it slides away while either warning shows, so neither lies under it.
    if (m_maxPlayersValid && m_listenPortValid)
        HideUsersAlert();
    else
        ShowUsersAlert();
}

void GeneralPanel::adminPassChanged(const QString& text) {
    adminPassWhy->setVisible(text.isEmpty());
}

void GeneralPanel::passwordSwitchClicked(bool on) {
    // Enabled first: Qt gives no focus to a disabled box, and UpdatePasswordPanel may ask for it.
    passwordBox->setEnabled(on);
    UpdatePasswordPanel();
}

void GeneralPanel::HidePasswords() {
    // Unchecking fires toggled, whose handler turns the echo mode and the icon back; a box that is
    // already masked is left as it is.
    passwordReveal->setChecked(false);
    adminPasswordReveal->setChecked(false);
}

void GeneralPanel::startFromDesign() {
    // Done first, so the state taken or restored below starts with both passwords masked.
    HidePasswords();
    if (!m_design.taken()) {
        // The first call only saves, so it must come before a file fills the panel. Icon position,
        // row, alert and valid flags are plain members, so they are saved beside m_design.
        m_design.take(*this);
        m_designIconLeft = m_imgUsersLeft;
        m_designRow = m_row;
        m_designAlert = m_alertShown;
        m_designGreen = slot->greenCount();
        m_designMaxPlayersValid = m_maxPlayersValid;
        m_designListenPortValid = m_listenPortValid;
        return;
    }
    // A tick still to come would move the icon or the password row on from the restored place.
    for (QTimer& timer : m_tmrSlide)
        timer.stop();
    for (QTimer& timer : m_PWSlider)
        timer.stop();
    m_imgUsersLeft = m_designIconLeft;
    m_maxPlayersValid = m_designMaxPlayersValid;
    m_listenPortValid = m_designListenPortValid;
    m_row = m_designRow;
    m_alertShown = m_designAlert;
    slot->setGreenCount(m_designGreen);
    m_design.restore();
}

void GeneralPanel::ShowUsersAlert() {
    // The slide starts from wherever m_imgUsersLeft stands, so turning back halfway does not jump.
    // The opposite timer must stop, or the two would pull against each other.
    m_alertShown = true;
    imgUsers->setPixmap(AlertPicture());
    m_tmrSlide[0].start();
    m_tmrSlide[1].stop();
}

void GeneralPanel::HideUsersAlert() {
    m_alertShown = false;
    imgUsers->setPixmap(UsersPicture());
    m_tmrSlide[1].start();
    m_tmrSlide[0].stop();
}

void GeneralPanel::UpdatePasswordPanel() {
    if (needPasswordYes->isChecked()) {
        Locked->setPixmap(LockPicture(true));
        passwordBox->show();
        Label4->show();
        invPass->show();
        // The read may switch the password on while another panel shows: no focus then.
        if (isVisible())
            passwordBox->setFocus();
        // The widgets above switch at once; the admin password's row and the frame follow over the
        // next ticks.
        SlidePasswordOpen();
    } else {
        Locked->setPixmap(LockPicture(false));
        invPass->hide();
        Label4->hide();
        passwordBox->hide();
        SlidePasswordClosed();
    }
}

// The other timer stops first, so one direction runs at a time and goes on from the current m_row.
void GeneralPanel::SlidePasswordOpen() {
    m_PWSlider[1].stop();
    m_PWSlider[0].start();
}

void GeneralPanel::SlidePasswordClosed() {
    m_PWSlider[0].stop();
    m_PWSlider[1].start();
}

void GeneralPanel::tmrSlideTick(int k) {
    // AlertSlideStep gives the next left edge in twips for direction k, or nothing at the end of
    // the way, which stops the timer.
    if (auto left = AlertSlideStep(m_imgUsersLeft, k)) {
        m_imgUsersLeft = *left;
        placeAlertIcon();
    } else {
        m_tmrSlide[static_cast<std::size_t>(k)].stop();
    }
}

void GeneralPanel::PWSliderTick(int k) {
    // Row top and frame height travel together in m_row, so the frame changes in step with the row
    // it holds.
    if (auto row = PasswordSlideStep(m_row, k)) {
        m_row = *row;
        placePasswordRow();
    } else {
        m_PWSlider[static_cast<std::size_t>(k)].stop();
    }
}

void GeneralPanel::placeAlertIcon() {
    imgUsers->move(Px(m_imgUsersLeft), Px(120));
}

void GeneralPanel::placePasswordRow() {
    lblAdminPass->setGeometry(TwRect(120, m_row.rowTop, 1440, 255));
    adminPasswordBox->setGeometry(TwRect(1560, m_row.rowTop, 2295, 285));
    reqAdminPass->setGeometry(TwRect(3960, m_row.rowTop, 900, 255));
    Frame1->setGeometry(TwRect(120, 1080, 5055, m_row.frameHeight));
    // Lies 15 twips under the frame and is 240 high: with a frame of 1500 it spans 2595 to 2835.
    // Server Name starts at 3000, so a frame higher than 1665 would run the two together.
    adminPassWhy->setGeometry(TwRect(120, 1080 + m_row.frameHeight + 15, 5055, 240));
}

} // namespace brindle
