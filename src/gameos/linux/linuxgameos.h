#pragma once

// The game link's services for the game running under Wine on Linux: the game's window is
// an X11 top-level window, its process an ordinary Linux process whose memory holds the
// Windows addresses unchanged.

#include "core/gamelink/gameos.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace brindle {

class LinuxGameOs final : public GameOs {
  public:
    // X11 has no key state per process that matches what the program's own windows see, so
    // the windows supply it.
    explicit LinuxGameOs(std::function<bool(int virtualKey)> keyHeld);
    ~LinuxGameOs() override;
    LinuxGameOs(const LinuxGameOs&) = delete;
    LinuxGameOs& operator=(const LinuxGameOs&) = delete;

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

    bool startedProgramRunning() override;
    void endStartedProgram() override;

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

    // Reaps the started programs that have ended; returns how many still run.
    std::size_t reapStartedPrograms();

  private:
    struct X11;
    X11* display();
    bool sameProcess(ProcessHandle handle);

    std::function<bool(int)> m_keyHeld;
    std::unique_ptr<X11> m_x; // opened by the first findWindow; stays null without a display
    bool m_displayTried = false;
    std::string m_reason;
    std::map<ProcessHandle, int> m_pidfds; // opened processes; -1 when pidfds are missing
    std::vector<pid_t> m_started;
    pid_t m_lastStarted = 0; // 0 once it has been reaped
    int m_lastStartedPidfd = -1;
};

} // namespace brindle
