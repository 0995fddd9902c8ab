/*
 * Reads whole files into memory under a size cap and answers whether files and folders exist.
 * ReadWholeFile wraps a platform-specific ReadRegularFile, which opens the path, refuses what is
 * not a regular file, and reads until the system reports the end. The claimed size serves for an
 * early refusal and the first allocation; the bytes really read decide the result. Failures come
 * back as a false result with a reason in the error text.
 */
#include "core/text/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>

#ifdef _WIN32
#include "core/platform/win32text.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brindle {

namespace {

constexpr const char* NotRegular = "not a regular file";

// Grows `content` for the next read: the size the file claimed may be wrong (it grew, or it
// is a /proc file that reports none). One byte above the cap tells a file at the cap from
// one beyond it.
void MakeRoom(std::string& content, std::uint64_t maxSize) {
    // An empty buffer grows to 16384 bytes, then 32768 and so on, up to the cap plus one. Callers
    // come here only when the buffer is full.
    const std::uint64_t wanted = std::max<std::uint64_t>(content.size() * 2, 16 * 1024);
    content.resize(static_cast<std::size_t>(std::min(wanted, maxSize + 1)));
}

#ifdef _WIN32

bool ReadRegularFile(const std::string& path, std::string& content, std::string& error,
                     const std::string& tooLarge, std::uint64_t maxSize) {
    HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = SystemReason(GetLastError());
        return false;
    }
    // Closes the handle on every way out, including an exception when the buffer cannot grow.
    struct Closer {
        HANDLE h;
        ~Closer() { CloseHandle(h); }
    } closer{file};
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        error = NotRegular;
        return false;
    }
    if (static_cast<std::uint64_t>(size.QuadPart) > maxSize) {
        error = tooLarge;
        return false;
    }
    content.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t got = 0;
    for (;;) {
        if (got == content.size())
            MakeRoom(content, maxSize);
        DWORD n = 0;
        // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB and the loop fetches
        // the rest.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(content.size() - got, 1 << 30));
        if (!ReadFile(file, content.data() + got, ask, &n, nullptr)) {
            error = SystemReason(GetLastError());
            return false;
        }
        if (n == 0)
            break;
        got += n;
        if (got > maxSize) {
            error = tooLarge;
            return false;
        }
    }
    content.resize(got);
    return true;
}

// The u8string makes the path constructor take the bytes as UTF-8 rather than in the system code
// page.
std::filesystem::path FsPath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

#else

bool ReadRegularFile(const std::string& path, std::string& content, std::string& error,
                     const std::string& tooLarge, std::uint64_t maxSize) {
    // Without O_NONBLOCK, opening a FIFO nobody writes to waits forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, because the stat call below may overwrite errno.
        const int openError = errno;
        // A socket cannot be opened at all (ENXIO): name what it is, not the errno.
        struct stat info {};
        error = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)
                    ? NotRegular
                    : std::strerror(openError);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor, not the name, so the answer holds for the very file being
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = NotRegular;
        return false;
    }
    // Reads of a regular file never return EAGAIN, but a lock-enforcing file system may
    // refuse a non-blocking one: block from here on.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (static_cast<std::uint64_t>(info.st_size) > maxSize) {
        error = tooLarge;
        return false;
    }
    content.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // A full buffer does not prove the end of the file. With a claimed size of 10, the first read
    // may fill all 10 bytes; the buffer then grows and a further read must return 0 before the
    // loop stops.
    for (;;) {
        if (got == content.size())
            MakeRoom(content, maxSize);
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0) {
            // A signal came before any data was read; nothing was added, so the same read is
            // repeated.
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
        // Catches a file that grew past the cap, or claimed too small a size, after the check
        // above.
        if (got > maxSize) {
            error = tooLarge;
            return false;
        }
    }
    // Cuts off the zero bytes that resizing added beyond the data.
    content.resize(got);
    return true;
}

std::filesystem::path FsPath(const std::string& path) {
    return std::filesystem::path(path);
}

#endif

} // namespace

// The error text is written only on failure, so test the result, not the text. On failure the
// content is empty, even if part of the file had been read.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& error,
                   std::string_view kind, std::uint64_t maxSize) {
    content.clear();
    bool ok = false;
    try {
        ok = ReadRegularFile(path, content, error, "too large for " + std::string(kind), maxSize);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::length_error&) {
        // Thrown by resize when the size is more than a string can hold, which for the user
        // amounts to the same thing.
        error = "out of memory";
    }
    if (!ok)
        std::string().swap(content); // give the memory back, not only the length
    return ok;
}

// An unreadable file and an empty one both give the empty text; callers that must tell them apart
// need ReadWholeFile.
std::string LoadTextFile(const std::string& path) {
    std::string content, error;
    return ReadWholeFile(path, content, error) ? content : std::string();
}

// An empty file counts as absent. The error code overload turns a failed lookup into false instead
// of an exception.
bool FileExists(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(FsPath(path), ec);
    return !ec && size > 0;
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(FsPath(path), ec);
}

} // namespace brindle
