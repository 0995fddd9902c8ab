#pragma once

#include <string>

namespace brindle {

// Folder separator for the paths the program builds.
#ifdef _WIN32
inline constexpr const char* PathSeparator = "\\";
#else
inline constexpr const char* PathSeparator = "/";
#endif

inline std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder + PathSeparator + name;
}

} // namespace brindle
