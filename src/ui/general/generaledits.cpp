/*
 * Carries values both ways between the controls of two panels and the document's general keys. A
 * user's typing or click goes through boxEdited or optionClicked to write, which calls setGeneral,
 * or ends in refuse with a logged reason. Changes of the document come back through
 * documentChanged and showValue, which set the controls by calls that do not send the user
 * signals, so nothing loops; m_writing keeps the user's own edit from being shown over itself. The
 * options panel may be made later: until attachOptions, its values wait in m_changedWhileAway.
 */
#include "ui/general/generaledits.h"

#include "core/edit/serverdocument.h"
#include "core/ini/generalcontrols.h"
#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"
#include "ui/widgets/noblanks.h"
#include "ui/widgets/qtext.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <utility>

namespace brindle {

namespace {

// watchControls and eventFilter walk this list: a box missing here would neither be written to the
// document nor have its refusal forgotten on losing focus.
constexpr std::array<PanelControl, 18> TextControls = {
    PanelControl::maxPlayers,       PanelControl::listenPort,    PanelControl::passwordBox,
    PanelControl::adminPasswordBox, PanelControl::serverNameBox, PanelControl::gameModeBox,
    PanelControl::modeVersionBox,   PanelControl::charSelX,      PanelControl::charSelY,
    PanelControl::charSelZ,         PanelControl::camPosX,       PanelControl::camPosY,
    PanelControl::camPosZ,          PanelControl::camLookX,      PanelControl::camLookY,
    PanelControl::camLookZ,         PanelControl::rconPortBox,   PanelControl::rconMaxUsersBox,
};

constexpr std::array<PanelControl, 10> OptionControls = {
    PanelControl::needPasswordYes,  PanelControl::needPasswordNo, PanelControl::teamsOption,
    PanelControl::freeForAllOption, PanelControl::masterListYes,  PanelControl::masterListNo,
    PanelControl::radarYes,         PanelControl::radarNo,        PanelControl::friendlyFireYes,
    PanelControl::friendlyFireNo,
};

// The boxes of an x y z row, in order, when `box` is one of them.
std::optional<std::array<PanelControl, 3>> RowOf(PanelControl box) {
    using P = PanelControl;
    // The order in a row is the order in which boxEdited hands the texts to ComposeCoordinates, so
    // camPosY gives camPosX, camPosY, camPosZ.
    for (const std::array<P, 3>& row : {std::array<P, 3>{P::charSelX, P::charSelY, P::charSelZ},
                                        std::array<P, 3>{P::camPosX, P::camPosY, P::camPosZ},
                                        std::array<P, 3>{P::camLookX, P::camLookY, P::camLookZ}})
        for (P p : row)
            if (p == box)
                return row;
    return std::nullopt;
}

// The box's text as the file's 8-bit text; empty, with the reason, when a character has no
// place there.
std::optional<std::string> FileText(const QString& text, std::string* why) {
    // The check goes by UTF-16 unit and stops at the first one over 0xFF: U+00E9 passes, the euro
    // sign is reported as U+20AC, and U+0119 gets its leading zero from the padding.
    for (QChar c : text)
        if (c.unicode() > 0xFF) {
            *why = "U+" +
                   QString::number(c.unicode(), 16).toUpper().rightJustified(4, '0').toStdString() +
                   " is not a character the file can hold";
            return std::nullopt;
        }
    return S(text);
}

} // namespace

bool OnOptionsPanel(PanelControl control) {
    // PanelTextBox and PanelOption rely on this list for their null test: an options control left
    // out would make them read through a null panel while it is not made.
    switch (control) {
    case PanelControl::rconPortBox:
    case PanelControl::rconMaxUsersBox:
    case PanelControl::masterListYes:
    case PanelControl::masterListNo:
    case PanelControl::radarYes:
    case PanelControl::radarNo:
    case PanelControl::friendlyFireYes:
    case PanelControl::friendlyFireNo:
        return true;
    default:
        return false;
    }
}

QLineEdit* PanelTextBox(GeneralPanel& g, OptionsPanel* o, PanelControl control) {
    if (OnOptionsPanel(control) && !o)
        return nullptr;
    switch (control) {
    case PanelControl::maxPlayers:
        return g.maxPlayers;
    case PanelControl::listenPort:
        return g.listenPort;
    case PanelControl::passwordBox:
        return g.passwordBox;
    case PanelControl::adminPasswordBox:
        return g.adminPasswordBox;
    case PanelControl::serverNameBox:
        return g.serverNameBox;
    case PanelControl::gameModeBox:
        return g.gameModeBox;
    case PanelControl::modeVersionBox:
        return g.modeVersionBox;
    case PanelControl::charSelX:
        return g.charSel[0];
    case PanelControl::charSelY:
        return g.charSel[1];
    case PanelControl::charSelZ:
        return g.charSel[2];
    case PanelControl::camPosX:
        return g.camPos[0];
    case PanelControl::camPosY:
        return g.camPos[1];
    case PanelControl::camPosZ:
        return g.camPos[2];
    case PanelControl::camLookX:
        return g.camLook[0];
    case PanelControl::camLookY:
        return g.camLook[1];
    case PanelControl::camLookZ:
        return g.camLook[2];
    case PanelControl::rconPortBox:
        return o->rconPortBox;
    case PanelControl::rconMaxUsersBox:
        return o->rconMaxUsersBox;
    default:
        return nullptr;
    }
}

QRadioButton* PanelOption(GeneralPanel& g, OptionsPanel* o, PanelControl control) {
    if (OnOptionsPanel(control) && !o)
        return nullptr;
    switch (control) {
    case PanelControl::needPasswordYes:
        return g.needPasswordYes;
    case PanelControl::needPasswordNo:
        return g.needPasswordNo;
    case PanelControl::teamsOption:
        return g.teamsOption;
    case PanelControl::freeForAllOption:
        return g.freeForAllOption;
    case PanelControl::masterListYes:
        return o->masterListYes;
    case PanelControl::masterListNo:
        return o->masterListNo;
    case PanelControl::radarYes:
        return o->radarYes;
    case PanelControl::radarNo:
        return o->radarNo;
    case PanelControl::friendlyFireYes:
        return o->friendlyFireYes;
    case PanelControl::friendlyFireNo:
        return o->friendlyFireNo;
    default:
        return nullptr;
    }
}

int GeneralEdits::boxMergeId(PanelControl box) {
    return MergeIdOf(MergeId::GeneralBox, static_cast<int>(box));
}

GeneralEdits::GeneralEdits(GeneralPanel& general, ServerDocument* document, LogFn log,
                           QObject* parent)
    : QObject(parent), m_general(general), m_document(document), m_log(std::move(log)) {
    setObjectName("generalEdits");
    // With no document nothing is connected and no event filter is installed, which is why the
    // handlers use m_document without a null check.
    if (!m_document)
        return;
    watchControls(false);
    m_subscription =
        m_document->addObserver([this](const DocumentChange& change) { documentChanged(change); });
}

void GeneralEdits::attachOptions(OptionsPanel& options) {
    // Set before watchControls, which looks up the options controls through it. Each call connects
    // again, so a panel is to be attached once.
    m_options = &options;
    if (!m_document)
        return;
    watchControls(true);
    // exchange empties the list before the replay, and with m_options set showValue now fills the
    // controls instead of queueing again. A key that changed twice is shown twice, the later value
    // last.
    for (const auto& [key, value] : std::exchange(m_changedWhileAway, {}))
        showValue(key, value);
}

// The controls of one panel: the general one, or the options one.
void GeneralEdits::watchControls(bool options) {
    for (PanelControl control : TextControls) {
        if (OnOptionsPanel(control) != options)
            continue;
        QLineEdit* box = PanelTextBox(m_general, m_options, control);
        // A blank inside a coordinate would split it and shift the numbers after it.
        if (RowOf(control))
            box->setValidator(new NoBlanksValidator(box));
        box->installEventFilter(this);
        // textEdited, not textChanged: the setText in showValue sends only the latter, so an undo
        // is not taken for typing.
        connect(box, &QLineEdit::textEdited, this, [this, control] { boxEdited(control); });
    }
    for (PanelControl control : OptionControls) {
        if (OnOptionsPanel(control) != options)
            continue;
        QRadioButton* option = PanelOption(m_general, m_options, control);
        // pressed comes while the old button of the pair is still checked, and clicked after the
        // switch, so it takes both to know what showed before.
        connect(option, &QRadioButton::pressed, this, [this, control] { optionPressed(control); });
        connect(option, &QRadioButton::clicked, this, [this, control] { optionClicked(control); });
    }
}

bool GeneralEdits::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Leaving a box closes its run of typing, so coming back to it starts a new undo step; its
        // refusal is forgotten too and can be logged again.
        m_document->endTyping();
        for (PanelControl control : TextControls)
            if (PanelTextBox(m_general, m_options, control) == watched)
                m_toldRefusal[static_cast<std::size_t>(control)].clear();
    } else if (event->type() == QEvent::ShortcutOverride) {
        // The box's own undo would only retype its text as a new edit: let the window's
        // Undo and Redo take the keys and walk the document's steps.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Eating this event keeps the line edit from claiming the key, so Qt goes on to treat it
        // as a shortcut.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void GeneralEdits::boxEdited(PanelControl box) {
    const std::string_view key = GeneralKeyOf(box);
    std::string why;
    std::string value;
    if (std::optional<std::array<PanelControl, 3>> row = RowOf(box)) {
        std::array<std::string, 3> texts;
        for (std::size_t i = 0; i < 3; ++i) {
            std::optional<std::string> text =
                FileText(PanelTextBox(m_general, m_options, (*row)[i])->text(), &why);
            if (!text)
                return refuse(box, key, why);
            texts[i] = std::move(*text);
        }
        // What the key holds now goes to ComposeCoordinates along with the texts; it is empty when
        // the key is missing or no file is open.
        const std::string held =
            m_document->isOpen() ? m_document->ini().general(key).value_or("") : "";
        std::optional<std::string> composed = ComposeCoordinates(texts, held, &why);
        if (!composed)
            return refuse(box, key, why);
        value = std::move(*composed);
    } else {
        std::optional<std::string> text =
            FileText(PanelTextBox(m_general, m_options, box)->text(), &why);
        if (!text)
            return refuse(box, key, why);
        value = std::move(*text);
        // Where the panel shows a value without its quotes, a quote typed would be lost.
        const GeneralFill quote = FillForGeneralKey(key, "\"");
        // quote is what the panel would show for a value of one double quote. An empty text means
        // the read drops it, so a name such as My "A" server is refused as a whole; a key that
        // fills no box skips the test.
        if (value.find('"') != std::string::npos && !quote.texts.empty() &&
            quote.texts.front().second.empty())
            return refuse(box, key, "a double quote is dropped when the file is read");
    }
    write(key, value, boxMergeId(box), box);
}

