/*
 * Judges the texts of general settings and of class and vehicle fields, and words the reason when
 * one fails. The single-value checks return a verdict, and the failure functions turn it into a
 * message, where an empty string means a pass. The whole-file and whole-line functions run these
 * over the values present and gather the messages in order. Nothing here changes the document or
 * keeps state, so the functions can be called in any order.
 */
#include "core/edit/generalchecks.h"

#include "core/edit/serverdocument.h"
#include "core/ini/inidocument.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace brindle {

namespace {

// Numeric, and rounding (halves to even) to `low`..`high`.
bool RoundsInto(std::string_view text, std::int64_t low, std::int64_t high) {
    if (!IsNumeric(text))
        return false;
    // An empty result, from a value that does not fit 32 bits, fails as well. As a port, 65535.4
    // rounds to 65535 and passes, while 65535.5 goes to the even 65536 and fails.
    const std::optional<std::int32_t> rounded = RoundToInt32(Val(text));
    return rounded && *rounded >= low && *rounded <= high;
}

std::string Trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// "<what> must be <wanted>, not '<value>'", or "<what> is empty: it must be <wanted>".
std::string MustBe(std::string_view what, std::string_view wanted, std::string_view value) {
    // Trimming serves the message only; the checks judge the text as given. A value of nothing but
    // blanks gets the "is empty" wording instead of a pair of quotes around spaces.
    const std::string v = Trimmed(value);
    if (v.empty())
        return std::string(what) + " is empty: it must be " + std::string(wanted);
    return std::string(what) + " must be " + std::string(wanted) + ", not '" + v + "'";
}

} // namespace

MaxPlayersVerdict CheckMaxPlayers(std::string_view text) {
    MaxPlayersVerdict verdict;
    if (!IsNumeric(text))
        return verdict;
    double value = Val(text);
    // The value is compared without rounding, unlike the ports: 50.4 is refused here, and so is
    // 0.5.
    verdict.valid = value >= 1 && value <= PlayerSlotMarkers;
    // Above the last marker the count keeps its 0, so a number too large turns the whole row red
    // instead of green.
    if (value <= PlayerSlotMarkers) {
        // Marker i is green while the value is greater than i.
        double above = std::ceil(value);
        // Rounding up gives the count of whole i below the value: 12.5 gives 13, markers 0 to 12.
        // A value of 0.5 lights one marker though it is not valid, and a negative one lights none.
        verdict.greenMarkers = above <= 0 ? 0 : static_cast<int>(above);
    }
    return verdict;
}

bool CheckListenPort(std::string_view text) {
    return RoundsInto(text, LowestPort, HighestPort);
}

bool CheckRconPort(std::string_view text) {
    return RoundsInto(text, LowestPort, HighestPort);
}

bool CheckRconValue(std::string_view text) {
    // The upper bound is the type's own maximum, so a number fails only by rounding below 1 or by
    // not fitting 32 bits.
    return RoundsInto(text, 1, INT32_MAX);
}

std::string GeneralCheckFailure(std::string_view key, std::string_view value) {
    const std::string port = "a port number from " + std::string(PortRange);
    if (key == "maxplayers")
        return CheckMaxPlayers(value).valid
                   ? std::string()
                   : MustBe("Maximum players", "a number from " + std::string(MaxPlayersRange),
                            value);
    if (key == "listenport")
        return CheckListenPort(value) ? std::string() : MustBe("Listen port", port, value);
    if (key == "rconport")
        return CheckRconPort(value) ? std::string() : MustBe("Remote console port", port, value);
    if (key == "rconmaxusers")
        return CheckRconValue(value)
                   ? std::string()
                   : MustBe("Remote console users", "a number from " + std::string(RconUsersRange),
                            value);
    // The reader takes what is not a number as team play; the server would not.
    if (key == "teams")
        return IsNumeric(value) ? std::string()
                                : MustBe("Gameplay", "a number (0 or more: teams, -1: FFA)", value);
    // A key without a check counts as passing, so a new key needs its own branch above before its
    // values are judged.
    return {};
}

