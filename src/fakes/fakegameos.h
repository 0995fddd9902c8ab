#pragma once

// A scripted stand-in for the operating system, so the game link's logic runs in tests
// without a game: windows and processes that a test creates and removes, a sparse
// little-endian memory per process that records every write in order, files in memory that a
// running game can hold open, and hooks for what starting a program or closing a window does.

#include "core/gamelink/gameos.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brindle {

class FakeGameOs : public GameOs {
  public:
    struct Write {
        ProcessHandle handle = 0;
        ProcessId process = 0; // 0 when the handle led to no running process
        GameAddress address = 0;
        Word bytes{};
    };

    struct Process {
        ProcessId id = 0;
        bool running = true;
        // Bytes that exist in the game; a read touching a missing byte fails.
        std::map<GameAddress, std::uint8_t> memory;
        std::vector<Write> writes; // the writes that landed here, in order

        // Sets four bytes without counting as a write of the program (the game's own doing).
        void poke(GameAddress address, const Word& bytes);
        std::optional<Word> peek(GameAddress address) const;
    };

    struct Window {
        WindowId id = 0;
        std::string title;
        ProcessId process = 0;
    };

    struct Start {
        std::string folder;
        std::string program;
        std::string parameters;
    };

    // --- the scripted world ----------------------------------------------------------------
    Process& addProcess(ProcessId id);
    Process* process(ProcessId id);
    // A process that ended: its handles read and write nothing any more.
    void endProcess(ProcessId id);
    void addWindow(WindowId id, const std::string& title, ProcessId process);
    void removeWindow(WindowId id);
    bool hasWindow(WindowId id) const;

    // --- files -------------------------------------------------------------------------------
    // From now on every file service, and the helpers below, act on `real` (a real file system)
    // instead of the files in memory; holding a file then does nothing.
    void useRealFiles(GameOs& real) { m_real = &real; }
    // A new file under the name: it has an identity of its own.
    void putFile(const std::string& path, const std::string& content);
    bool hasFile(const std::string& path) const;
    // The content, or empty when there is no such file.
    std::string fileContent(const std::string& path) const;
    void hold(const std::string& path) { heldPaths.insert(path); }
    void release(const std::string& path) { heldPaths.erase(path); }

    // --- GameOs ------------------------------------------------------------------------------
    WindowId findWindow(const std::string& title) override;
    ProcessId windowProcessId(WindowId window) override;
    ProcessHandle openProcess(ProcessId process) override;
    void closeProcess(ProcessHandle handle) override;
    bool read4(ProcessHandle handle, GameAddress address, Word& bytes) override;
    bool write4(ProcessHandle handle, GameAddress address, const Word& bytes) override;
    bool startProgram(const std::string& folder, const std::string& program,
                      const std::string& parameters, std::string& error) override;
    void sendClose(WindowId window) override;
    bool keyHeld(int virtualKey) override { return heldKeys.count(virtualKey) != 0; }
    bool startedProgramRunning() override { return startedRunning; }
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
    std::string unavailableReason() override { return unavailable; }

    // --- what the test sets ----------------------------------------------------------------
    bool refuseOpen = false;
    ProcessHandle nextHandle = 0x1F4;        // handles are handed out counting up from here
    std::optional<std::string> startFailure; // startProgram fails with this reason
    std::function<void(const Start&)> onStart;
    std::function<void(WindowId)> onClose;
    // Whether the program startProgram started still runs; the test ends it when its game
    // ends. endStartedProgram clears it and calls onEndStarted.
    bool startedRunning = false;
    std::function<void()> onEndStarted;
    int endStartedCalls = 0;
    std::set<int> heldKeys;
    std::map<std::string, std::string> files;
    // The identity of each file in `files` (a file put there by assigning `files` directly
    // gets one when first asked for).
    std::map<std::string, std::uint64_t> fileIds;
    // Paths a running program holds open: neither deleted, moved nor written over.
    std::set<std::string> heldPaths;
    // Copies to this destination fail with the given reason.
    std::map<std::string, std::string> copyFailures;
    std::string unavailable;

    // --- what the test reads ---------------------------------------------------------------
    std::vector<Write> writes; // every write4 call, landed or not, in order
    std::vector<Start> starts;
    std::vector<WindowId> closeRequests;
    std::vector<ProcessId> opened;     // the process of every successful open
    std::vector<ProcessHandle> closed; // every handle given to closeProcess
    int openAttempts = 0;
    int openCount = 0;
    int closeCount = 0;
    std::vector<std::string> fileLog; // "copy a -> b", "move a -> b", "delete a", done ones
    std::size_t findWindowCalls = 0;

    // The handles open now (not closed) and the process each leads to.
    const std::map<ProcessHandle, ProcessId>& openHandles() const { return m_handles; }

  private:
    Process* processOf(ProcessHandle handle);
    std::uint64_t newFileId() { return ++m_lastFileId; }

    std::map<ProcessId, Process> m_processes;
    std::vector<Window> m_windows; // in creation order: findWindow answers the first match
    std::map<ProcessHandle, ProcessId> m_handles;
    std::uint64_t m_lastFileId = 0;
    GameOs* m_real = nullptr;
    std::string m_lastError;
};

} // namespace brindle
