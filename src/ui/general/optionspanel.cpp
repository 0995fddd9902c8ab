/*
 * Builds a fixed-position panel of four framed groups: three Yes/No choices and the remote
 * console's port and user limit. The constructor makes the widgets first and connects the handlers
 * last. On each edit of a console box, its handler turns the text into 8-bit form, runs the
 * matching check and has ValLabel paint the verdict beside the box. The widgets themselves hold
 * the panel's values; nothing here writes them to a document. startFromDesign has to run before a
 * read fills the widgets, so that values from an earlier read do not stay.
 */
#include "ui/general/optionspanel.h"

#include "core/edit/generalchecks.h"
#include "ui/general/generalpanel.h"
#include "ui/tree/imagelist.h"
#include "ui/widgets/framedgroup.h"
#include "ui/widgets/panellook.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/uncut.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace brindle {

namespace {

QFont Bold() {
    QFont f;
    f.setBold(true);
    return f;
}

// The rect must already be converted, as callers do with TwRect, while MakeOption takes
// unconverted numbers. The icon index goes to DecorationPicture; its label is a child of the
// frame, which deletes it.
QGroupBox* MakeFrame(QWidget* parent, const QString& title, QRect rect, const char* name,
                     int icon) {
    auto* frame = new FramedGroup(title, parent);
    frame->setObjectName(name);
    frame->setGeometry(rect);
    auto* decoration = new QLabel(frame);
    decoration->setPixmap(DecorationPicture(icon));
    decoration->setGeometry(Px(120), Px(300), 16, 16);
    return frame;
}

// Left and top count from the parent's corner, in the units TwRect converts. The width is fixed at
// 900, so a "Yes" at 1560 ends at 2460, 60 short of the "No" at 2520; a longer caption would need
// more room.
QRadioButton* MakeOption(QWidget* parent, const QString& text, int left, int top, const char* name,
                         bool checked) {
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(name);
    option->setGeometry(TwRect(left, top, 900, 255));
    option->setFont(Bold());
    option->setChecked(checked);
    return option;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect rect) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setFont(QFont());
    return label;
}

// Gives the checks the text as one byte per QChar. The size is passed explicitly, so a zero
// character inside the text does not cut the string short.
std::string Latin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

void OptionsPanel::ValLabel(QLabel* theLabel, bool valid, const QString& caption) {
    // Only a change: a new palette restyles the label even when it is the same.
    const QColor colour = valid ? QColor(0, 0x80, 0) : QColor(0xff, 0, 0);
    if (OwnTextColourOf(*theLabel) != colour)
        SetTextColour(*theLabel, colour);
    // A caption that is not empty wins over the verdict, so the caller must choose one that agrees
    // with valid; only the colour follows valid by itself.
    theLabel->setText(!caption.isEmpty() ? caption : valid ? "Valid" : "Invalid");
}

