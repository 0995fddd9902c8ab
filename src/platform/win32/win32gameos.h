#pragma once

// The game link's services on Windows: the Win32 calls the game link was designed around.
// Texts are in the system's ANSI code page, as the "A" calls take them.

#include "gamelink/gameos.h"

#include <string>

namespace brindle {

class Win32GameOs final : public GameOs {
  public:
    WindowId findWindow(const std::string& title) override;
    ProcessId windowProcessId(WindowId window) override;
    ProcessHandle openProcess(ProcessId process) override;
    void closeProcess(ProcessHandle handle) override;
    bool read4(ProcessHandle handle, GameAddress address, Word& bytes) override;
    bool write4(ProcessHandle handle, GameAddress address, const Word& bytes) override;

    bool startProgram(const std::string& folder, const std::string& program,
                      const std::string& parameters, std::string& error) override;
    void sendClose(WindowId window) override;
    bool keyHeld(int virtualKey) override;

    std::int64_t fileLength(const std::string& path) override;
    bool readFile(const std::string& path, std::string& content) override;
    bool copyFile(const std::string& from, const std::string& to, std::string& error) override;
    bool moveFile(const std::string& from, const std::string& to, std::string& error) override;
    bool deleteFile(const std::string& path) override;

    std::string unavailableReason() override { return m_reason; }

  private:
    std::string m_reason;
};

} // namespace brindle
