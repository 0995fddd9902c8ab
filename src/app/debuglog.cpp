#include "app/debuglog.h"

#include "platform/qtext.h"

#include <QScrollBar>
#include <QTextCursor>

namespace brindle {

DebugLog::DebugLog(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("txtDebug");
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font("Arial");
    font.setPointSizeF(8.25);
    setFont(font);
}

void DebugLog::append(const std::string& time, const std::string& message) {
    std::string line = "@" + time + ": " + message + "\r\n";
    m_raw += line;

    QString shown = Q(line);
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
