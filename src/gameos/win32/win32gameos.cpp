#include "gameos/win32/win32gameos.h"
#include "core/platform/win32text.h"

#include <algorithm>
#include <climits>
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

// UTF-8 to the wide text of the W calls; false for bytes that are not UTF-8.
bool toWide(const std::string& text, std::wstring& wide) {
    wide.clear();
    if (text.empty())
        return true;
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    const int size = static_cast<int>(text.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                               length) == length;
}

std::string toUtf8(const wchar_t* text, std::size_t size) {
    if (size == 0 || size > static_cast<std::size_t>(INT_MAX))
        return {};
    const int wideSize = static_cast<int>(size);
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text, wideSize, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wideSize, out.data(), length, nullptr, nullptr);
    return out;
}

// The system's words for an error, without the closing full stop the callers add themselves.
std::string errorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text = length > 0 && buffer != nullptr ? toUtf8(buffer, length) : std::string();
    if (buffer != nullptr)
        LocalFree(buffer);
    while (!text.empty() &&
           (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(code) : text;
}

std::string lastErrorText() {
    return errorText(GetLastError());
}

constexpr const char* NotUtf8 = "the path is not valid UTF-8";

bool endsWithSeparator(const std::wstring& path) {
    return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

// Closes the handle when it goes out of scope.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() {
        if (valid())
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }

  private:
    HANDLE m_handle;
};

// The file under the name itself, a link not followed, and a folder opened too so it can be
// told apart. Shared with everyone: the game may hold the file.
HANDLE openExactly(const std::wstring& path, DWORD access) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<FileIdentity> identityOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.volume = info.dwVolumeSerialNumber;
    identity.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.size = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    identity.modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime);
    return identity;
}

bool isAbsence(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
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

Win32GameOs::~Win32GameOs() {
    // A game still running is left to run; only the handle goes.
    forgetStartedProgram();
}

void Win32GameOs::forgetStartedProgram() {
    if (m_started != nullptr)
        CloseHandle(m_started);
    m_started = nullptr;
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
    std::wstring wideFolder, wideProgram, wideParameters;
    if (!toWide(folder, wideFolder) || !toWide(program, wideProgram)) {
        error = NotUtf8;
        return false;
    }
    if (!toWide(parameters, wideParameters)) {
        error = "the parameters are not valid UTF-8";
        return false;
    }
    DWORD length = GetFullPathNameW(wideFolder.c_str(), 0, nullptr, nullptr);
    std::wstring directory(length, L'\0');
    length = length == 0
                 ? 0
                 : GetFullPathNameW(wideFolder.c_str(), static_cast<DWORD>(directory.size()),
                                    directory.data(), nullptr);
    if (length == 0 || length >= directory.size()) {
        error = "the game folder cannot be used: " + lastErrorText();
        return false;
    }
    directory.resize(length);
    const std::wstring game =
        directory + (endsWithSeparator(directory) ? L"" : L"\\") + wideProgram;

    // CreateProcess with the application named: no search, no file association, and no
    // parameter text can take the place of the program, as it could on a bare command line.
    // The parameters follow as typed: the game splits its command line itself.
    std::wstring commandLine = L"\"" + game + L"\"";
    if (!wideParameters.empty())
        commandLine += L" " + wideParameters;
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(game.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.c_str(), &startup, &started)) {
        error = lastErrorText();
        return false;
    }
    CloseHandle(started.hThread);
    // The process is kept: it tells when the game ends before its window, and it is the one
    // program the link may end.
    forgetStartedProgram();
    m_started = started.hProcess;
    return true;
}

bool Win32GameOs::startedProgramRunning() {
    return m_started != nullptr && WaitForSingleObject(m_started, 0) == WAIT_TIMEOUT;
}

void Win32GameOs::endStartedProgram() {
    if (m_started == nullptr)
        return;
    if (WaitForSingleObject(m_started, 0) == WAIT_TIMEOUT && TerminateProcess(m_started, 1))
        // Ending is asynchronous: the files it holds are let go only once it is gone, and the
        // caller is about to remove one. Bounded, so a process the system cannot end does not
        // hang the program.
        WaitForSingleObject(m_started, 5000);
    forgetStartedProgram();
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
    std::wstring wide;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!toWide(path, wide) || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return -1;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                     data.nFileSizeLow);
}

