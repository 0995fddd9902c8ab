#pragma once

// Reading a server INI: ParseINI takes the file apart into the model and the tree, then
// FinishParse fills the panels and sorts the class lines into teams.

#include "core/ini/configtree.h"
#include "core/ini/parsehost.h"
#include "core/ini/servermodel.h"

#include <string>
#include <string_view>

namespace brindle {

struct IniEntry {
    std::string key;   // blanks removed, lower-cased
    std::string value; // leading blanks removed
};

// The text steps of the read, from raw file bytes to its entries, logging as it goes.
// Exposed on its own so tests and the fuzzer can drive it without a tree.
std::vector<IniEntry> SplitIniEntries(std::string_view fileBytes, ParseHost& host,
                                      std::string& iniText);

// Reads the file first: one that cannot be read (missing, not a regular file, too large, no
// memory) changes nothing and gives false with the reason in `error`; a user who picked it
// is better told than shown an empty configuration.
bool ParseINI(const std::string& fileName, ServerModel& model, ConfigTree& tree, ParseHost& host,
              std::string& error);

// Same read, from text already in memory (the dump checks the file before reading it).
void ParseINIText(const std::string& fileName, std::string_view fileBytes, ServerModel& model,
                  ConfigTree& tree, ParseHost& host);

void FinishParse(ServerModel& model, ConfigTree& tree, ParseHost& host);

// The tree key of each class line's node as a read places it ("class3b"), in the order of
// `classes` (every class value, in file order); empty for a line the tree shows no node for.
std::vector<std::string> ClassNodeKeys(std::vector<std::string> classes);

} // namespace brindle
