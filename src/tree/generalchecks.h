#pragma once

// The checks the general panels run while the user types. They only judge; the panels
// show the verdict.

#include <string>
#include <string_view>
#include <vector>

namespace brindle {

class IniDocument;

struct MaxPlayersVerdict {
    bool valid = false;
    int greenMarkers = 0; // markers 0..greenMarkers-1 green, the rest red
};

inline constexpr int PlayerSlotMarkers = 50;

MaxPlayersVerdict CheckMaxPlayers(std::string_view text);
bool CheckListenPort(std::string_view text);
// Remote-console port and user count: numeric, rounding to at least 1 and inside 32 bits.
bool CheckRconValue(std::string_view text);

// Each value of the file that fails the check its box runs, in words a user understands
// ("Listen port 'abc' is not a port number"), in the panels' order. A key the file does not
// hold is not checked: nothing of it is saved.
std::vector<std::string> FailedGeneralChecks(const IniDocument& ini);

} // namespace brindle
