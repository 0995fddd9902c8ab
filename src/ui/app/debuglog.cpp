#include "ui/app/debuglog.h"

#include "ui/widgets/qtext.h"

#include <QScrollBar>
#include <QTextCursor>

namespace brindle {

DebugLog::DebugLog(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("txtDebug");
    setReadOnly(true);
    // Read-only alone leaves the text selectable by mouse only, and the view then drops
    // Ctrl+Home/End and the selection keys: the caret moves as in any text view.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font("Arial");
    font.setPointSizeF(8.25);
    setFont(font);
}

void DebugLog::append(const std::string& time, const std::string& message) {
    // Written into both texts in place: a read appends a line for each of a file's lines.
    for (std::string* text : {&m_raw, &m_pending}) {
        *text += '@';
        *text += time;
        *text += ": ";
        *text += message;
        *text += "\r\n";
    }
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &DebugLog::flush, Qt::QueuedConnection);
    }
}

void DebugLog::flush() {
    m_flushQueued = false;
    if (m_pending.empty())
        return;
    // One pass over the text: every line end (CR LF, CR or LF) becomes a line break. The view
    // keeps a block of its document per paragraph, and a block costs far more than its text
    // when a read logs a line for each of a file's lines, so a paragraph holds up to
    // LinesPerBlock lines, joined by line separators that show as line breaks and copy as
    // line ends.
    constexpr int LinesPerBlock = 32;
    QString shown(static_cast<qsizetype>(m_pending.size()), Qt::Uninitialized);
    QChar* out = shown.data();
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        const char c = m_pending[i];
        if (c != '\r' && c != '\n') {
            *out++ = QChar(static_cast<unsigned char>(c));
            continue;
        }
        if (c == '\r' && i + 1 < m_pending.size() && m_pending[i + 1] == '\n')
            ++i;
        if (++m_linesInBlock == LinesPerBlock) {
            m_linesInBlock = 0;
            *out++ = QChar('\n');
        } else {
            *out++ = QChar(QChar::LineSeparator);
        }
    }
    shown.truncate(out - shown.constData());
    std::string().swap(m_pending); // a long read's lines are not kept twice
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown);
    // The newest line stays in view.
    moveCursor(QTextCursor::End);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace brindle