OptionsPanel::OptionsPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("DISPLAY1");
    setFrameShape(QFrame::StyledPanel);

    QGroupBox* frame4 =
        MakeFrame(this, "ReportToMasterServer", TwRect(120, 240, 5055, 975), "Frame4", 0);
    // One label, so the host name follows the question whatever the font's widths.
    auto* question = new QLabel(frame4);
    // The span makes QLabel treat the text as rich text. It only looks like a link: there is no
    // anchor in it, so nothing happens on a click.
    question->setObjectName("Label22");
    question->setText(QString("Report server to master list at <span style=\"color:#c04000;"
                              " text-decoration:underline;\">%1</span> ?")
                          .arg(MasterListHost));
    question->setGeometry(TwRect(720, 300, 4200, 255));
    question->setFont(QFont());
    masterListYes = MakeOption(frame4, "Yes", 1560, 600, "optMasterYes", true);
    masterListNo = MakeOption(frame4, "No", 2520, 600, "optMasterNo", false);

    QGroupBox* frame6 = MakeFrame(this, "ShowOnRadar", TwRect(120, 1440, 4935, 1095), "Frame6", 1);
    MakeLabel(frame6, "Can players see eachother's location on the radar?",
              TwRect(720, 360, 4100, 255))
        ->setObjectName("Label26");
    radarYes = MakeOption(frame6, "Yes", 1560, 720, "optSORyes", true);
    radarNo = MakeOption(frame6, "No", 2520, 720, "optSORno", false);

    QGroupBox* frame7 = MakeFrame(this, "FriendlyFire", TwRect(120, 2760, 4935, 1095), "Frame7", 2);
    MakeLabel(frame7, "Can players of the same team harm eachother?", TwRect(720, 360, 4100, 255))
        ->setObjectName("Label27");
    friendlyFireYes = MakeOption(frame7, "Yes", 1560, 720, "optFFYes", false);
    friendlyFireNo = MakeOption(frame7, "No", 2520, 720, "optFFNo", true);

    QGroupBox* frame5 =
        MakeFrame(this, "REMOTE CONSOLE [RCON]", TwRect(120, 4080, 4935, 2415), "Frame5", 3);
    MakeLabel(frame5, "Port:", TwRect(720, 480, 1000, 255))->setObjectName("Label23");
    rconPortBox = new QLineEdit(frame5);
    rconPortBox->setObjectName("Text1");
    Uncut(rconPortBox);
    rconPortBox->setFont(Bold());
    rconPortBox->setGeometry(TwRect(1800, 420, 1815, 285));
    // The height is 420 instead of the usual 255 because a failed check adds a second line with
    // the range. Top alignment keeps the first line in place when the second comes or goes.
    portstatus = MakeLabel(frame5, "Valid port", TwRect(3720, 480, 1150, 420));
    portstatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    portstatus->setObjectName("portstatus");
    // The same green ValLabel uses for a valid value. Text and colour here are only the starting
    // state: the check first runs when the text changes.
    SetTextColour(*portstatus, QColor(0, 0x80, 0));
    MakeLabel(frame5, "Max users:", TwRect(720, 1080, 1080, 255))->setObjectName("Label24");
    rconMaxUsersBox = new QLineEdit(frame5);
    rconMaxUsersBox->setObjectName("Text2");
    Uncut(rconMaxUsersBox);
    rconMaxUsersBox->setFont(Bold());
    rconMaxUsersBox->setGeometry(TwRect(1800, 1080, 1815, 285));
    maxstatus = MakeLabel(frame5, "Valid value", TwRect(3720, 1080, 1150, 420));
    maxstatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    maxstatus->setObjectName("maxstatus");
    SetTextColour(*maxstatus, QColor(0, 0x80, 0));
    QLabel* about = MakeLabel(
        frame5,
        "Remote console allows the use of password-protected external administration of your "
        "servers. Your server's RCon password is the Admin Password you set in General "
        "Configuration.",
        TwRect(120, 1680, 4695, 735));
    about->setObjectName("Label25");
    about->setWordWrap(true);

    for (auto [a, b] : {std::pair{masterListYes, masterListNo}, std::pair{radarYes, radarNo},
                        std::pair{friendlyFireYes, friendlyFireNo}}) {
        // A button group is exclusive by default, so checking one option of a pair unchecks the
        // other. The panel owns the groups, while the buttons stay children of their frames.
        auto* group = new QButtonGroup(this);
        group->addButton(a);
        group->addButton(b);
    }

    // A failed check names the range on a second line, and why in its tip.
    connect(rconPortBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::string value = Latin1(text);
        const bool valid = CheckRconPort(value);
        ValLabel(portstatus, valid,
                 valid ? "Valid port" : "Invalid port\n" + Q(std::string(PortRange)));
        // Set on every change, whatever the verdict, so that the tip always belongs to the text
        // now in the box and not to an earlier one.
        portstatus->setToolTip(Q(GeneralCheckFailure("rconport", value)));
    });
    connect(rconMaxUsersBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::string value = Latin1(text);
        const bool valid = CheckRconValue(value);
        ValLabel(maxstatus, valid, valid ? "Valid value" : QString("Invalid value\n1 or more"));
        maxstatus->setToolTip(Q(GeneralCheckFailure("rconmaxusers", value)));
    });
}

// The first call only records the widgets and changes none of them. It must therefore come before
// the first value is filled in, or that value would become part of the state every later call
// brings back.
void OptionsPanel::startFromDesign() {
    if (m_design.taken())
        m_design.restore();
    else
        m_design.take(*this);
}

} // namespace brindle
