#pragma once

// The largest server INI the editor is measured with, built in code so every run reads the
// same bytes without a large file in the repository.

#include "core/ini/treebuild.h"

#include <string>

namespace brindle::bench {

inline constexpr int LargestTeams = 16;
inline constexpr int LargestClassesPerTeam = 33;
inline constexpr int LargestVehicles = 1000;

// Every general key, 16 teams of 33 classes in runs 0 to 15, 1000 vehicles; CR LF line ends.
std::string LargestIniText();

// Nodes the tree holds after reading it: the fixed ones, the vehicles, the teams, and each
// class with its three items.
inline constexpr int LargestTreeNodes = brindle::FixedNodeCount + LargestVehicles + LargestTeams +
                                        LargestTeams * LargestClassesPerTeam * 4;

// Writes the text to `path`; false (and a message on stderr) when the file cannot be written.
bool WriteLargestIni(const std::string& path);
// A general section, one class and one vehicle: a first read that builds what a read fills.
bool WriteSmallIni(const std::string& path);

} // namespace brindle::bench
