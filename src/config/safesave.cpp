/*
 * Saves a file by writing the new bytes to a temporary file in the same folder and renaming it
 * over the target, so the target keeps its old content until the last step. ReadFileForEdit gives
 * the bytes with a stamp of the file's state; SafeSave takes that stamp back and stops if the file
 * has changed since. Windows and POSIX each have their own WriteTemporary and Replace with the
 * same contract: on failure they set the reason and remove the temporary file.
 */
#include "config/safesave.h"

#include "config/textfile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include "platform/win32text.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brindle {
namespace {

std::string CannotSave(const std::string& path, const std::string& reason) {
    return "Cannot save " + path + ": " + reason;
}

// A name no other save picks at the same time; O_EXCL (CREATE_NEW) settles the rest.
std::string TemporaryName(const std::string& target, unsigned attempt) {
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    // Large enough: a dot, up to 8 hex digits, up to 10 digits of attempt, ".tmp" and the final
    // zero come to 24.
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%llx%u.tmp", ticks & 0xffffffffull, attempt);
    // The name stays in the target's folder, because a rename can't cross file systems. With ticks
    // 1f and attempt 0, "cfg/server.ini" gives "cfg/.server.ini.1f0.tmp".
    const std::size_t slash = target.find_last_of("/\\");
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    // A leading dot keeps the half-written file out of plain listings.
    return target.substr(0, nameAt) + "." + target.substr(nameAt) + suffix;
}

#ifdef _WIN32

// Opens with no access rights, which is enough to query the file, and shares everything so other
// programs' handles get in the way less. On failure `code` holds the system error, which IsGone
// uses to tell a missing file from other trouble.
bool StampOf(const std::string& path, FileStamp& stamp, DWORD& code) {
    HANDLE file =
        CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        code = GetLastError();
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(file, &info);
    // Read before CloseHandle, which may replace the last error.
    code = ok ? 0 : GetLastError();
    CloseHandle(file);
    if (!ok)
        return false;
    stamp.known = true;
    stamp.device = info.dwVolumeSerialNumber;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301.
    stamp.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.modified =
        static_cast<std::int64_t>((std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
    return true;
}

// A missing folder counts as gone too; the save then fails when the temporary file is created.
bool IsGone(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

bool WriteTemporary(const std::string& target, std::string_view bytes, std::string& temp,
                    std::string& reason) {
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = TemporaryName(target, attempt);
        file = CreateFileW(Widen(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a taken name is worth another attempt; other errors would come back for each name.
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            reason = SystemReason(GetLastError());
            return false;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        reason = "no free name for a temporary file";
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        DWORD wrote = 0;
        // WriteFile takes a 32-bit length, so the data goes out in pieces of at most 1 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        ok = WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr);
        done += wrote;
    }
    // The data must be on disk before the rename, or a power cut could leave the new name on an
    // incomplete file.
    ok = ok && FlushFileBuffers(file);
    if (!ok)
        reason = SystemReason(GetLastError());
    CloseHandle(file);
    if (!ok)
        DeleteFileW(Widen(temp).c_str());
    return ok;
}

// Uses up `from` either way: it becomes `to`, or it is deleted.
bool Replace(const std::string& from, const std::string& to, std::string& reason) {
    if (MoveFileExW(Widen(from).c_str(), Widen(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = SystemReason(GetLastError());
    DeleteFileW(Widen(from).c_str());
    return false;
}

#else

FileStamp FromStat(const struct stat& st) {
    FileStamp stamp;
    stamp.known = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    // Nanoseconds in one number: 2 s and 5 ns give 2000000005, so two writes within one second can
    // still differ.
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

// `mode` is the file's own, to keep; a new file gets what the umask allows.
bool WriteTemporary(const std::string& target, std::string_view bytes, const struct stat* mode,
                    std::string& temp, std::string& reason) {
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryName(target, attempt);
        // O_EXCL makes open fail on an existing name instead of writing into that file or through
        // a link.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            reason = std::strerror(errno);
            return false;
        }
    }
    if (fd < 0) {
        reason = "no free name for a temporary file";
        return false;
    }
    int failure = 0;
    for (std::size_t done = 0; !failure && done < bytes.size();) {
        // A write may take fewer bytes than asked, so the loop goes on from `done`; after EINTR
        // neither branch runs and the same piece is tried again.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno != EINTR)
            failure = errno;
        else if (wrote > 0)
            done += static_cast<std::size_t>(wrote);
    }
    if (!failure && mode) {
        // The owner only changes for a privileged user; the mode is what matters.
        [[maybe_unused]] const int owned = ::fchown(fd, mode->st_uid, mode->st_gid);
        // Comes after fchown, which may clear the set-user-ID and set-group-ID bits. The mask
        // drops the file type: 0100644 becomes 0644.
        if (::fchmod(fd, mode->st_mode & 07777) != 0)
            failure = errno;
    }
    if (!failure && ::fsync(fd) != 0)
        failure = errno;
    // close can report a late write error, so it counts as well, but an earlier failure keeps its
    // own reason.
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (failure) {
        reason = std::strerror(failure);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// rename swaps the name in one step, so another program opening `to` finds the old file or the new
// one, not a mix. errno is saved before unlink can change it.
bool Replace(const std::string& from, const std::string& to, std::string& reason) {
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    reason = std::strerror(errno);
    ::unlink(from.c_str());
    return false;
}

// The rename itself reaches the disk only with its folder.
void SyncFolder(const std::string& file) {
    // "cfg/a.ini" gives "cfg", "/a.ini" gives "/" and a bare "a.ini" gives ".".
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : file.substr(0, slash);
    // Errors are ignored here, since the new file is already in place.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#endif

} // namespace

bool StampFile(const std::string& path, FileStamp& stamp, std::string& error) {
    // Reset first, so a failed call leaves a default stamp and not that of an earlier file.
    stamp = FileStamp{};
#ifdef _WIN32
    DWORD code = 0;
    if (StampOf(path, stamp, code))
        return true;
    error = SystemReason(code);
    return false;
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    stamp = FromStat(st);
    return true;
#endif
}

bool ReadFileForEdit(const std::string& path, std::string& bytes, FileStamp& stamp,
                     std::string& error) {
    FileStamp after;
    if (!StampFile(path, stamp, error) || !ReadWholeFile(path, bytes, error) ||
        !StampFile(path, after, error))
        return false;
    // Differing stamps mean the bytes may mix two states of the file, so they are dropped. When
    // the stamps agree, the stamp is what SafeSave later expects as asRead.
    if (after != stamp) {
        bytes.clear();
        error = "it changed while it was being read";
        return false;
    }
    return true;
}

// Writes `bytes` to `path` and returns Saved, ChangedOnDisk or Failed, with `error` set for the
// last two. An asRead that isn't known turns off the checks against the earlier read. `saved` may
// be null.
SaveStatus SafeSave(const std::string& path, std::string_view bytes, const FileStamp& asRead,
                    std::string& error, FileStamp* saved, SaveOptions options) {
    std::string target = path;
    std::string reason;
    FileStamp now;
    bool exists = false;
#ifdef _WIN32
    DWORD code = 0;
    exists = StampOf(target, now, code);
    // An error other than "gone" leaves open whether a file is there, so the save stops instead of
    // treating it as new.
    if (!exists && !IsGone(code)) {
        error = CannotSave(path, SystemReason(code));
        return SaveStatus::Failed;
    }
#else
    struct stat link;
    // A rename over a link would replace the link itself, so the file behind it becomes the
    // target. Messages still name the path the user gave.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            error =
                CannotSave(path, std::string("the link leads nowhere: ") + std::strerror(errno));
            return SaveStatus::Failed;
        }
        target = real;
        // realpath allocated this buffer, and the caller has to free it.
        std::free(real);
    }
    struct stat st;
    exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        error = CannotSave(path, std::strerror(errno));
        return SaveStatus::Failed;
    }
    // The rename would put a plain file in place of a device or pipe.
    if (exists && !S_ISREG(st.st_mode)) {
        error = CannotSave(path, "not a regular file");
        return SaveStatus::Failed;
    }
    if (exists)
        now = FromStat(st);
#endif
    // Checked before the changed-file test, so overwriteChanged doesn't bring back a file that is
    // gone.
    if (asRead.known && !exists) {
        error = CannotSave(path, "the file is gone (moved or deleted since it was read)");
        return SaveStatus::Failed;
    }
    // Nothing has been written yet, so a caller can ask the user and call again with
    // overwriteChanged.
    if (asRead.known && now != asRead && !options.overwriteChanged) {
        error = "The file " + path + " changed on disk since it was read";
        return SaveStatus::ChangedOnDisk;
    }

    std::string temp;
#ifdef _WIN32
    const bool written = WriteTemporary(target, bytes, temp, reason);
#else
    // `st` is filled only when the file exists; a null pointer makes WriteTemporary leave the new
    // file's owner and mode alone.
    const bool written = WriteTemporary(target, bytes, exists ? &st : nullptr, temp, reason);
#endif
    if (!written) {
        error = CannotSave(path, reason);
        return SaveStatus::Failed;
    }

    // Done after the new bytes are on disk, so a full disk met while writing them doesn't cost the
    // old backup. The copy is of the file as it is now, which with overwriteChanged can differ
    // from what was read.
    if (exists && options.keepBackup) {
        // The backup is written the same safe way: a failure leaves the old one whole.
        std::string old;
        std::string backupTemp;
        const std::string backup = target + ".bak";
#ifdef _WIN32
        const bool copied = ReadWholeFile(target, old, reason) &&
                            WriteTemporary(backup, old, backupTemp, reason) &&
                            Replace(backupTemp, backup, reason);
#else
        const bool copied = ReadWholeFile(target, old, reason) &&
                            WriteTemporary(backup, old, &st, backupTemp, reason) &&
                            Replace(backupTemp, backup, reason);
#endif
        // The helpers have removed the backup's temporary file themselves; the one with the new
        // content is still there and must go here.
        if (!copied) {
#ifdef _WIN32
            DeleteFileW(Widen(temp).c_str());
#else
            ::unlink(temp.c_str());
#endif
            error = CannotSave(path, "the backup " + backup + " cannot be written: " + reason);
            return SaveStatus::Failed;
        }
    }

    if (!Replace(temp, target, reason)) {
        error = CannotSave(path, reason);
        return SaveStatus::Failed;
    }
#ifndef _WIN32
    SyncFolder(target);
#endif
    // The rename put a different file under the name, so the stamp from the read no longer fits;
    // this one serves as asRead for the next save. If it can't be taken, the save still counts as
    // done and the caller gets a default stamp.
    if (saved) {
        std::string ignored;
        if (!StampFile(target, *saved, ignored))
            *saved = FileStamp{};
    }
    return SaveStatus::Saved;
}

} // namespace brindle