std::vector<std::string> FailedGeneralChecks(const IniDocument& ini) {
    std::vector<std::string> failed;
    for (std::string_view key : {"maxplayers", "listenport", "teams", "rconport", "rconmaxusers"}) {
        const std::optional<std::string> value = ini.general(key);
        if (!value)
            continue;
        // The key goes in exactly as listed, since the comparisons there are case-sensitive. A key
        // added to this list also needs a branch in GeneralCheckFailure, or it never reports.
        std::string why = GeneralCheckFailure(key, *value);
        if (!why.empty())
            failed.push_back(std::move(why));
    }
    return failed;
}

namespace {

// The fields as the command line names them, capitalised to start a sentence.
constexpr std::array<std::string_view, 12> ClassNames = {"Team",    "Model", "X",       "Y",
                                                         "Z",       "Angle", "Weapon1", "Ammo1",
                                                         "Weapon2", "Ammo2", "Weapon3", "Ammo3"};
constexpr std::array<std::string_view, 7> VehicleNames = {"Model", "X",       "Y",      "Z",
                                                          "Angle", "Colour1", "Colour2"};

template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int position) {
    // No bounds check here: the callers must have refused a negative or too large position first.
    return names[static_cast<std::size_t>(position)];
}

// Tokens past the known fields are the server's business: they are not checked.
template <typename Check>
std::vector<std::string> LineFailures(std::string_view line, std::size_t fields, Check check) {
    std::vector<std::string> failed;
    const std::vector<std::string> tokens = ClassTokens(line);
    // The loop ends at whichever runs out first, so a short line is not reported for the fields it
    // lacks. The index is the field's position, which is why the tokens must stay in line order.
    for (std::size_t i = 0; i < tokens.size() && i < fields; ++i) {
        std::string why = check(static_cast<int>(i), tokens[i]);
        if (!why.empty())
            failed.push_back(std::move(why));
    }
    return failed;
}

} // namespace

std::string ClassFieldFailure(int position, std::string_view token) {
    if (position < 0 || static_cast<std::size_t>(position) >= ClassNames.size())
        return {};
    const std::string_view name = NameAt(ClassNames, position);
    if (position == 0)
        return RoundsInto(token, 0, TeamCount - 1)
                   ? std::string()
                   : MustBe(name, "a team number from 0 to " + std::to_string(TeamCount - 1),
                            token);
    // From 6 on the fields alternate: even positions (6, 8, 10) are weapons and odd ones (7, 9,
    // 11) their rounds. Positions 2 to 5 fall through to the plain number test.
    if (position == 1 || position >= 6) {
        const std::string_view what = position == 1       ? "a model number"
                                      : position % 2 == 0 ? "a weapon number"
                                                          : "a count of rounds";
        // The sign is judged after rounding, so -0.4 becomes 0 and passes while -1 fails.
        return RoundsInto(token, 0, INT32_MAX)
                   ? std::string()
                   : MustBe(name, std::string(what) + ", 0 or more", token);
    }
    return IsNumeric(token) ? std::string() : MustBe(name, "a number", token);
}

std::string VehicleFieldFailure(int position, std::string_view token) {
    if (position < 0 || static_cast<std::size_t>(position) >= VehicleNames.size())
        return {};
    const std::string_view name = NameAt(VehicleNames, position);
    if (position == 0) {
        // The range includes both ends, hence the minus 1: a count of 3 starting at 10 would end
        // at 12.
        const std::int32_t last = FirstVehicleModel + VehicleModelCount - 1;
        return RoundsInto(token, FirstVehicleModel, last)
                   ? std::string()
                   : MustBe(name,
                            "a vehicle model from " + std::to_string(FirstVehicleModel) + " to " +
                                std::to_string(last),
                            token);
    }
    // Colours take the same test as the coordinates; the branch exists for its message, which
    // mentions -1.
    if (position >= 5)
        return IsNumeric(token) ? std::string()
                                : MustBe(name, "a colour number (-1: random)", token);
    return IsNumeric(token) ? std::string() : MustBe(name, "a number", token);
}

std::vector<std::string> ClassLineFailures(std::string_view line) {
    return LineFailures(line, ClassNames.size(), ClassFieldFailure);
}

std::vector<std::string> VehicleLineFailures(std::string_view line) {
    return LineFailures(line, VehicleNames.size(), VehicleFieldFailure);
}

} // namespace brindle
