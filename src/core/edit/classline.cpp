/*
 * Reads class lines and catalogue entries and turns them into the numbers, marker positions and
 * texts an editor shows. Entry lookups all go through EntryNumberText, and ViewSpawnMarker builds
 * on SpawnMarkerPosition to tell a marker on the map from one that needs a pointer at the edge.
 * ClassLineText joins the two sources of a class line, the document and the model's slots. The
 * functions keep no state and change none of their arguments; an index or text they cannot use
 * gives a null, empty or default result.
 */
#include "core/edit/classline.h"

#include "core/edit/serverdocument.h"
#include "core/ini/inidocument.h"
#include "core/text/textutil.h"
#include "core/world/maptransform.h"

#include <algorithm>
#include <cmath>

namespace brindle {

// The pointer leads into the model's own slot, so it must not outlive the model. Callers have to
// test for null, which is the answer to a team or class out of range.
const std::string* ClassLine(const ServerModel& model, std::int32_t team, std::int32_t cls) {
    if (team < 0 || team >= TeamCount || cls < 0 || cls >= SlotsPerTeam)
        return nullptr;
    return &model.ClassSlots[static_cast<std::size_t>(team)][static_cast<std::size_t>(cls)];
}

// Positions count from 0. The token is returned as a copy because the split list ends with this
// call.
std::optional<std::string> ClassToken(const std::string& line, std::int32_t position) {
    std::vector<std::string> tokens = Split(line, " ");
    if (position < 0 || static_cast<std::size_t>(position) >= tokens.size())
        return std::nullopt;
    return tokens[static_cast<std::size_t>(position)];
}

// Blanks go first, so "12 - Name" becomes "12-Name" and then "12". An entry without a dash is
// returned whole, and one that starts with a dash gives an empty text.
std::string EntryNumberText(std::string_view entry, bool lower) {
    std::string cleaned = RemoveAll(entry, " ");
    if (lower)
        cleaned = ToLowerAscii(cleaned);
    return cleaned.substr(0, cleaned.find('-'));
}

// The result is an index into the list, not a model number. Where a number occurs twice, the first
// entry is found.
std::optional<std::size_t> FindModelEntry(const std::vector<std::string>& entries,
                                          std::int32_t number) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (RoundToInt32Or0(Val(EntryNumberText(entries[i], true))) == number)
            return i;
    return std::nullopt;
}

std::optional<std::int32_t> ModelEntryNumber(std::string_view entry) {
    std::string text = EntryNumberText(entry, true);
    // Nothing is returned for text that is not numeric, rather than 0, so a heading cannot be
    // mistaken for model 0.
    if (!IsNumeric(text))
        return std::nullopt;
    return RoundToInt32(Val(text));
}

// Compares as doubles without rounding, unlike FindModelEntry, so 24.5 does not match an entry
// numbered 24.
std::optional<std::size_t> FindWeaponEntry(const std::vector<std::string>& entries, double number) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (Val(EntryNumberText(entries[i], false)) == number)
            return i;
    return std::nullopt;
}

std::string WeaponSummary(const std::array<std::string, 3>& weaponTexts,
                          const std::array<std::string, 3>& roundsTexts) {
    std::array<std::int32_t, 3> numbers{};
    for (std::size_t slot = 0; slot < 3; ++slot)
        numbers[slot] = IdFromListEntry(weaponTexts[slot]);
    return WeaponSummary(numbers, roundsTexts);
}

// Writes number and rounds in pairs, slot by slot: numbers 24, 0, 0 with rounds "50", "0", "0"
// give "Weapon Entry: 24 50 0 0 0 0". The rounds go in as typed, unchecked, so an empty one leaves
// just its blank.
std::string WeaponSummary(const std::array<std::int32_t, 3>& weaponNumbers,
                          const std::array<std::string, 3>& roundsTexts) {
    std::string summary = "Weapon Entry:";
    for (std::size_t slot = 0; slot < 3; ++slot) {
        summary += " " + std::to_string(weaponNumbers[slot]);
        summary += " " + roundsTexts[slot];
    }
    return summary;
}

// One bad coordinate leaves both outputs at their defaults, since neither is computed until both
// texts are numeric.
Pixel SpawnMarkerPosition(const std::string& xText, const std::string& yText, const MapView& view) {
    Pixel pixel;
    if (!IsNumeric(xText) || !IsNumeric(yText))
        return pixel;
    // Each output on its own: one beyond 32 bits keeps what it held.
    if (const auto column = view.column(static_cast<float>(Val(xText))))
        pixel.x = *column;
    if (const auto row = view.row(static_cast<float>(Val(yText))))
        pixel.y = *row;
    return pixel;
}