void GeneralEdits::optionPressed(PanelControl option) {
    // Kept until the click: by then the pair has switched, and the old choice can no longer be
    // read from the buttons.
    m_checkedAtPress = checkedOf(option);
}

void GeneralEdits::optionClicked(PanelControl option) {
    m_document->endTyping();
    if (!m_document->isOpen())
        return;
    const std::string key(GeneralKeyOf(option));
    // Only the first click on a key is recorded: after it, the button shown is the user's choice
    // and not what the file led to.
    if (!m_shownBeforeEdits.count(key) && m_checkedAtPress)
        m_shownBeforeEdits[key] = *m_checkedAtPress;
    m_checkedAtPress.reset();
    const std::optional<std::string> held = m_document->ini().general(key);
    // A value that already means this choice stays as written ("True", "2").
    if (held && FillForGeneralKey(key, *held).option == option)
        return;
    write(key, OptionValue(option, m_teamsNumber), -1, option);
}

void GeneralEdits::write(std::string_view key, const std::string& value, int mergeId,
                         PanelControl source) {
    if (!m_document->isOpen())
        return; // nothing read yet: the panels are not shown
    std::string why;
    // The flag is up while setGeneral runs, so the documentChanged it causes leaves the box as
    // typed.
    m_writing = true;
    const bool written =
        m_document->setGeneral(key, value, std::string(GeneralEditName(key)), mergeId, &why);
    m_writing = false;
    if (!written)
        return refuse(source, key, why);
    // An accepted value ends the refusal, so the same reason is logged anew if it comes back.
    m_toldRefusal[static_cast<std::size_t>(source)].clear();
}

