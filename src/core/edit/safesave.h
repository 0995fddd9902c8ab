#pragma once

// Writing a file so that no failure leaves it half written: a temporary file in the same
// folder, readable by its owner alone until it has the file's own permissions, flushed to disk,
// renamed over the file. The previous content is kept beside it as FILE.bak, and a file changed
// by someone else since it was read is not overwritten unasked. Owner, group, mode, ACL and
// extended attributes stay; where a rename could not keep them (a saver who is not the owner,
// a file with more than one hard link) the file is written in place after its backup. A file
// its user may not write is refused as read-only. A symbolic link is written through: its
// target gets the new content (and the backup beside it) and the link stays a link.

#include <cstdint>
#include <string>
#include <string_view>

namespace brindle {

// What a file was when it was read: which file (device and inode, or volume and index), its
// size and its modification time.
struct FileStamp {
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds, or the platform's own unit

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file as it is now (following links); false with the reason when it cannot
// be had (gone, no access).
bool StampFile(const std::string& path, FileStamp& stamp, std::string& error);

// Reads a whole file for editing, with its stamp; refuses one that changed while being read.
bool ReadFileForEdit(const std::string& path, std::string& bytes, FileStamp& stamp,
                     std::string& error);

enum class SaveStatus {
    Saved,
    ChangedOnDisk, // the file is not the one read: nothing written; ask, then save with force
    Failed,        // nothing changed on disk; `error` names the file and the reason
    ReadOnly,      // the file is write-protected for this user: nothing written; offer Save As
};

struct SaveOptions {
    bool keepBackup = true;        // FILE.bak takes what the file held
    bool overwriteChanged = false; // the user agreed to replace a file changed on disk
    std::string modeFrom;          // a new file takes this file's permissions (Save As)
};

// Saves `bytes` as `path`. With a known `asRead`, the file must still be that one (and must
// exist); with an unknown one (Save As, a new output) the file may or may not exist. On
// success `saved` is the new file's stamp, for the next save; `error` may then hold a warning
// (a backup that could not be updated after the file itself was saved).
SaveStatus SafeSave(const std::string& path, std::string_view bytes, const FileStamp& asRead,
                    std::string& error, FileStamp* saved = nullptr, SaveOptions options = {});

} // namespace brindle
