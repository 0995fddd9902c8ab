#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brindle {

// Far above any server INI or catalogue, far below what would hurt: an endless or huge input
// is refused instead of filling memory.
inline constexpr std::uint64_t MaxTextFileSize = 64ull * 1024 * 1024;

// Reads a whole regular file as bytes, at most `maxSize` of them. Never blocks on a FIFO or
// device and never throws: on failure returns false, leaves `content` empty and says why in
// `error` ("not a regular file", "too large for " + `kind`, "out of memory", or the system's
// reason). Paths are in the platform's file-name encoding (UTF-8 on Windows).
bool ReadWholeFile(const std::string& path, std::string& content, std::string& error,
                   std::string_view kind = "a server INI", std::uint64_t maxSize = MaxTextFileSize);

// The whole file, or the empty text when it cannot be read.
std::string LoadTextFile(const std::string& path);

// True when the file exists and is not empty; never fails.
bool FileExists(const std::string& path);

// True when the path names a folder; never fails.
bool FolderExists(const std::string& path);

} // namespace brindle
