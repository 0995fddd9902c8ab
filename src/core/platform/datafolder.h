#pragma once

// Where the program finds its catalogues and picture folders.

#include <functional>
#include <string>
#include <vector>

namespace brindle {

// The folders looked in, in order: the program's own (a build, an unpacked zip), then the
// data folder of an installed program, <prefix>/bin/../share/brindle.
std::vector<std::string> DataFolders(const std::string& programFolder);

// The first of DataFolders where `present` finds `name` (given the joined path); the last
// one when none does, so that a message about the missing file names the place looked last.
std::string DataFolderFor(const std::string& programFolder, const std::string& name,
                          const std::function<bool(const std::string&)>& present);

} // namespace brindle
