#pragma once

// The operating-system services the game link needs, one method each, so the link's logic
// runs the same over Win32, over a game under Wine on Linux, and over a scripted fake.

#include <array>
#include <cstdint>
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
    // it could not be started.
    virtual bool startProgram(const std::string& folder, const std::string& program,
                              const std::string& parameters, std::string& error) = 0;
    // Asks the window to close, as its close box would.
    virtual void sendClose(WindowId window) = 0;
    // The key as the program's own windows see it.
    virtual bool keyHeld(int virtualKey) = 0;

    // Files: -1 when the file does not exist or cannot be examined.
    virtual std::int64_t fileLength(const std::string& path) = 0;
    virtual bool readFile(const std::string& path, std::string& content) = 0;
    virtual bool copyFile(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual bool moveFile(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual bool deleteFile(const std::string& path) = 0;

    // Why no game can be reached at all on this system (no display, no permission), or
    // empty. Said once to the user.
    virtual std::string unavailableReason() { return {}; }
};

} // namespace brindle
