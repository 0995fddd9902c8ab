#include "core/edit/safesave.h"

#include "core/edit/safesaveparts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace brindle {
namespace {

using safesave::BackupName;
using safesave::CannotSave;

std::string Reason(int code) {
    return std::strerror(code);
}

FileStamp FromStat(const struct stat& st) {
    FileStamp stamp;
    stamp.known = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

// A descriptor closed on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closing reports the last write error some file systems keep for it.
    int close() {
        const int result = ::close(m_fd) == 0 ? 0 : errno;
        m_fd = -1;
        return result;
    }

  private:
    int m_fd;
};

// A mode a file system cannot hold (FAT, exFAT) is no reason to fail.
bool ModeUnsupported(int code) {
    return code == ENOSYS || code == EPERM || code == EOPNOTSUPP || code == ENOTSUP;
}

int SetMode(int fd, mode_t mode) {
    if (const auto call = safesave::TestSeams().setMode)
        return call(fd, mode);
    return ::fchmod(fd, mode);
}

int WriteAt(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (wrote < 0 && errno != EINTR)
            return errno;
        if (wrote > 0)
            done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

int ReadAt(int fd, std::uint64_t size, std::string& bytes) {
    bytes.assign(size, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno != EINTR)
            return errno;
        if (got == 0)
            break;
        if (got > 0)
            done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return 0;
}

std::vector<std::string> AttributeNames(int fd) {
    std::vector<std::string> names;
    std::string list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0)
            return names;
        list.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return names;
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return names;
}

bool ReadAttribute(int fd, const std::string& name, std::string& value) {
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// Gives `to` every extended attribute of `from` (its access ACL among them) and no other, so
// that an ACL inherited from the folder does not stay; false when one could not be kept.
bool CopyAttributes(int from, int to) {
    bool all = true;
    const std::vector<std::string> names = AttributeNames(from);
    for (const std::string& name : AttributeNames(to))
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            ::fremovexattr(to, name.c_str()) != 0)
            all = false;
    std::string value;
    for (const std::string& name : names)
        if (!ReadAttribute(from, name, value) ||
            ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            all = false;
    return all;
}

constexpr const char* AccessAcl = "system.posix_acl_access";

// What could be kept of the file a temporary replaces.
struct Kept {
    bool owner = true;
    bool attributes = true;
};

// Owner, group, mode and attributes of `like` (an open `likeFd`) on the temporary `fd`, in the
// order that keeps each: the owner first (it clears set-id bits), then the mode, then the ACL
// (which sets the group bits of the mode itself).
Kept Dress(int fd, const struct stat& like, int likeFd) {
    Kept kept;
    if (::fchown(fd, like.st_uid, like.st_gid) != 0) {
        // A member of the file's group may still give it that group.
        [[maybe_unused]] const int group = ::fchown(fd, static_cast<uid_t>(-1), like.st_gid);
    }
    struct stat now;
    kept.owner = ::fstat(fd, &now) == 0 && now.st_uid == like.st_uid && now.st_gid == like.st_gid;
    if (SetMode(fd, like.st_mode & 07777) != 0 && !ModeUnsupported(errno))
        kept.attributes = false;
    kept.attributes = CopyAttributes(likeFd, fd) && kept.attributes;
    return kept;
}

// What the umask leaves of `mode`, read without changing it for the other threads.
mode_t Masked(mode_t mode) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return mode & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mode & ~mask;
}

// A new temporary beside `target`, readable and writable by its owner alone, locked so that a
// later save sees it is being written and not left over.
int CreateTemporary(const std::string& target, std::string& temp, std::string& reason) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp = safesave::TemporaryName(
            target, safesave::TemporarySeed(attempt + (static_cast<unsigned>(::getpid()) << 8)));
        const int fd =
            ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) {
            reason = Reason(errno);
            return -1;
        }
    }
    reason = "no free name for a temporary file";
    return -1;
}

int WriteAndFlush(Descriptor& fd, std::string_view bytes) {
    int failure = WriteAt(fd.get(), bytes);
    if (!failure && ::fsync(fd.get()) != 0)
        failure = errno;
    const int closed = fd.close();
    return failure ? failure : closed;
}

