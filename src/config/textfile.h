#pragma once

#include <string>

namespace brindle {

// Reads a whole file as bytes. On failure returns false and says why in `error`.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& error);

// The whole file, or the empty text when it cannot be read.
std::string LoadTextFile(const std::string& path);

// True when the file exists and is not empty; never fails.
bool FileExists(const std::string& path);

} // namespace brindle
