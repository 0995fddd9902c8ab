#pragma once

// What the save shares between the systems: the names of its temporary and backup files, which
// must fit a file name's 255 bytes beside an INI whose own name nearly fills them, and the
// wording of a failure.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brindle::safesave {

inline constexpr std::size_t NameMax = 255;

// The folder part of a path, with its separator ("" for a bare name), and the name after it.
std::string FolderPart(const std::string& path);
std::string NamePart(const std::string& path);

// ".NAME.XXXXXXXX.tmp" beside `target`, NAME cut (at a character) so that the whole fits; the
// eight hex digits come from `random`.
std::string TemporaryName(const std::string& target, std::uint32_t random);
// Whether `entry`, a name in the folder of a file called `targetName`, is one of its temporaries.
bool IsTemporaryOf(std::string_view entry, std::string_view targetName);

// NAME.bak; a name too long for that keeps its first bytes, then "~", a checksum of the whole
// name (so two long names never share a backup) and ".bak".
std::string BackupName(const std::string& target);

// A number for a temporary name that another save at the same moment is unlikely to pick.
std::uint32_t TemporarySeed(unsigned attempt);

std::string CannotSave(const std::string& path, const std::string& reason);

// Where a test plays another program writing the file at the last moment, or a file system
// that refuses modes; both unset in the program.
struct Seams {
    std::function<void()> beforeReplace;
    int (*setMode)(int fd, unsigned mode) = nullptr; // returns -1 with errno set, as fchmod
};
Seams& TestSeams();

} // namespace brindle::safesave
