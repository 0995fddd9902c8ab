#pragma once

// Fixed nodes, node adders and the key scheme of the configuration tree.

#include "core/ini/configtree.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// Picture indexes of the image list whose meaning the program relies on.
namespace Picture {
inline constexpr int RedDot = 1;
inline constexpr int Gear = 2;
inline constexpr int People = 3;
inline constexpr int FirstClassFigure = 4; // + team index
inline constexpr int FirstTeamGroup = 20;  // + team number
inline constexpr int Pedestrian = 36;
inline constexpr int Xyz = 37;
inline constexpr int Mine = 38;
inline constexpr int Aeroplane = 39;
inline constexpr int Globe = 40;
inline constexpr int Count = 40;
} // namespace Picture

inline constexpr int FixedNodeCount = 7;

void AddFixedNodes(ConfigTree& tree);

// Failures (an existing key) are ignored, as for vehicles.
void AddTeamNode(ConfigTree& tree, const std::string& text, std::int16_t teamNumber);

using LogFn = std::function<void(const std::string&)>;

// Adds the class node and its three items. Returns how adding the class node went; the
// items are only added under a class node that was added.
AddResult AddClassNode(ConfigTree& tree, const LogFn& debugLog, const std::string& text,
                       std::int16_t teamIndex, const std::string& suffix);
AddResult AddClassStatNodes(ConfigTree& tree, const std::string& classKey,
                            const std::string& suffix);

// The vehicle models a vehicle line can name: ids 130 to 236.
inline constexpr std::int32_t FirstVehicleModel = 130;
inline constexpr std::int32_t VehicleModelCount = 107;
// The model's name as its tree node shows it; empty for an id that is no vehicle model.
std::string VehicleModelName(std::int32_t modelId);
struct VehicleModel {
    std::int32_t id = 0;
    std::string name;
};
// Every vehicle model in id order: the catalogue the vehicle panel chooses from.
std::vector<VehicleModel> VehicleModels();
void AddVehicleNode(ConfigTree& tree, std::int32_t vehicleCount, std::int32_t modelId);

struct NodeKeyInfo {
    std::int16_t Kind = 0; // 0 plain, 1 class or class item, 2 vehicle
    std::string Tag;
};
NodeKeyInfo ClassifyNodeKey(std::string_view key);

struct ClassRef {
    std::int32_t team = 0;
    std::int32_t cls = 0;
};
// Decodes "12f" to class 12 of team index 5; empty for anything outside the table.
std::optional<ClassRef> DecodeClassSuffix(std::string_view suffix);

} // namespace brindle
