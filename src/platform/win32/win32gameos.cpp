#include "platform/win32/win32gameos.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace brindle {

namespace {

HWND toWindow(WindowId window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

HANDLE toHandle(ProcessHandle handle) {
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handle));
}

LPVOID toAddress(GameAddress address) {
    return reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(address));
}

// The system's words for an error, without the closing full stop the callers add themselves.
std::string errorText(DWORD code) {
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    std::string text = length > 0 && buffer != nullptr ? std::string(buffer, length)
                                                       : "error " + std::to_string(code);
    if (buffer != nullptr)
        LocalFree(buffer);
    while (!text.empty() &&
           (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

std::string lastErrorText() {
    return errorText(GetLastError());
}

bool endsWithSeparator(const std::string& path) {
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

} // namespace

WindowId Win32GameOs::findWindow(const std::string& title) {
    return static_cast<WindowId>(
        reinterpret_cast<std::uintptr_t>(FindWindowA(nullptr, title.c_str())));
}

ProcessId Win32GameOs::windowProcessId(WindowId window) {
    DWORD process = 0;
    if (window == 0 || GetWindowThreadProcessId(toWindow(window), &process) == 0)
        return 0;
    return static_cast<ProcessId>(process);
}

ProcessHandle Win32GameOs::openProcess(ProcessId process) {
    // What reading and writing the game's memory takes, and no more.
    constexpr DWORD rights =
        PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION | PROCESS_QUERY_INFORMATION;
    HANDLE handle = OpenProcess(rights, FALSE, static_cast<DWORD>(process));
    if (handle == nullptr) {
        if (GetLastError() == ERROR_ACCESS_DENIED)
            m_reason = "Cannot reach the game's memory: the game runs with higher rights than "
                       "Brindle (as administrator, for example). Start both the same way.";
        return 0;
    }
    m_reason.clear();
    return static_cast<ProcessHandle>(reinterpret_cast<std::uintptr_t>(handle));
}

void Win32GameOs::closeProcess(ProcessHandle handle) {
    if (handle != 0)
        CloseHandle(toHandle(handle));
}

bool Win32GameOs::read4(ProcessHandle handle, GameAddress address, Word& bytes) {
    if (handle == 0)
        return false;
    Word buffer{};
    SIZE_T moved = 0;
    if (!ReadProcessMemory(toHandle(handle), toAddress(address), buffer.data(), buffer.size(),
                           &moved) ||
        moved != buffer.size())
        return false;
    bytes = buffer;
    return true;
}

bool Win32GameOs::write4(ProcessHandle handle, GameAddress address, const Word& bytes) {
    if (handle == 0)
        return false;
    SIZE_T moved = 0;
    return WriteProcessMemory(toHandle(handle), toAddress(address), bytes.data(), bytes.size(),
                              &moved) &&
           moved == bytes.size();
}

bool Win32GameOs::startProgram(const std::string& folder, const std::string& program,
                               const std::string& parameters, std::string& error) {
    if (folder.empty()) {
        error = "no game folder is set";
        return false;
    }
    // The program's path is quoted on the command line; a quote in it would end that early.
    if (folder.find('"') != std::string::npos) {
        error = "the folder name contains a double quote";
        return false;
    }
    if (program.empty() || program.find_first_of("\\/:\"") != std::string::npos) {
        error = "'" + program + "' is not the name of a file";
        return false;
    }
    DWORD length = GetFullPathNameA(folder.c_str(), 0, nullptr, nullptr);
    std::string directory(length, '\0');
    length = length == 0 ? 0
                         : GetFullPathNameA(folder.c_str(), static_cast<DWORD>(directory.size()),
                                            directory.data(), nullptr);
    if (length == 0 || length >= directory.size()) {
        error = "the game folder cannot be used: " + lastErrorText();
        return false;
    }
    directory.resize(length);
    const std::string game = directory + (endsWithSeparator(directory) ? "" : "\\") + program;

    // CreateProcess with the application named: no search, no file association, and no
    // parameter text can take the place of the program, as it could on a bare command line.
    std::string commandLine = "\"" + game + "\"";
    if (!parameters.empty())
        commandLine += " " + parameters;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(game.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.c_str(), &startup, &started)) {
        error = lastErrorText();
        return false;
    }
    // The game is found again by its window; these handles are not needed.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

void Win32GameOs::sendClose(WindowId window) {
    // Posted, not sent: SendMessage waits until the game's window has handled the message,
    // so a game that hangs would hang the program with it. Whether the game went is learnt
    // from its window, which the caller waits for with a time limit.
    if (window != 0)
        PostMessageA(toWindow(window), WM_CLOSE, 0, 0);
}

bool Win32GameOs::keyHeld(int virtualKey) {
    return (static_cast<unsigned short>(GetKeyState(virtualKey)) & 0x8000u) != 0;
}

std::int64_t Win32GameOs::fileLength(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return -1;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                     data.nFileSizeLow);
}

bool Win32GameOs::readFile(const std::string& path, std::string& content) {
    // Shared with everyone, so a library the running game has loaded can still be read.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) != 0 && size.QuadPart >= 0;
    std::string data;
    if (ok) {
        data.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        while (ok && done < data.size()) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 20));
            DWORD got = 0;
            ok = ReadFile(file, data.data() + done, chunk, &got, nullptr) != 0 && got > 0;
            done += got;
        }
    }
    CloseHandle(file);
    if (!ok)
        return false;
    content = std::move(data);
    return true;
}

bool Win32GameOs::copyFile(const std::string& from, const std::string& to, std::string& error) {
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) {
        error = lastErrorText();
        return false;
    }
    return true;
}

bool Win32GameOs::moveFile(const std::string& from, const std::string& to, std::string& error) {
    // Never onto an existing file: a move is how a file is kept, not how one is lost.
    if (!MoveFileExA(from.c_str(), to.c_str(), 0)) {
        error = lastErrorText();
        return false;
    }
    return true;
}

bool Win32GameOs::deleteFile(const std::string& path) {
    return DeleteFileA(path.c_str()) != 0;
}

} // namespace brindle