// The rename itself reaches the disk only with its folder.
void SyncFolder(const std::string& file) {
    const std::string folder = safesave::FolderPart(file);
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Immutable or append-only (chattr +i, +a): neither renamed over nor written in place.
bool Unchangeable(const std::string& path) {
#ifdef __linux__
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    int flags = 0;
    const bool got = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return got && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
#else
    (void)path;
    return false;
#endif
}

// Root may write anything, but a file that no one may write is plainly marked read-only, and
// is refused as careful editors refuse it unless forced.
bool IsReadOnly(const std::string& target, const struct stat& st) {
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EACCES || errno == EROFS || errno == EPERM;
    return (st.st_mode & 0222) == 0;
}

// The file's leftover temporaries and its backup's, from saves that were killed: only names of
// ours, owned by this user, and not locked by a save still running.
void RemoveLeftovers(const std::string& target) {
    const std::string folder = safesave::FolderPart(target);
    const std::string name = safesave::NamePart(target);
    const std::string backupName = safesave::NamePart(BackupName(target));
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        if (!safesave::IsTemporaryOf(entry->d_name, name) &&
            !safesave::IsTemporaryOf(entry->d_name, backupName))
            continue;
        Descriptor fd(
            ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st;
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != user || st.st_nlink != 1)
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// The file a save writes: links followed to the end. A link in a sticky folder that everyone
// may write is followed only when its owner is this user or the folder's, as the kernel's
// protected links do: another user's link in /tmp must not aim a save at a victim's file.
bool FollowLinks(const std::string& path, std::string& target, std::string& reason) {
    target = path;
    std::string current = path;
    bool linked = false;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link;
        if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            break;
        linked = true;
        const std::string folder = safesave::FolderPart(current);
        struct stat dir;
        if (::stat(folder.empty() ? "." : folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) &&
            (dir.st_mode & S_IWOTH) && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid) {
            reason = "it is a link owned by another user in a folder everyone may write";
            return false;
        }
        std::string next(4096, '\0');
        const ssize_t size = ::readlink(current.c_str(), next.data(), next.size());
        if (size < 0)
            break;
        next.resize(static_cast<std::size_t>(size));
        current = next.starts_with('/') ? next : folder + next;
    }
    if (!linked)
        return true;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
        reason = std::string("the link leads nowhere: ") + Reason(errno);
        return false;
    }
    target = real;
    std::free(real);
    return true;
}

bool Restamp(const std::string& target, FileStamp& stamp) {
    struct stat st;
    if (::stat(target.c_str(), &st) != 0)
        return false;
    stamp = FromStat(st);
    return true;
}

