#pragma once

// What the world map shows besides the boundary box: a marker for every class's spawn point
// and for every vehicle, which of them the user has switched on, and which one lies under
// the mouse. Positions come from the lines as the file now holds them.

#include "core/ini/servermodel.h"
#include "core/world/maptransform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brindle {

struct ServerModel;
class IniDocument;

struct MapMarker {
    enum class Kind { Spawn, Vehicle };
    Kind kind = Kind::Spawn;
    std::int32_t team = 0; // a spawn's team index and class slot, as the tree holds them
    std::int32_t cls = 0;
    std::size_t line = 0; // the class line (spawn) or vehicle line (vehicle), from 0
    float x = 0, y = 0;
    float angle = 0; // a vehicle's facing in degrees, counter-clockwise from north
    std::int32_t model = 0;
    std::string key; // its node in the tree: a class's spawn location item, a vehicle
};

// Every class slot the tree shows (team by team, slot by slot), then every vehicle in file
// order (the file's lines when there is a file, else the read's); a line whose x or y is not a
// number has no marker. Drawn in this order, so a later marker lies on top of an earlier one.
std::vector<MapMarker> CollectMarkers(const ServerModel& model, const IniDocument* ini);

// "Class #03, Team 01" and "model 87"; "Vehicle 12" and "landstal".
std::string MarkerName(const MapMarker& marker);
std::string MarkerDetail(const MapMarker& marker);

inline constexpr int MarkerTeams = TeamCount;

struct MarkerLayers {
    bool spawns = true;
    bool vehicles = true;
    std::array<bool, MarkerTeams> teams = AllTeams();
    bool shows(const MapMarker& marker) const;

  private:
    static constexpr std::array<bool, MarkerTeams> AllTeams() {
        std::array<bool, MarkerTeams> all{};
        all.fill(true);
        return all;
    }
};

// How far from its point a marker takes the mouse, in view pixels.
inline constexpr double SpawnMarkerReach = 5;
inline constexpr double VehicleMarkerReach = 6;

// The topmost shown marker within reach of the view pixel (x, y).
std::optional<std::size_t> MarkerAt(const std::vector<MapMarker>& markers, const MapView& view,
                                    const MarkerLayers& layers, double x, double y);

} // namespace brindle
