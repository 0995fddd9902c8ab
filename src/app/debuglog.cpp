#include "app/debuglog.h"

#include "platform/qtext.h"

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
    const std::string line = "@" + time + ": " + message + "\r\n";
    m_raw += line;
    m_pending += line;
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &DebugLog::flush, Qt::QueuedConnection);
    }
}

void DebugLog::flush() {
    m_flushQueued = false;
    if (m_pending.empty())
        return;
    QString shown = Q(m_pending);
    m_pending.clear();
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown);
    // The newest line stays in view.
    moveCursor(QTextCursor::End);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace brindle
