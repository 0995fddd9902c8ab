/*
 * Saves a file on Windows by writing the new bytes to a temporary beside it and moving that over
 * the old name. A save first takes a stamp of the existing file, and refuses on a mismatch with
 * the caller's stamp or on a read-only attribute. It then clears leftovers, writes one temporary
 * for the file and, if wanted, one for its backup, and takes the stamp again just before the
 * moves. Failures travel up as text in a reason string, so the system error code has to be read
 * before any cleanup call can replace it.
 */
#include "core/edit/safesave.h"

#include "core/edit/safesaveparts.h"
#include "core/platform/win32text.h"
#include "core/text/textfile.h"

#include <algorithm>

namespace brindle {
namespace {

using safesave::BackupName;
using safesave::CannotSave;

// Fills the stamp only on success; on failure the stamp is untouched and the code holds the system
// error, which lets the caller tell a missing file from one it cannot reach.
bool StampOf(const std::string& path, FileStamp& stamp, DWORD& code) {
    // Desired access 0 asks for metadata only, and full sharing keeps this brief open from getting
    // in the way of other programs.
    HANDLE file =
        CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        code = GetLastError();
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(file, &info);
    // Read before CloseHandle, which may set an error of its own.
    code = ok ? 0 : GetLastError();
    CloseHandle(file);
    if (!ok)
        return false;
    stamp.known = true;
    stamp.device = info.dwVolumeSerialNumber;
    // Two 32-bit halves make one 64-bit value: high 1 and low 2 give 0x100000002. Without the
    // widening cast the shift would lose the high half.
    stamp.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // Counted in units of 100 nanoseconds, not the nanoseconds of the POSIX stamp; here it is only
    // compared for equality.
    stamp.modified =
        static_cast<std::int64_t>((std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
    return true;
}

bool IsGone(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// Written with no sharing: while it is being written no other save can take it for a leftover.
bool WriteTemporary(const std::string& target, std::string_view bytes, std::string& temp,
                    std::string& reason) {
    HANDLE file = INVALID_HANDLE_VALUE;
    // Attempts stay below 256, the room the shift leaves: process 5 passes 1280 to 1379, process 6
    // starts at 1536.
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = safesave::TemporaryName(
            target, safesave::TemporarySeed(attempt + (GetCurrentProcessId() << 8)));
        // CREATE_NEW fails on a name already taken instead of truncating that file; only this
        // failure moves on to the next name.
        file = CreateFileW(Widen(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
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
        // At most 1 MiB a call, so the length always fits a DWORD: 2.5 MiB goes out as 1, 1 and
        // 0.5. Empty content skips the loop and leaves an empty file.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        ok = WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr);
        done += wrote;
    }
    ok = ok && FlushFileBuffers(file);
    if (!ok)
        reason = SystemReason(GetLastError());
    // The handle must be closed before the delete below, since a file opened without sharing
    // cannot be deleted.
    CloseHandle(file);
    if (!ok)
        DeleteFileW(Widen(temp).c_str());
    return ok;
}

// Consumes its source either way: moved on success, deleted on failure. Write-through makes the
// call wait until the move has reached the disk.
bool Replace(const std::string& from, const std::string& to, std::string& reason) {
    if (MoveFileExW(Widen(from).c_str(), Widen(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = SystemReason(GetLastError());
    DeleteFileW(Widen(from).c_str());
    return false;
}

// Temporaries of this file and of its backup that a killed save left; one still being written
// is open without sharing and cannot be deleted.
void RemoveLeftovers(const std::string& target) {
    const std::string folder = safesave::FolderPart(target);
    const std::string name = safesave::NamePart(target);
    const std::string backupName = safesave::NamePart(BackupName(target));
    WIN32_FIND_DATAW found;
    // The pattern only narrows the search; IsTemporaryOf decides which names belong to this file
    // or its backup.
    HANDLE search = FindFirstFileW(Widen(folder + ".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring wide = found.cFileName;
        // The first call measures and the second fills. The explicit length leaves the terminator
        // out, so the name compares cleanly.
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr,
                                               0, nullptr, nullptr);
        std::string entry(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), entry.data(), length,
                            nullptr, nullptr);
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
                0 &&
            (safesave::IsTemporaryOf(entry, name) || safesave::IsTemporaryOf(entry, backupName)))
            DeleteFileW(Widen(folder + entry).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace

bool StampFile(const std::string& path, FileStamp& stamp, std::string& error) {
    stamp = FileStamp{};
    DWORD code = 0;
    if (StampOf(path, stamp, code))
        return true;
    error = SystemReason(code);
    return false;
}

SaveStatus SafeSave(const std::string& path, std::string_view bytes, const FileStamp& asRead,
                    std::string& error, FileStamp* saved, SaveOptions options) {
    std::string reason;
    FileStamp now;
    DWORD code = 0;
    const bool exists = StampOf(path, now, code);
    if (!exists && !IsGone(code)) {
        error = CannotSave(path, SystemReason(code));
        return SaveStatus::Failed;
    }
    if (asRead.known && !exists) {
        error = CannotSave(path, "the file is gone (moved or deleted since it was read)");
        return SaveStatus::Failed;
    }
    const std::string changed = "The file " + path + " changed on disk since it was read";
    // A forced save skips this check only; the later one compares with the stamp just taken, so a
    // change made during the save is still caught.
    if (asRead.known && now != asRead && !options.overwriteChanged) {
        error = changed;
        return SaveStatus::ChangedOnDisk;
    }
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (exists && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        error = CannotSave(path, "the file is read-only");
        return SaveStatus::ReadOnly;
    }

    // Has to run before this save writes its own temporaries, which are closed once written and
    // would be deleted as leftovers.
    RemoveLeftovers(path);
    std::string temp;
    if (!WriteTemporary(path, bytes, temp, reason)) {
        error = CannotSave(path, reason);
        return SaveStatus::Failed;
    }

    // The backup is written the same safe way, and takes its place only after the file.
    const std::string backup = BackupName(path);
    std::string backupTemp;
    if (exists && options.keepBackup) {
        std::string old;
        if (!ReadWholeFile(path, old, reason) || !WriteTemporary(backup, old, backupTemp, reason)) {
            DeleteFileW(Widen(temp).c_str());
            error = CannotSave(path, "the backup " + backup + " cannot be written: " + reason);
            return SaveStatus::Failed;
        }
    }
    auto dropTemporaries = [&] {
        DeleteFileW(Widen(temp).c_str());
        if (!backupTemp.empty())
            DeleteFileW(Widen(backupTemp).c_str());
    };

    FileStamp again;
    // With a caller's stamp the user can be asked and may force the save; without one there was no
    // earlier read to differ from, so it is a plain failure.
    if (exists && (!StampOf(path, again, code) || again != now)) {
        dropTemporaries();
        error = asRead.known ? changed : CannotSave(path, "it changed while it was being saved");
        return asRead.known ? SaveStatus::ChangedOnDisk : SaveStatus::Failed;
    }
    if (!Replace(temp, path, reason)) {
        dropTemporaries();
        error = CannotSave(path, reason);
        return SaveStatus::Failed;
    }
    // The file itself is already replaced here, so a backup that cannot be moved leaves only a
    // warning and the result stays Saved.
    if (!backupTemp.empty() && !Replace(backupTemp, backup, reason))
        error = "The backup " + backup + " could not be updated: " + reason;
    if (saved) {
        std::string ignored;
        if (!StampFile(path, *saved, ignored))
            *saved = FileStamp{};
    }
    return SaveStatus::Saved;
}

} // namespace brindle
