#pragma once

#include <QPlainTextEdit>
#include <string>

namespace brindle {

// The time-stamped debug log of the main window. Lines are appended, never rewritten, so a
// long session stays fast; the text keeps the CR LF line ends it was given.
class DebugLog : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit DebugLog(QWidget* parent = nullptr);

    // Appends "@" + time + ": " + message + CR LF and scrolls to it.
    void append(const std::string& time, const std::string& message);

    // The whole log as written, CR LF line ends included.
    const std::string& rawText() const { return m_raw; }

  private:
    std::string m_raw;
};

} // namespace brindle