bool Win32GameOs::readFile(const std::string& path, std::string& content) {
    std::wstring wide;
    if (!toWide(path, wide))
        return false;
    // Shared with everyone, so a library the running game has loaded can still be read.
    FileHandle file(CreateFileW(wide.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file.get(), &size) != 0 && size.QuadPart >= 0;
    std::string data;
    if (ok) {
        data.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        while (ok && done < data.size()) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 20));
            DWORD got = 0;
            ok = ReadFile(file.get(), data.data() + done, chunk, &got, nullptr) != 0 && got > 0;
            done += got;
        }
    }
    if (!ok)
        return false;
    content = std::move(data);
    return true;
}

std::optional<FileIdentity> Win32GameOs::fileIdentity(const std::string& path) {
    std::wstring wide;
    if (!toWide(path, wide))
        return std::nullopt;
    FileHandle file(openExactly(wide, FILE_READ_ATTRIBUTES));
    if (!file.valid())
        return std::nullopt;
    return identityOf(file.get());
}

bool Win32GameOs::copyFile(const std::string& from, const std::string& to, std::string& error) {
    std::wstring wideFrom, wideTo;
    if (!toWide(from, wideFrom) || !toWide(to, wideTo)) {
        error = NotUtf8;
        return false;
    }
    // Never over a file that is there: that one may be the user's.
    if (!CopyFileW(wideFrom.c_str(), wideTo.c_str(), TRUE)) {
        error = lastErrorText();
        return false;
    }
    return true;
}

bool Win32GameOs::moveFile(const std::string& from, const std::string& to, std::string& error) {
    std::wstring wideFrom, wideTo;
    if (!toWide(from, wideFrom) || !toWide(to, wideTo)) {
        error = NotUtf8;
        return false;
    }
    // Never onto an existing file: a move is how a file is kept, not how one is lost.
    if (!MoveFileExW(wideFrom.c_str(), wideTo.c_str(), 0)) {
        error = lastErrorText();
        return false;
    }
    return true;
}

bool Win32GameOs::writeFile(const std::string& path, const std::string& content,
                            std::string& error) {
    std::wstring wide, temporary;
    if (!toWide(path, wide) || !toWide(path + ".brindle-new", temporary)) {
        error = NotUtf8;
        return false;
    }
    // Written beside the target and renamed over it, so the target is either the old file or
    // the whole new one, also after a crash or a power cut.
    bool ok = false;
    {
        FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            error = lastErrorText();
            return false;
        }
        ok = true;
        std::size_t done = 0;
        while (ok && done < content.size()) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
            DWORD put = 0;
            ok = WriteFile(file.get(), content.data() + done, chunk, &put, nullptr) != 0 && put > 0;
            done += put;
        }
        ok = ok && FlushFileBuffers(file.get()) != 0;
        if (!ok)
            error = lastErrorText();
    }
    if (ok && !MoveFileExW(temporary.c_str(), wide.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = lastErrorText();
        ok = false;
    }
    if (!ok)
        DeleteFileW(temporary.c_str());
    return ok;
}

DeleteOutcome Win32GameOs::deleteFileIf(const std::string& path, const FileIdentity& identity) {
    std::wstring wide;
    if (!toWide(path, wide))
        return DeleteOutcome::Absent; // no such name can exist
    // The check and the delete go through one handle, so they are about one file: another
    // file put under the name in between is never the one deleted.
    FileHandle file(openExactly(wide, DELETE | FILE_READ_ATTRIBUTES));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        if (isAbsence(code))
            return DeleteOutcome::Absent;
        // Refused (the game holds it, no right): still say whose file it is.
        const std::optional<FileIdentity> there = fileIdentity(path);
        if (!there) // gone meanwhile, or nothing that can be known as ours
            return GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES &&
                           isAbsence(GetLastError())
                       ? DeleteOutcome::Absent
                       : DeleteOutcome::Different;
        return *there == identity ? DeleteOutcome::Failed : DeleteOutcome::Different;
    }
    const std::optional<FileIdentity> there = identityOf(file.get());
    if (!there || *there != identity)
        return DeleteOutcome::Different;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                    sizeof disposition))
        return DeleteOutcome::Failed;
    return DeleteOutcome::Deleted; // gone when the handle closes, at the end of this scope
}

bool Win32GameOs::deleteOwnFile(const std::string& path) {
    std::wstring wide;
    return toWide(path, wide) && DeleteFileW(wide.c_str()) != 0;
}

} // namespace brindle
