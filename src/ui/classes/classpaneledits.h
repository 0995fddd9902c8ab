#pragma once

// What the user does to a class in its panels reaches the file: each change of a token is one
// named step of the document. Undo and redo show the changed line in the panels anew, read from
// the file. Only the panels' user signals (a list or drop-down chosen, a box typed in, a click on
// the small map) call edit(); filling the panels to show a class never does, and nothing here
// keeps a copy of a line.

#include "core/edit/serverdocument.h"
#include "core/ini/servermodel.h"

#include <QObject>
#include <QWidget>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

class QLineEdit;
class QPushButton;

namespace brindle {

class ClassEdits : public QObject {
    Q_OBJECT
  public:
    // Without a document nothing is edited; the line shown is then the slot's own.
    ClassEdits(const ServerModel& model, ServerDocument* document, QObject* parent = nullptr);

    // The class the panels edit; a change of it is told by selectionChanged.
    const ClassSelection& selection() const { return m_selection; }
    void select(std::int32_t team, std::int32_t cls);

    // The user set a token of the current class in a box (`box` its merge id); `what` names
    // the box in the step's name ("Rounds 1").
    void edit(std::int32_t position, const std::string& token, const std::string& what, int box);
    // The next edit starts a step of its own (focus left the box, a drag ended).
    void endTyping();
    // Tells the line displays the current class's line (after a class is shown).
    void showCurrentLine();
    QString currentLine() const;

  signals:
    void selectionChanged(int team, int cls);
    void lineChanged(const QString& line);
    // Undo or redo changed the current class's line: its panels show it anew.
    void currentClassChanged();
    void logLine(const std::string& message);

  private:
    void documentChanged(const DocumentChange& change);

    const ServerModel& m_model;
    ServerDocument* m_document;
    ClassSelection m_selection;
    bool m_editing = false; // our own step: the panel already shows what the user did
    std::set<std::pair<std::int32_t, std::int32_t>> m_toldNotInFile;
    // Last, so it goes first: no change reaches a half-destroyed object.
    DocumentSubscription m_subscription;
};

// The class line as it now stands, read-only, with a button that copies it.
class ClassLineBox : public QWidget {
    Q_OBJECT
  public:
    explicit ClassLineBox(QWidget* parent = nullptr);
    void setLine(const QString& line);
    QString line() const;
    QLineEdit* lineEdit() const { return m_line; }
    QPushButton* copyButton() const { return m_copy; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLineEdit* m_line;
    QPushButton* m_copy;
};

} // namespace brindle
