/*
 * Turns class and vehicle lines into markers, then names them, filters them by layer and finds the
 * one under the mouse. A marker's line is the index of its source line, not its place in the list,
 * since lines without a usable position are skipped. MarkerAt returns an index into the list it
 * was given, so the result goes stale once CollectMarkers builds a new one.
 */
#include "core/map/mapmarkers.h"

#include "core/edit/classline.h"
#include "core/edit/serverdocument.h"
#include "core/ini/inidocument.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

#include <algorithm>
#include <cmath>

namespace brindle {

namespace {

// Gives null for a position outside the line, so a short line needs no length check at the
// callers. The pointer goes into the vector and lasts only as long as it does.
const std::string* Token(const std::vector<std::string>& tokens, std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= tokens.size())
        return nullptr;
    return &tokens[static_cast<std::size_t>(position)];
}

// Both x and y numbers: a place on the map.
bool Place(const std::vector<std::string>& tokens, std::int32_t xAt, std::int32_t yAt,
           MapMarker& marker) {
    const std::string* x = Token(tokens, xAt);
    const std::string* y = Token(tokens, yAt);
    if (!x || !y || !IsNumeric(*x) || !IsNumeric(*y))
        return false;
    marker.x = static_cast<float>(Val(*x));
    marker.y = static_cast<float>(Val(*y));
    // A numeric token can still be beyond the range of a float. By now x and y are written, so on
    // false the caller must drop the marker.
    return std::isfinite(marker.x) && std::isfinite(marker.y);
}

// A missing or non-numeric token counts as 0, so a bad model number does not cost the line its
// marker.
std::int32_t Number(const std::string* token) {
    return token && IsNumeric(*token) ? RoundToInt32Or0(Val(*token)) : 0;
}

} // namespace

std::vector<MapMarker> CollectMarkers(const ServerModel& model, const IniDocument* ini) {
    std::vector<MapMarker> markers;
    const ClassFieldPositions& f = ClassField;
    // The cap keeps every spawn's team a valid index into the teams array of MarkerLayers.
    const int lastTeam = std::min(LastTeamIndex(model.General), MarkerTeams - 1);
    for (int t = 0; t <= lastTeam; ++t)
        for (int c = 0; c < SlotsPerTeam; ++c) {
            const std::optional<std::size_t> source = ClassSourceOf(model, t, c);
            if (!source)
                continue;
            const std::size_t index = *source;
            std::optional<std::string> line;
            // The document's line wins over the slot text of the model; the latter serves when
            // there is no document or it has no class line at this index.
            if (ini && index < ini->classCount())
                line = ini->classLine(index);
            const std::vector<std::string> tokens = ClassTokens(
                line ? *line
                     : model.ClassSlots[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)]);
            MapMarker marker;
            if (!Place(tokens, f.PosX, f.PosY, marker))
                continue;
            marker.kind = MapMarker::Kind::Spawn;
            marker.team = t;
            marker.cls = c;
            marker.line = index;
            marker.model = Number(Token(tokens, f.ModelId));
            marker.key = ClassPanelKey(3, t, c);
            markers.push_back(std::move(marker));
        }
    // Count and text come from the same source, so i fits whichever one is read below.
    const std::size_t vehicles = ini ? ini->vehicleCount() : model.Vehicles.size();
    for (std::size_t i = 0; i < vehicles; ++i) {
        const std::vector<std::string> tokens =
            VehicleTokens(ini ? ini->vehicleLine(i).value_or("") : model.Vehicles[i]);
        MapMarker marker;
        if (!Place(tokens, 1, 2, marker))
            continue;
        marker.kind = MapMarker::Kind::Vehicle;
        marker.line = i;
        marker.model = Number(Token(tokens, 0));
        const std::string* angle = Token(tokens, 4);
        marker.angle = angle && IsNumeric(*angle) ? static_cast<float>(Val(*angle)) : 0.0f;
        // Unlike a bad position, a missing, non-numeric or infinite angle keeps the marker and
        // becomes 0.
        if (!std::isfinite(marker.angle))
            marker.angle = 0;
        marker.key = "vehicle" + FormatZeroHash(static_cast<std::int64_t>(i) + 1);
        markers.push_back(std::move(marker));
    }
    return markers;
}

std::string MarkerName(const MapMarker& marker) {
    if (marker.kind == MapMarker::Kind::Vehicle)
        return "Vehicle " + std::to_string(marker.line + 1);
    return ClassCaption(marker.team, marker.cls);
}

std::string MarkerDetail(const MapMarker& marker) {
    if (marker.kind == MapMarker::Kind::Spawn)
        return "model " + std::to_string(marker.model);
    // A model without a known name falls back to its number.
    const std::string name = VehicleModelName(marker.model);
    return name.empty() ? "model " + std::to_string(marker.model) : name;
}

bool MarkerLayers::shows(const MapMarker& marker) const {
    if (marker.kind == MapMarker::Kind::Vehicle)
        return vehicles;
    // The range test must come before the array access, as a marker can be built with any team
    // number.
    return spawns && marker.team >= 0 && marker.team < MarkerTeams &&
           teams[static_cast<std::size_t>(marker.team)];
}

std::optional<std::size_t> MarkerAt(const std::vector<MapMarker>& markers, const MapView& view,
                                    const MarkerLayers& layers, double x, double y) {
    // Runs from the last marker down to index 0; an empty list ends at once. A hidden marker is
    // passed over, so it does not cover a shown one beneath it.
    for (std::size_t i = markers.size(); i-- > 0;) {
        const MapMarker& m = markers[i];
        if (!layers.shows(m))
            continue;
        const double reach =
            m.kind == MapMarker::Kind::Spawn ? SpawnMarkerReach : VehicleMarkerReach;
        const double dx = view.columnAt(m.x) - x, dy = view.rowAt(m.y) - y;
        // Comparing squares saves the root, and the rim counts: a spawn 3 pixels across and 4 down
        // gives 25 against 5 * 5, a hit.
        if (dx * dx + dy * dy <= reach * reach)
            return i;
    }
    return std::nullopt;
}

} // namespace brindle