// Save As or an output that does not exist: the source's permissions, or what the umask
// allows when there is none.
SaveStatus SaveNew(const std::string& path, const std::string& target, std::string_view bytes,
                   const SaveOptions& options, std::string& error) {
    std::string temp, reason;
    Descriptor fd(CreateTemporary(target, temp, reason));
    if (fd.get() < 0) {
        error = CannotSave(path, reason);
        return SaveStatus::Failed;
    }
    mode_t mode = Masked(0666);
    Descriptor source;
    struct stat st;
    if (!options.modeFrom.empty()) {
        source.reset(::open(options.modeFrom.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (source.get() >= 0 && ::fstat(source.get(), &st) == 0)
            mode = (st.st_mode & 0777) | S_IWUSR; // private as the source, and editable
    }
    // An ACL's mask shows as the group's bits: without the ACL they would widen the access.
    std::string acl;
    const bool hasAcl = source.get() >= 0 && ReadAttribute(source.get(), AccessAcl, acl);
    const bool aclSet = hasAcl && ::fsetxattr(fd.get(), AccessAcl, acl.data(), acl.size(), 0) == 0;
    if (hasAcl && !aclSet)
        mode &= ~static_cast<mode_t>(070);
    // A set ACL has set the mode with it.
    if (!aclSet && SetMode(fd.get(), mode) != 0 && !ModeUnsupported(errno)) {
        reason = Reason(errno);
    } else if (const int failure = WriteAndFlush(fd, bytes)) {
        reason = Reason(failure);
    } else if (::rename(temp.c_str(), target.c_str()) != 0) {
        reason = Reason(errno);
    } else {
        SyncFolder(target);
        return SaveStatus::Saved;
    }
    ::unlink(temp.c_str());
    error = CannotSave(path, reason);
    return SaveStatus::Failed;
}

// The backup's content in a temporary of its own, renamed into place by the caller only once
// the file's own save goes ahead.
bool WriteBackupTemporary(const std::string& backup, std::string_view old, const struct stat& st,
                          int original, std::string& temp, std::string& reason) {
    Descriptor fd(CreateTemporary(backup, temp, reason));
    if (fd.get() < 0)
        return false;
    const Kept kept = Dress(fd.get(), st, original);
    // Without the file's ACL its mode's group bits would open the backup wider than the file.
    if (!kept.attributes)
        SetMode(fd.get(), st.st_mode & 0700);
    if (const int failure = WriteAndFlush(fd, old)) {
        reason = Reason(failure);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Overwrites the file itself, which keeps its inode, owner, ACL, attributes and hard links.
// Growth is reserved first so that a full disk fails before the first byte changes; a write
// that fails all the same puts the old bytes back.
bool WriteInPlace(int fd, std::string_view bytes, const std::string& old, std::string& reason) {
#ifdef __linux__
    if (bytes.size() > old.size() &&
        ::fallocate(fd, 0, static_cast<off_t>(old.size()),
                    static_cast<off_t>(bytes.size() - old.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        reason = Reason(errno);
        [[maybe_unused]] const int back = ::ftruncate(fd, static_cast<off_t>(old.size()));
        return false;
    }
#endif
    int failure = WriteAt(fd, bytes);
    if (!failure && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        failure = errno;
    if (!failure && ::fsync(fd) != 0)
        failure = errno;
    if (!failure)
        return true;
    reason = Reason(failure);
    if (WriteAt(fd, old) == 0 && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 &&
        ::fsync(fd) == 0)
        return false;
    reason += " (the previous content is in the backup)";
    return false;
}

} // namespace

bool StampFile(const std::string& path, FileStamp& stamp, std::string& error) {
    stamp = FileStamp{};
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        error = Reason(errno);
        return false;
    }
    stamp = FromStat(st);
    return true;
}

SaveStatus SafeSave(const std::string& path, std::string_view bytes, const FileStamp& asRead,
                    std::string& error, FileStamp* saved, SaveOptions options) {
    std::string target, reason;
    if (!FollowLinks(path, target, reason)) {
        error = CannotSave(path, reason);
        return SaveStatus::Failed;
    }
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        error = CannotSave(path, Reason(errno));
        return SaveStatus::Failed;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        error = CannotSave(path, "not a regular file");
        return SaveStatus::Failed;
    }
    if (asRead.known && !exists) {
        error = CannotSave(path, "the file is gone (moved or deleted since it was read)");
        return SaveStatus::Failed;
    }
    const std::string changed = "The file " + path + " changed on disk since it was read";
    if (asRead.known && FromStat(st) != asRead && !options.overwriteChanged) {
        error = changed;
        return SaveStatus::ChangedOnDisk;
    }
    if (exists && IsReadOnly(target, st)) {
        error = CannotSave(path, "the file is read-only");
        return SaveStatus::ReadOnly;
    }

    RemoveLeftovers(target);
    if (!exists) {
        const SaveStatus status = SaveNew(path, target, bytes, options, error);
        if (status == SaveStatus::Saved && saved && !Restamp(target, *saved))
            *saved = FileStamp{};
        return status;
    }

    // What the file holds now: the backup's content, and what an in-place save puts back if
    // its write fails. Read from the very file that was checked.
    Descriptor original(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    std::string old;
    int failure = original.get() < 0 ? errno : ::fstat(original.get(), &opened) != 0 ? errno : 0;
    if (!failure && FromStat(opened) != FromStat(st)) {
        error = asRead.known ? changed : CannotSave(path, "it changed while it was being saved");
        return asRead.known ? SaveStatus::ChangedOnDisk : SaveStatus::Failed;
    }
    if (!failure)
        failure = ReadAt(original.get(), static_cast<std::uint64_t>(st.st_size), old);
    if (failure) {
        error = CannotSave(path, Reason(failure));
        return SaveStatus::Failed;
    }

    const std::string backup = BackupName(target);
    if (options.keepBackup) {
        struct stat existing;
        if (::lstat(backup.c_str(), &existing) == 0 &&
            (S_ISDIR(existing.st_mode) || Unchangeable(backup))) {
            error = CannotSave(path, "the backup " + backup + " cannot be replaced");
            return SaveStatus::Failed;
        }
    }

    // The rename keeps nothing of the old inode: only where the new one can have all of it.
    bool inPlace = st.st_nlink > 1;
    std::string temp;
    if (!inPlace) {
        Descriptor fd(CreateTemporary(target, temp, reason));
        if (fd.get() < 0) {
            error = CannotSave(path, reason);
            return SaveStatus::Failed;
        }
        const Kept kept = Dress(fd.get(), st, original.get());
        if (!kept.owner || !kept.attributes) {
            fd.reset();
            ::unlink(temp.c_str());
            temp.clear();
            inPlace = true;
        } else if (const int wrote = WriteAndFlush(fd, bytes)) {
            ::unlink(temp.c_str());
            error = CannotSave(path, Reason(wrote));
            return SaveStatus::Failed;
        }
    }
    auto dropTemporaries = [&](const std::string& backupTemp) {
        if (!temp.empty())
            ::unlink(temp.c_str());
        if (!backupTemp.empty())
            ::unlink(backupTemp.c_str());
    };

    std::string backupTemp;
    if (options.keepBackup &&
        !WriteBackupTemporary(backup, old, st, original.get(), backupTemp, reason)) {
        dropTemporaries({});
        error = CannotSave(path, "the backup " + backup + " cannot be written: " + reason);
        return SaveStatus::Failed;
    }

    // Another program may have written the file while this one wrote its temporaries.
    if (safesave::TestSeams().beforeReplace)
        safesave::TestSeams().beforeReplace();
    FileStamp now;
    if (!Restamp(target, now) || now != FromStat(st)) {
        dropTemporaries(backupTemp);
        error = asRead.known ? changed : CannotSave(path, "it changed while it was being saved");
        return asRead.known ? SaveStatus::ChangedOnDisk : SaveStatus::Failed;
    }

    if (!inPlace) {
        // The file first, its backup after: a rename that fails leaves the old backup.
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            error = CannotSave(path, Reason(errno));
            dropTemporaries(backupTemp);
            return SaveStatus::Failed;
        }
        temp.clear();
        if (!backupTemp.empty() && ::rename(backupTemp.c_str(), backup.c_str()) != 0) {
            error = "The backup " + backup + " could not be updated: " + Reason(errno);
            dropTemporaries(backupTemp);
        }
        SyncFolder(target);
    } else {
        // Opening for writing is what an immutable or append-only file refuses: before the
        // backup is replaced.
        Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
        struct stat writing;
        if (fd.get() < 0 || ::fstat(fd.get(), &writing) != 0 || FromStat(writing) != FromStat(st)) {
            error = fd.get() < 0 ? CannotSave(path, Reason(errno)) : changed;
            dropTemporaries(backupTemp);
            return fd.get() < 0 || !asRead.known ? SaveStatus::Failed : SaveStatus::ChangedOnDisk;
        }
        if (!backupTemp.empty()) {
            if (::rename(backupTemp.c_str(), backup.c_str()) != 0) {
                error = CannotSave(path,
                                   "the backup " + backup + " cannot be written: " + Reason(errno));
                dropTemporaries(backupTemp);
                return SaveStatus::Failed;
            }
            SyncFolder(backup);
        }
        if (!WriteInPlace(fd.get(), bytes, old, reason)) {
            error = CannotSave(path, reason);
            return SaveStatus::Failed;
        }
        if (const int closed = fd.close()) {
            error = CannotSave(path, Reason(closed));
            return SaveStatus::Failed;
        }
    }
    if (saved && !Restamp(target, *saved))
        *saved = FileStamp{};
    return SaveStatus::Saved;
}

} // namespace brindle