// An empty result means the coordinate is fine; otherwise the text is the message to show.
std::string SpawnCoordProblem(const std::string& text) {
    if (IsNumeric(text))
        return {};
    if (RemoveAll(RemoveAll(text, " "), "\t").empty())
        return "Empty: not a number";
    std::string pointed = text;
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    // The hint appears only when swapping commas for points really yields a number, so "12,5"
    // suggests 12.5 while "a,b" gets the plain message.
    if (pointed != text && IsNumeric(pointed))
        return "'" + text + "' is not a number: decimals take a point, as in " + pointed;
    return "'" + text + "' is not a number";
}

namespace {

// The marker's left or top as a real number, bounded so that directions stay finite.
double Bounded(double value) {
    constexpr double far = 1e9;
    // Infinities take the limit on their own side. NaN compares false with 0 and so ends at the
    // positive limit.
    return std::isfinite(value) ? std::clamp(value, -far, far) : (value < 0 ? -far : far);
}

} // namespace

// When either text is not numeric, the view keeps its default kind and edge values.
SpawnMarkerView ViewSpawnMarker(const std::string& xText, const std::string& yText, int shownWidth,
                                int shownHeight, const MapView& map) {
    SpawnMarkerView view;
    view.marker = SpawnMarkerPosition(xText, yText, map);
    if (!IsNumeric(xText) || !IsNumeric(yText))
        return view;
    // A pixel too far for 32 bits leaves the marker where SpawnMarkerPosition puts it, but
    // the pointer still shows the true direction.
    const float x = static_cast<float>(Val(xText)), y = static_cast<float>(Val(yText));
    const std::optional<std::int32_t> column = map.column(x);
    const std::optional<std::int32_t> row = map.row(y);
    // The whole pixel is preferred so that the pointer agrees with the drawn marker; the bounded
    // real position stands in only where the pixel does not fit 32 bits.
    const double left = column ? *column : Bounded(map.columnAt(x));
    const double top = row ? *row : Bounded(map.rowAt(y));
    const double midX = left + SpawnMarkerWidth / 2.0, midY = top + SpawnMarkerHeight / 2.0;
    const double w = std::max(shownWidth, 0), h = std::max(shownHeight, 0);
    // The marker's centre decides, not its corner: no pointer means it counts as on the map, even
    // if part of the marker is cut off.
    const std::optional<EdgePointer> pointer = PointerToward(midX, midY, w, h);
    if (!pointer) {
        view.kind = SpawnMarkerView::Kind::OnMap;
        return view;
    }
    view.kind = SpawnMarkerView::Kind::OffMap;
    view.edgeX = pointer->edgeX;
    view.edgeY = pointer->edgeY;
    view.towardX = pointer->towardX;
    view.towardY = pointer->towardY;
    return view;
}

// The text names the class before the team, the reverse of the parameter order.
std::string ClassCaption(std::int32_t team, std::int32_t cls) {
    return "Class #" + FormatZeroHash(cls) + ", Team " + FormatZeroHash(team);
}

std::string ClassStepName(std::string_view what, std::int32_t team, std::int32_t cls) {
    return std::string(what) + " of " + ClassCaption(team, cls);
}

std::optional<std::size_t> ClassSourceOf(const ServerModel& model, std::int32_t team,
                                         std::int32_t cls) {
    if (team < 0 || team >= TeamCount || cls < 0 || cls >= SlotsPerTeam)
        return std::nullopt;
    const std::int32_t source =
        model.ClassSource[static_cast<std::size_t>(team)][static_cast<std::size_t>(cls)];
    // A negative source marks a slot with no class line in the document behind it.
    if (source < 0)
        return std::nullopt;
    return static_cast<std::size_t>(source);
}

std::string ClassLineText(const ServerModel& model, const IniDocument* document, std::int32_t team,
                          std::int32_t cls) {
    std::optional<std::string> line;
    if (document)
        if (const std::optional<std::size_t> source = ClassSourceOf(model, team, cls))
            line = document->classLine(*source);
    // The slot is the fallback when there is no document, the slot has no source, or the document
    // yields no line for it. Both kinds of line are then split and rejoined the same way.
    if (!line) {
        const std::string* slot = ClassLine(model, team, cls);
        if (!slot)
            return {};
        line = *slot;
    }
    return "class = " + JoinTokens(ClassTokens(*line));
}

std::string ClassPanelKey(int panel, std::int32_t team, std::int32_t cls) {
    const char* tag = panel == 2 ? "stat_modelid" : panel == 3 ? "stat_position" : "stat_weapon";
    // The tag choice above lets any other panel fall through to "stat_weapon", so this range test
    // is what turns such panels away. Panel 3 with class 5 gives "stat_position5" followed by the
    // team's letter.
    if (panel < 2 || panel > 4 || team < 0 || cls < 0)
        return {};
    return tag + std::to_string(cls) + IndexToLetter(team);
}

} // namespace brindle
