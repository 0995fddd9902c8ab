#pragma once

// The Problems list: what the server would make of the file as the edits leave it, one row a
// finding, checked again after every change of the document.

#include "core/edit/serverdocument.h"
#include "core/ini/servercheck.h"

#include <QIcon>
#include <QString>
#include <QTimer>
#include <QTreeWidget>
#include <string_view>
#include <vector>

namespace brindle {

// Our own small severity marks, drawn for the size and pixel ratio asked: a red disc with a
// cross, an amber triangle with "!", a blue disc with "i".
QIcon SeverityIcon(CheckSeverity severity);

// A message's first sentence: up to the first ". " that is not inside double quotes (the
// server's own messages are quoted and hold full stops).
QString FirstSentence(std::string_view message);

// "2 errors, 1 warning", notes after them; "No problems" with neither errors nor warnings.
QString ProblemCounts(const std::vector<CheckFinding>& findings);

// The server's view of the file as the edits leave it, checked again after every change of the
// document: what the status bar counts and the list shows.
class ProblemsCheck : public QObject {
    Q_OBJECT
  public:
    explicit ProblemsCheck(ServerDocument* document, QObject* parent = nullptr);

    // Checks now rather than at the end of this turn of the event loop.
    void refresh();
    // While held, changes are checked only once it lets go.
    void setHeld(bool held);
    const std::vector<CheckFinding>& findings() const { return m_findings; }
    // The findings for the file as it is now: the last check's, or, when a change still waits
    // for its check, a check of its own (the list and the count still follow at their turn).
    std::vector<CheckFinding> current() const;

  signals:
    // After each check, with the counts as the status bar shows them.
    void checked(const QString& counts);

  private:
    void scheduleCheck();
    std::vector<CheckFinding> checkNow() const;

    ServerDocument* m_document;
    std::vector<CheckFinding> m_findings;
    // One check for a burst of changes (a drag, a rebuild): at the end of the event-loop turn.
    QTimer m_coalesce;
    bool m_held = false;
    bool m_due = false; // a change came while held
    DocumentSubscription m_subscription;
};

class ProblemsList : public QTreeWidget {
    Q_OBJECT
  public:
    enum Column { SeverityColumn, LineColumn, MessageColumn };

    explicit ProblemsList(ProblemsCheck& check, QWidget* parent = nullptr);

    const std::vector<CheckFinding>& findings() const { return m_check.findings(); }
    // The finding of a row, or null.
    const CheckFinding* findingAt(int row) const;
    // About five rows high: the list sits under the panels without pushing them away.
    QSize sizeHint() const override;

  signals:
    // Enter or a double-click on a row.
    void findingActivated(const brindle::CheckFinding& finding);
    // After each check, with the counts as the status bar shows them.
    void checked(const QString& counts);

  private:
    // The rows of the check's findings.
    void showFindings();

    ProblemsCheck& m_check;
    // The findings the rows stand for, as the rows were made.
    std::vector<CheckFinding> m_shown;
};

} // namespace brindle