void GeneralEdits::refuse(PanelControl source, std::string_view key, const std::string& reason) {
    // The log may be read over a shoulder or copied: a password's refusal names no character.
    const bool secret = key == "password" || key == "adminpassword";
    const std::string why = secret ? "the password holds a character the file cannot hold" : reason;
    std::string& told = m_toldRefusal[static_cast<std::size_t>(source)];
    // While the reason stays the same, further keystrokes log nothing: a euro sign followed by
    // three letters gives one line, not four.
    if (told == why)
        return;
    told = why;
    if (m_log)
        m_log(std::string(GeneralEditName(key)) + " is not written to the file: " + why + ".");
}

std::optional<PanelControl> GeneralEdits::checkedOf(PanelControl option) {
    for (PanelControl p : {option, Partner(option)})
        if (PanelOption(m_general, m_options, p)->isChecked())
            return p;
    return std::nullopt;
}

void GeneralEdits::documentChanged(const DocumentChange& change) {
    if (change.kind == DocumentChange::Kind::Whole) {
        m_changedWhileAway.clear(); // the read fills the panel anew
        m_shownBeforeEdits.clear();
        m_toldRefusal = {};
        // Back to 0 first, so a number from the file read before cannot be written into this one
        // when its teams value gives none.
        m_teamsNumber = "0";
        if (m_document->isOpen())
            if (auto teams = m_document->ini().general("teams"))
                m_teamsNumber = TeamsNumberToKeep(*teams).value_or("0");
        return;
    }
    if (change.kind != DocumentChange::Kind::General || !m_document->isOpen())
        return;
    // Done for the user's own edits too, before the m_writing test. A teams value without a number
    // to keep leaves the last one standing, so a click on FFA and then on Teams can bring that
    // number back.
    if (change.key == "teams")
        if (auto teams = m_document->ini().general("teams"))
            if (auto number = TeamsNumberToKeep(*teams))
                m_teamsNumber = *number;
    if (!m_writing) // the user's own edit shows already, as typed
        showFromDocument(change.key);
}

