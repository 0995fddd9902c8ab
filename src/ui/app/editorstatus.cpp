// The status bar: whether the file is saved, how its lines end, and a place for the count
// of problems the server would have with it.

#include "ui/app/mainwindow.h"

#include "core/edit/serverdocument.h"

#include <QLabel>
#include <QStatusBar>

namespace brindle {

// Classifies the line ends of a file's bytes and shows the result in the status bar beside the
// saved state. The labels are built once, in the MainWindow constructor, before the first update
// fills them. From then on updateTitleAndActions refreshes the bar, but the bytes are scanned
// again only when m_lineEndsStale is set, as documentChanged does.
std::string LineEndsOf(std::string_view bytes) {
    bool crlf = false, lf = false, cr = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                crlf = true;
                // Steps over the LF of the pair; otherwise "a\r\nb" would count as both CRLF and
                // LF and come out as "mixed".
                ++i;
            } else {
                cr = true;
            }
        } else if (bytes[i] == '\n') {
            lf = true;
        }
    }
    // Kinds are counted, not lines: "a\r\nb\n" gives 2 and so "mixed", while text without a line
    // end gives 0.
    const int kinds = int(crlf) + int(lf) + int(cr);
    if (kinds == 0)
        return "none";
    if (kinds > 1)
        return "mixed";
    return crlf ? "CRLF" : lf ? "LF" : "CR";
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("statusBar");
    bar->setSizeGripEnabled(false);
    m_savedState = new QLabel(bar);
    m_savedState->setObjectName("savedState");
    m_lineEnds = new QLabel(bar);
    m_lineEnds->setObjectName("lineEnds");
    m_problemCount = new QLabel(bar);
    m_problemCount->setObjectName("problemCount");
    m_problemCount->hide(); // until something counts the problems
    bar->addWidget(m_savedState, 1);
    bar->addPermanentWidget(m_problemCount);
    bar->addPermanentWidget(m_lineEnds);
    // The compact first window has no room for it, and nothing to say yet.
    bar->hide();
}

void MainWindow::updateStatusBar() {
    const bool open = m_ctx.document && m_ctx.document->isOpen();
    statusBar()->setVisible(open);
    // Leaves before the stale flag is cleared, so a scan still due waits until a document is open.
    if (!open)
        return;
    m_savedState->setText(m_untitled                     ? "New file, not saved yet"
                          : m_ctx.document->isModified() ? "Unsaved changes"
                                                         : "Saved");
    if (!m_lineEndsStale)
        return;
    m_lineEndsStale = false;
    const std::string ends = LineEndsOf(m_ctx.document->ini().bytes());
    m_lineEnds->setText("Line ends: " + QString::fromStdString(ends));
    if (ends == "CR")
        m_lineEnds->setToolTip("Every line ends in CR alone: the server reads the file as one "
                               "long line");
    else if (ends == "mixed")
        m_lineEnds->setToolTip("Lines end in more than one way; each edited line keeps its own");
    else
        m_lineEnds->setToolTip("How the file's lines end; edits keep it");
}

// No count hides the label and leaves its old text in place; a count of 0 is still shown, as "0
// problems".
void MainWindow::setProblemCount(std::optional<int> count) {
    m_problemCount->setVisible(count.has_value());
    if (count)
        m_problemCount->setText(*count == 1 ? QString("1 problem")
                                            : QString("%1 problems").arg(*count));
}

} // namespace brindle
