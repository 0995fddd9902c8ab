#pragma once

// The checks the general panels run while the user types. They only judge; the panels
// show the verdict.

#include <string_view>

namespace brindle {

struct MaxPlayersVerdict {
    bool valid = false;
    int greenMarkers = 0; // markers 0..greenMarkers-1 green, the rest red
};

inline constexpr int PlayerSlotMarkers = 50;

MaxPlayersVerdict CheckMaxPlayers(std::string_view text);
bool CheckListenPort(std::string_view text);
// Remote-console port and user count: numeric, rounding to at least 1 and inside 32 bits.
bool CheckRconValue(std::string_view text);

} // namespace brindle