void GeneralEdits::showFromDocument(std::string_view key) {
    if (GeneralEditName(key).empty() || !m_document || !m_document->isOpen())
        return;
    showValue(key, m_document->ini().general(key).value_or(""));
}

void GeneralEdits::showValue(std::string_view key, const std::string& value) {
    const GeneralFill fill = FillForGeneralKey(key, value);
    const bool onOptions = std::any_of(fill.texts.begin(), fill.texts.end(),
                                       [](const auto& t) { return OnOptionsPanel(t.first); }) ||
                           (fill.option && OnOptionsPanel(*fill.option));
    if (onOptions && !m_options) {
        // In order, so the panel, once made, goes through what it would have shown.
        m_changedWhileAway.emplace_back(key, value);
        return;
    }
    // setText still sends textChanged, so the panel's range checks run on the value shown.
    for (const auto& [control, text] : fill.texts) {
        QLineEdit* box = PanelTextBox(m_general, m_options, control);
        // Only a change: setting the same text would move the cursor of a box being typed in.
        if (box->text() != Q(text))
            box->setText(Q(text));
    }
    std::optional<PanelControl> option = fill.option;
    // A value that names no button falls back on what showed before the first click: with FFA
    // shown for such a value, a click on Teams and then an undo checks FFA again. With nothing
    // remembered, fill.option stands.
    if (!fill.recognised) {
        auto shown = m_shownBeforeEdits.find(key);
        if (shown != m_shownBeforeEdits.end())
            option = shown->second;
    }
    if (option) {
        QRadioButton* button = PanelOption(m_general, m_options, *option);
        // setChecked sends toggled but not clicked: the password row follows, yet no edit is made.
        if (!button->isChecked())
            button->setChecked(true);
    }
}

} // namespace brindle
