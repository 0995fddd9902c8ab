#pragma once

// The game link's services on Windows: the Win32 calls the game link was designed around.
// Paths are UTF-8 and go to the wide calls, so any folder name works; window titles are in
// the system's ANSI code page, as the game's own title is.

#include "core/gamelink/gameos.h"

#include <string>

namespace brindle {

class Win32GameOs final : public GameOs {
  public:
    Win32GameOs() = default;
    ~Win32GameOs() override;
    Win32GameOs(const Win32GameOs&) = delete;
    Win32GameOs& operator=(const Win32GameOs&) = delete;

    WindowId findWindow(const std::string& title) override;
    ProcessId windowProcessId(WindowId window) override;
    ProcessHandle openProcess(ProcessId process) override;
    void closeProcess(ProcessHandle handle) override;
    bool read4(ProcessHandle handle, GameAddress address, Word& bytes) override;
    bool write4(ProcessHandle handle, GameAddress address, const Word& bytes) override;

    bool startProgram(const std::string& folder, const std::string& program,
                      const std::string& parameters, std::string& error) override;
    bool startedProgramRunning() override;
    void endStartedProgram() override;
    void sendClose(WindowId window) override;
    bool keyHeld(int virtualKey) override;

    std::int64_t fileLength(const std::string& path) override;
    bool readFile(const std::string& path, std::string& content) override;
    std::optional<FileIdentity> fileIdentity(const std::string& path) override;
    bool copyFile(const std::string& from, const std::string& to, std::string& error) override;
    bool moveFile(const std::string& from, const std::string& to, std::string& error) override;
    bool writeFile(const std::string& path, const std::string& content,
                   std::string& error) override;
    DeleteOutcome deleteFileIf(const std::string& path, const FileIdentity& identity) override;
    bool deleteOwnFile(const std::string& path) override;

    std::string unavailableReason() override { return m_reason; }

  private:
    void forgetStartedProgram();

    std::string m_reason;
    void* m_started = nullptr; // the process handle of the last program started
};

} // namespace brindle
