/*
 * Names the temporary and backup files that stand beside a save's target, and reads a file for
 * editing together with its stamp. Both names keep the target's folder and cut a long file name so
 * that the result stays within NameMax. TemporaryName and IsTemporaryOf share one stem, so a
 * leftover can be matched to its target; change them together.
 */
#include "core/edit/safesave.h"

#include "core/edit/safesaveparts.h"
#include "core/text/textfile.h"

#include <chrono>
#include <cstdio>

namespace brindle {
namespace safesave {
namespace {

// Cuts `name` to at most `bytes` bytes without splitting a UTF-8 character.
std::string_view CutName(std::string_view name, std::size_t bytes) {
    if (name.size() <= bytes)
        return name;
    // name[end] is the first byte dropped. While it continues a character, the cut moves back:
    // "aé" is 3 bytes, and cutting to 2 gives "a".
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xc0) == 0x80)
        --end;
    return name.substr(0, end);
}

// ".", the stem, ".", eight hex digits, ".tmp".
constexpr std::size_t TemporaryExtra = 1 + 1 + 8 + 4;

std::string TemporaryStem(std::string_view targetName) {
    return "." + std::string(CutName(targetName, NameMax - TemporaryExtra)) + ".";
}

bool IsHex(char c) {
    // Lower case only, as "%08x" writes the digits.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

std::uint32_t Checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the sum
    // would differ between platforms.
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

} // namespace

std::string FolderPart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryName(const std::string& target, std::uint32_t random) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random));
    // A leading dot keeps the half-written file out of plain listings.
    return FolderPart(target) + TemporaryStem(NamePart(target)) + digits + ".tmp";
}

bool IsTemporaryOf(std::string_view entry, std::string_view targetName) {
    const std::string stem = TemporaryStem(targetName);
    // The exact length is tested first, which keeps the digit loop below inside the entry.
    if (entry.size() != stem.size() + 8 + 4 || !entry.starts_with(stem) || !entry.ends_with(".tmp"))
        return false;
    for (std::size_t i = stem.size(); i < stem.size() + 8; ++i)
        if (!IsHex(entry[i]))
            return false;
    return true;
}

std::string BackupName(const std::string& target) {
    const std::string name = NamePart(target);
    if (name.size() + 4 <= NameMax)
        return target + ".bak";
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "~%08x", static_cast<unsigned>(Checksum(name)));
    // The 9 is "~" and eight digits, the 4 is ".bak". The checksum covers the uncut name, so long
    // names with the same beginning can still get different backups.
    return FolderPart(target) + std::string(CutName(name, NameMax - 9 - 4)) + checksum + ".bak";
}

std::uint32_t TemporarySeed(unsigned attempt) {
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Mixing in the attempt changes the result for a retry within the same clock tick.
    std::uint64_t mixed = ticks ^ (std::uint64_t(attempt) * 0x9e3779b97f4a7c15ull);
    mixed ^= mixed >> 29;
    mixed *= 0xbf58476d1ce4e5b9ull;
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

std::string CannotSave(const std::string& path, const std::string& reason) {
    return "Cannot save " + path + ": " + reason;
}

Seams& TestSeams() {
    static Seams seams;
    return seams;
}

} // namespace safesave

bool ReadFileForEdit(const std::string& path, std::string& bytes, FileStamp& stamp,
                     std::string& error) {
    FileStamp after;
    if (!StampFile(path, stamp, error) || !ReadWholeFile(path, bytes, error) ||
        !StampFile(path, after, error))
        return false;
    // Differing stamps mean the bytes may mix two states of the file, so they are dropped.
    if (after != stamp) {
        bytes.clear();
        error = "it changed while it was being read";
        return false;
    }
    return true;
}

} // namespace brindle
