#pragma once

// Editing one class line: the one setter every panel writes through, and the rules the
// model picker, the weapon slots and the spawn picker use to read and match numbers.

#include "core/ini/servermodel.h"
#include "core/world/maptransform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

class IniDocument;

// The class line of a team and class; null outside the table.
const std::string* ClassLine(const ServerModel& model, std::int32_t team, std::int32_t cls);

// The token at a position of a class line; empty when the line is shorter.
std::optional<std::string> ClassToken(const std::string& line, std::int32_t position);

// The part of an entry before its first "-" (the whole entry when it has none), blanks
// removed; lower-cased when `lower`.
std::string EntryNumberText(std::string_view entry, bool lower);

// The index of the first model entry whose number, rounded half to even, equals `number`.
std::optional<std::size_t> FindModelEntry(const std::vector<std::string>& entries,
                                          std::int32_t number);
// The number a model entry stands for when clicked; empty when its number part is not a
// number.
std::optional<std::int32_t> ModelEntryNumber(std::string_view entry);

// The index of the first weapon entry whose number, read as a double, equals `number`.
std::optional<std::size_t> FindWeaponEntry(const std::vector<std::string>& entries, double number);

// "Weapon Entry: " and, for each slot, the weapon number and the rounds text.
std::string WeaponSummary(const std::array<std::string, 3>& weaponTexts,
                          const std::array<std::string, 3>& roundsTexts);
// The same from the slots' weapon numbers: a slot whose number is in no entry still shows it.
std::string WeaponSummary(const std::array<std::int32_t, 3>& weaponNumbers,
                          const std::array<std::string, 3>& roundsTexts);

// The spawn marker's top-left pixel on the 400-pixel map for the texts of the x and y boxes;
// (0, 0) when either is not a number.
struct Pixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
// On a zoomed view of that map, `view` places it.
Pixel SpawnMarkerPosition(const std::string& xText, const std::string& yText,
                          const MapView& view = MapView(MapRegion::SmallPicture));
// The model's pin stands just above the marker.
inline Pixel SpawnPinPosition(Pixel marker) {
    return {marker.x - 5, marker.y - 42};
}
inline constexpr int SpawnMarkerWidth = 9;
inline constexpr int SpawnMarkerHeight = 5;

// Why a coordinate box's text places no marker; empty when it is a number.
std::string SpawnCoordProblem(const std::string& text);

// How the spawn point shows on the part of the map on screen (`shownWidth` x `shownHeight`
// pixels from the map's top-left): a marker there, a pointer on the edge towards it, or
// nothing when x or y is not a number.
struct SpawnMarkerView {
    enum class Kind { NotANumber, OnMap, OffMap };
    Kind kind = Kind::NotANumber;
    Pixel marker; // as SpawnMarkerPosition places it
    // Off the map: the point of the edge nearest the marker's middle, and the unit direction
    // from there towards it.
    double edgeX = 0;
    double edgeY = 0;
    double towardX = 0;
    double towardY = 0;
};
SpawnMarkerView ViewSpawnMarker(const std::string& xText, const std::string& yText, int shownWidth,
                                int shownHeight,
                                const MapView& view = MapView(MapRegion::SmallPicture));

// --- Edits that reach the file

// A class as the tree shows its numbers: "Class #03, Team 01".
std::string ClassCaption(std::int32_t team, std::int32_t cls);
// The name of a user's change of a class: "Weapon 2 of Class #03, Team 01".
std::string ClassStepName(std::string_view what, std::int32_t team, std::int32_t cls);

// The class line of the file a slot holds; empty for a slot outside the table or with no line
// of its own.
std::optional<std::size_t> ClassSourceOf(const ServerModel& model, std::int32_t team,
                                         std::int32_t cls);

// A slot's class line as it now stands, as an INI line ("class = " and the tokens joined by
// single blanks): the file's line when the slot has one, else the slot's own.
std::string ClassLineText(const ServerModel& model, const IniDocument* document, std::int32_t team,
                          std::int32_t cls);

// The tree key that shows a class panel (2 model, 3 spawn position, 4 weapons) of a class;
// empty for any other panel.
std::string ClassPanelKey(int panel, std::int32_t team, std::int32_t cls);

} // namespace brindle
