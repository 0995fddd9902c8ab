/*
 * Judges four numeric settings as text and words the reason when one fails. Failure first runs the
 * key's own check function, and only after a refusal looks for the cause. FailedGeneralChecks
 * applies it to the values the document holds and collects the messages.
 */
#include "tree/generalchecks.h"

#include "config/inidocument.h"
#include "config/textutil.h"

#include <cmath>

namespace brindle {

MaxPlayersVerdict CheckMaxPlayers(std::string_view text) {
    MaxPlayersVerdict verdict;
    if (!IsNumeric(text))
        return verdict;
    double value = Val(text);
    verdict.valid = value >= 1 && value <= PlayerSlotMarkers;
    // A fraction rounds up: 2.5 gives 3, so markers 0, 1 and 2 are green. Above 50 the count stays
    // 0 and all markers are red.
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
    // No result means the number does not fit 32 bits, so that is tested before the value is read.
    // 0.4 rounds to 0 and is refused.
    auto rounded = RoundToInt32(Val(text));
    return rounded && *rounded >= 1;
}

namespace {

std::string Trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Why a value its check refuses is refused; empty when it passes.
std::string Failure(std::string_view key, std::string_view value) {
    // The trimmed copy serves only the messages; the checks judge the value as the file holds it.
    const std::string v = Trimmed(value);
    const std::string quoted = "'" + v + "'";
    if (key == "maxplayers") {
        if (CheckMaxPlayers(value).valid)
            return {};
        if (v.empty())
            return "Maximum players is empty";
        if (!IsNumeric(value))
            return "Maximum players " + quoted + " is not a number";
        // A number refused here is either below 1 or above the limit. The 50 is written out and
        // must follow PlayerSlotMarkers.
        return "Maximum players " + v + (Val(value) < 1 ? " is less than 1" : " is more than 50");
    }
    if (key == "listenport") {
        if (CheckListenPort(value))
            return {};
        return v.empty() ? "Listen port is empty"
                         : "Listen port " + quoted + " is not a port number";
    }
    const std::string what = key == "rconport" ? "Remote console port" : "Remote console users";
    if (CheckRconValue(value))
        return {};
    if (v.empty())
        return what + " is empty";
    if (!IsNumeric(value))
        return what + " " + quoted +
               (key == "rconport" ? " is not a port number" : " is not a number");
    if (!RoundToInt32(Val(value)))
        return what + " " + v + " is out of range";
    return what + " " + v + " is less than 1";
}

} // namespace

std::vector<std::string> FailedGeneralChecks(const IniDocument& ini) {
    std::vector<std::string> failed;
    for (std::string_view key : {"maxplayers", "listenport", "rconport", "rconmaxusers"}) {
        const std::optional<std::string> value = ini.general(key);
        if (!value)
            continue;
        std::string why = Failure(key, *value);
        if (!why.empty())
            failed.push_back(std::move(why));
    }
    return failed;
}

} // namespace brindle
