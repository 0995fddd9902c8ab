#pragma once

#include <QPlainTextEdit>
#include <string>

namespace brindle {

// The time-stamped debug log of the main window. Lines are appended, never rewritten, and
// reach the screen together once the event loop turns: laying the text out line by line
// would cost far more than the lines themselves. The text keeps the CR LF line ends.
class DebugLog : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit DebugLog(QWidget* parent = nullptr);

    // Appends "@" + time + ": " + message + CR LF and scrolls to it.
    void append(const std::string& time, const std::string& message);

    // The whole log as written, CR LF line ends included.
    const std::string& rawText() const { return m_raw; }

    // Shows the lines appended since the last flush and scrolls to the newest.
    void flush();

  private:
    std::string m_raw;
    std::string m_pending;
    int m_linesInBlock = 0; // lines in the document's last block
    bool m_flushQueued = false;
};

} // namespace brindle
