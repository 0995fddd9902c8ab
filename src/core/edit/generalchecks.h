#pragma once

// The checks the general panels run while the user types, and the same checks of the class
// and vehicle fields, which a save and the command line run on what they write. They only
// judge; the panels show the verdict.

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
inline constexpr int LowestPort = 1;
inline constexpr int HighestPort = 65535;

MaxPlayersVerdict CheckMaxPlayers(std::string_view text);
// Listen port and remote-console port: numeric, rounding to 1 to 65535.
bool CheckListenPort(std::string_view text);
bool CheckRconPort(std::string_view text);
// Remote-console user count: numeric, rounding to at least 1 and inside 32 bits.
bool CheckRconValue(std::string_view text);

// What each checked box takes, as its message names it ("1 to 65535").
inline constexpr std::string_view MaxPlayersRange = "1 to 50";
inline constexpr std::string_view PortRange = "1 to 65535";
inline constexpr std::string_view RconUsersRange = "1 to 2147483647";

// Why the value of a general key fails its check, in words a user understands ("Listen port
// must be a port number from 1 to 65535, not 'abc'"); empty when it passes or the key has no
// check. `key` as the reader normalises it.
std::string GeneralCheckFailure(std::string_view key, std::string_view value);

// Each value of the file that fails the check its box runs, in the panels' order. A key the
// file does not hold is not checked: nothing of it is saved.
std::vector<std::string> FailedGeneralChecks(const IniDocument& ini);

// Why a class line's token at `position` (0 team, 1 model, 2 to 5 x y z angle, 6 to 11 the
// weapons and their rounds) fails its check; empty when it passes.
std::string ClassFieldFailure(int position, std::string_view token);
// The same for a vehicle line's token (0 model, 1 to 4 x y z angle, 5 and 6 the colours).
std::string VehicleFieldFailure(int position, std::string_view token);
// Every failing token of a whole line, each as above with its field's name; empty when all
// pass.
std::vector<std::string> ClassLineFailures(std::string_view line);
std::vector<std::string> VehicleLineFailures(std::string_view line);

} // namespace brindle
