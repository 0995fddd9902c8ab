#include "tree/generalchecks.h"

#include "config/textutil.h"

#include <cmath>

namespace brindle {

MaxPlayersVerdict CheckMaxPlayers(std::string_view text) {
    MaxPlayersVerdict verdict;
    if (!IsNumeric(text))
        return verdict;
    double value = Val(text);
    verdict.valid = value >= 1 && value <= PlayerSlotMarkers;
    if (value <= PlayerSlotMarkers) {
        // Marker i is green while the value is greater than i.
        double above = std::ceil(value);
        verdict.greenMarkers = above <= 0 ? 0 : static_cast<int>(above);
    }
    return verdict;
}

bool CheckListenPort(std::string_view text) {
    return IsNumeric(text);
}

bool CheckRconValue(std::string_view text) {
    if (!IsNumeric(text))
        return false;
    auto rounded = RoundToInt32(Val(text));
    return rounded && *rounded >= 1;
}

} // namespace brindle
