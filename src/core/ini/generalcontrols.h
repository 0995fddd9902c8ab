#pragma once

// The general keys the General Config and Other options panels show: which controls a value
// fills (the read and an undo fill them the same way), what each control writes back, and
// what an edit of it is called. A written value always fills the panels with the same choice.

#include "core/ini/parsehost.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindle {

// What shows one general value: box texts in order, and the option button to select.
struct GeneralFill {
    std::vector<std::pair<PanelControl, std::string>> texts;
    std::optional<PanelControl> option;
    // False for an option pair's value that selects neither button; nothing is set then.
    bool recognised = true;
};

// `value` as the reader stores it ("" for an absent key). Empty for a key no panel shows.
GeneralFill FillForGeneralKey(std::string_view key, std::string_view value);

// The general key a control shows ("maxplayers"); empty for none.
std::string_view GeneralKeyOf(PanelControl control);
// The name of an edit of a general key, as the Edit menu shows it ("Maximum players").
std::string_view GeneralEditName(std::string_view key);
// The keys the panels show, in the order the read fills them.
const std::vector<std::string_view>& PanelGeneralKeys();

// The value an option button writes. Teams has no single value: `teamsValue` is written (the
// caller's choice of a number 0 or more).
std::string OptionValue(PanelControl option, std::string_view teamsValue = "0");
// A teams value worth writing again when Teams is chosen after free-for-all: a number 0 or
// more, without the blanks around it; empty otherwise.
std::optional<std::string> TeamsNumberToKeep(std::string_view value);

// The value of an x y z row: the boxes joined by single blanks, then any fields past the
// third that `current` (the value in the file) holds, so they stay. Empty, with the reason,
// when the file could not hold it: a box with a blank, or an empty box before a filled one
// (the reader would shift the numbers left).
std::optional<std::string> ComposeCoordinates(const std::array<std::string, 3>& boxes,
                                              std::string_view current, std::string* why = nullptr);

} // namespace brindle
