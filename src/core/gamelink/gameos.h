#pragma once

// The operating-system services the game link needs, one method each, so the link's logic
// runs the same over Win32, over a game under Wine on Linux, and over a scripted fake.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace brindle {

using WindowId = std::uint64_t;      // 0: no window
using ProcessId = std::uint32_t;     // 0: none
using ProcessHandle = std::uint64_t; // 0: no game attached
using GameAddress = std::uint32_t;   // an address in the game's 32-bit address space
using Word = std::array<std::uint8_t, 4>;

// Virtual-key codes the link asks about.
namespace Key {
inline constexpr int Control = 0x11;
inline constexpr int X = 0x58;
inline constexpr int Z = 0x5A;
} // namespace Key

// What tells one file from another under the same name. A file put in its place, or the
// same file written again, has another identity.
struct FileIdentity {
    std::uint64_t volume = 0;  // device or volume serial number
    std::uint64_t file = 0;    // inode or file index
    std::int64_t size = 0;     // bytes
    std::int64_t modified = 0; // last write, in the system's finest unit
    bool operator==(const FileIdentity&) const = default;
};

enum class DeleteOutcome {
    Deleted,
    Absent,    // nothing under that name
    Different, // another file is under that name: left alone
    Failed,    // it is that file but it could not be deleted (in use, no right)
};

class GameOs {
  public:
    virtual ~GameOs() = default;

    // The top-level window with exactly this title, in any class; 0 when there is none.
    virtual WindowId findWindow(const std::string& title) = 0;
    virtual ProcessId windowProcessId(WindowId window) = 0;
    // Opened for what the link does (read, write, memory operations, query); 0 when refused.
    virtual ProcessHandle openProcess(ProcessId process) = 0;
    virtual void closeProcess(ProcessHandle handle) = 0;
    virtual bool read4(ProcessHandle handle, GameAddress address, Word& bytes) = 0;
    virtual bool write4(ProcessHandle handle, GameAddress address, const Word& bytes) = 0;

    // Starts folder/program with the parameters, in that folder. False with a reason when
    // it could not be started. The game receives the parameter text as typed.
    virtual bool startProgram(const std::string& folder, const std::string& program,
                              const std::string& parameters, std::string& error) = 0;
    // The program the last startProgram started: whether it still runs. It is watched so that
    // a game that ends before its window is not waited for.
    virtual bool startedProgramRunning() = 0;
    // Ends the program the last startProgram started, if it still runs. Only that one: it is
    // ours, where a game found by its window may be the user's.
    virtual void endStartedProgram() = 0;
    // Asks the window to close, as its close box would.
    virtual void sendClose(WindowId window) = 0;
    // The key as the program's own windows see it.
    virtual bool keyHeld(int virtualKey) = 0;

    // Files: -1 when the file does not exist or cannot be examined.
    virtual std::int64_t fileLength(const std::string& path) = 0;
    virtual bool readFile(const std::string& path, std::string& content) = 0;
    // Which file is under the name now (a link is not followed); nothing when no regular file
    // is there.
    virtual std::optional<FileIdentity> fileIdentity(const std::string& path) = 0;
    // Makes `to` as a new file; fails when `to` exists.
    virtual bool copyFile(const std::string& from, const std::string& to, std::string& error) = 0;
    // Never onto an existing file.
    virtual bool moveFile(const std::string& from, const std::string& to, std::string& error) = 0;
    // Writes a small file of the program's own, replacing it whole or not at all.
    virtual bool writeFile(const std::string& path, const std::string& content,
                           std::string& error) = 0;
    // Deletes the file under `path` only while it is still the file of `identity`, checked as
    // close to the delete as the system allows.
    virtual DeleteOutcome deleteFileIf(const std::string& path, const FileIdentity& identity) = 0;
    // Deletes a file of the program's own by its name (never used on a file the user may own).
    virtual bool deleteOwnFile(const std::string& path) = 0;

    // Why no game can be reached at all on this system (no display, no permission), or
    // empty. Said once to the user.
    virtual std::string unavailableReason() { return {}; }
};

} // namespace brindle
