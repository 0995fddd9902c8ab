/*
 * Turns a panel's change of one token into a document step for the selected class, and passes
 * document changes back as signals. An edit goes from edit() to setClassField(), and the
 * document's notice returns through documentChanged(), which tells the panels and the line
 * display. The flag m_editing links the two, separating the panel's own change from undo and redo.
 * The class must be selected before edit() is called, since the selection decides which line is
 * written. The second widget shows that line and copies it.
 */
#include "ui/classes/classpaneledits.h"

#include "core/edit/classline.h"
#include "core/edit/serverdocument.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/uncut.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace brindle {

ClassEdits::ClassEdits(const ServerModel& model, ServerDocument* document, QObject* parent)
    : QObject(parent), m_model(model), m_document(document) {
    if (m_document) {
        m_subscription =
            m_document->addObserver([this](const DocumentChange& c) { documentChanged(c); });
    }
    // Leaving a box ends its typing step.
    connect(qApp, &QApplication::focusChanged, this, &ClassEdits::endTyping);
}

// Selecting the same class again emits nothing. The new selection is stored before the signal goes
// out, so a slot that reads selection() already sees it.
void ClassEdits::select(std::int32_t team, std::int32_t cls) {
    const ClassSelection next{team, cls};
    if (next == m_selection)
        return;
    m_selection = next;
    emit selectionChanged(team, cls);
}

void ClassEdits::edit(std::int32_t position, const std::string& token, const std::string& what,
                      int box) {
    if (!m_document || !m_document->isOpen())
        return;
    const std::int32_t team = m_selection.team, cls = m_selection.cls;
    const std::string name = ClassStepName(what, team, cls);
    const std::optional<std::size_t> source = ClassSourceOf(m_model, team, cls);
    if (!source) {
        // insert() reports true only for a pair not yet in the set, so repeated edits of the same
        // class log this message once.
        if (m_toldNotInFile.insert({team, cls}).second)
            emit logLine(ClassCaption(team, cls) +
                         " has no class line of its own in the file: its edits are not saved.");
        return;
    }
    // A file token is one word: an emptied box keeps the file's token until it is typed in.
    if (token.empty())
        return;
    std::string error;
    // Set only around the call: documentChanged() reads it to leave the panel alone while the
    // user's own token is being written. Left set, it would keep later undo steps from showing.
    m_editing = true;
    const bool done = m_document->setClassField(*source, position, token, name, box, &error);
    m_editing = false;
    if (!done)
        emit logLine("Could not change " + name + ": " + error + ".");
}

void ClassEdits::endTyping() {
    if (m_document)
        m_document->endTyping();
}

QString ClassEdits::currentLine() const {
    return Q(ClassLineText(m_model, m_document ? &m_document->ini() : nullptr, m_selection.team,
                           m_selection.cls));
}

void ClassEdits::showCurrentLine() {
    emit lineChanged(currentLine());
}

void ClassEdits::documentChanged(const DocumentChange& change) {
    if (change.kind == DocumentChange::Kind::Whole) {
        // A whole-document change may give a class a line or take it away, so the message may be
        // logged once more for each class.
        m_toldNotInFile.clear();
        return;
    }
    if (change.kind != DocumentChange::Kind::Class ||
        ClassSourceOf(m_model, m_selection.team, m_selection.cls) != change.classIndex)
        return;
    // The user's own edit: the panel already shows what was typed (an emptied box the file
    // cannot hold stays empty until the class shows again); undo and redo show the file's line
    // anew.
    if (!m_editing)
        emit currentClassChanged();
    // Runs for the user's own edits too: the panel's controls are already right then, but the
    // displayed line still has the old token.
    showCurrentLine();
}

ClassLineBox::ClassLineBox(QWidget* parent) : QWidget(parent) {
    setObjectName("classLineBox");
    m_line = new QLineEdit(this);
    m_line->setObjectName("classLine");
    Uncut(m_line);
    m_line->setReadOnly(true);
    m_line->setToolTip("The class line as it now stands in the file");
    m_copy = new QPushButton("Copy", this);
    m_copy->setObjectName("copyClassLine");
    m_copy->setToolTip("Put the class line on the clipboard");
    // Copies the box's full text, whatever part of it is selected or scrolled out of view.
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_line->text()); });
}

void ClassLineBox::setLine(const QString& line) {
    m_line->setText(line);
    m_line->setCursorPosition(0); // a long line shows from its start
}

QString ClassLineBox::line() const {
    return m_line->text();
}

// The button keeps its 48 pixels at the right and the line takes the rest, less a gap of 4. At a
// width of 329 the line is 277 wide and the button starts at 281.
void ClassLineBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int h = event->size().height();
    const int buttonWidth = 48;
    m_line->setGeometry(0, 0, event->size().width() - buttonWidth - 4, h);
    m_copy->setGeometry(event->size().width() - buttonWidth, 0, buttonWidth, h);
}

} // namespace brindle
