/*
 * Reads and edits a class's settings, held as one line of space-separated fields, and turns list
 * entries such as "12 - Name" into numbers. SetClassField and ClassLine find the line by team and
 * slot, and ClassToken takes one field from it by position. The model and weapon lookups share
 * EntryNumberText and return an empty optional when nothing matches, since index 0 is a valid
 * result.
 */
#include "catalogue/classedit.h"

#include "config/textutil.h"
#include "map/maptransform.h"

namespace brindle {

bool SetClassField(ServerModel& model, std::int32_t team, std::int32_t cls, std::int32_t position,
                   const std::string& text) {
    if (team < 0 || team >= TeamCount || cls < 0 || cls >= SlotsPerTeam || position < 0)
        return false;
    std::string& line =
        model.ClassSlots[static_cast<std::size_t>(team)][static_cast<std::size_t>(cls)];
    std::vector<std::string> tokens = Split(line, " ");
    // A short line is filled up with "0" so the new field lands at its position: setting position
    // 3 of "0 5" to "7" gives "0 5 0 7 ".
    if (tokens.size() <= static_cast<std::size_t>(position))
        tokens.resize(static_cast<std::size_t>(position) + 1, "0");
    tokens[static_cast<std::size_t>(position)] = text;
    std::string joined;
    for (const std::string& token : tokens) {
        joined += token;
        joined.push_back(' ');
    }
    line = std::move(joined);
    return true;
}

const std::string* ClassLine(const ServerModel& model, std::int32_t team, std::int32_t cls) {
    if (team < 0 || team >= TeamCount || cls < 0 || cls >= SlotsPerTeam)
        return nullptr;
    // Points into the model, not at a copy, so a later SetClassField on this slot shows through
    // it.
    return &model.ClassSlots[static_cast<std::size_t>(team)][static_cast<std::size_t>(cls)];
}

std::optional<std::string> ClassToken(const std::string& line, std::int32_t position) {
    std::vector<std::string> tokens = Split(line, " ");
    if (position < 0 || static_cast<std::size_t>(position) >= tokens.size())
        return std::nullopt;
    return tokens[static_cast<std::size_t>(position)];
}

std::string EntryNumberText(std::string_view entry, bool lower) {
    std::string cleaned = RemoveAll(entry, " ");
    if (lower)
        cleaned = ToLowerAscii(cleaned);
    // Without a dash, find gives npos and substr keeps the whole text.
    return cleaned.substr(0, cleaned.find('-'));
}

std::optional<std::size_t> FindModelEntry(const std::vector<std::string>& entries,
                                          std::int32_t number) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (RoundToInt32Or0(Val(EntryNumberText(entries[i], true))) == number)
            return i;
    return std::nullopt;
}

std::optional<std::int32_t> ModelEntryNumber(std::string_view entry) {
    std::string text = EntryNumberText(entry, true);
    // Tested before Val, so an entry without a number gives no result instead of a number.
    if (!IsNumeric(text))
        return std::nullopt;
    return RoundToInt32(Val(text));
}

std::optional<std::size_t> FindWeaponEntry(const std::vector<std::string>& entries, double number) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (Val(EntryNumberText(entries[i], false)) == number)
            return i;
    return std::nullopt;
}

std::string WeaponSummary(const std::array<std::string, 3>& weaponTexts,
                          const std::array<std::string, 3>& roundsTexts) {
    std::string summary = "Weapon Entry:";
    for (std::size_t slot = 0; slot < 3; ++slot) {
        summary += " " + std::to_string(IdFromListEntry(weaponTexts[slot]));
        summary += " " + roundsTexts[slot];
    }
    return summary;
}

Pixel SpawnMarkerPosition(const std::string& xText, const std::string& yText) {
    Pixel pixel;
    // One non-numeric text is enough to return the default Pixel, with no conversion done.
    if (!IsNumeric(xText) || !IsNumeric(yText))
        return pixel;
    CoordToPixel(static_cast<float>(Val(xText)), static_cast<float>(Val(yText)), true, pixel.x,
                 pixel.y);
    return pixel;
}

} // namespace brindle
