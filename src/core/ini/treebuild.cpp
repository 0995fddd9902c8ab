/*
 * Builds the nodes of the configuration tree and reads their keys back. AddFixedNodes comes first,
 * on an empty tree; teams then hang under "teams", classes under their team, three items under
 * each class, and vehicles under "cars". The link between the two directions is the key: a prefix
 * for the kind of node and a suffix for the class or vehicle. ClassifyNodeKey finds the kind from
 * the prefix, and DecodeClassSuffix turns a class suffix into table indexes.
 */
#include "core/ini/treebuild.h"

#include "core/text/textutil.h"

#include <array>
#include <charconv>

namespace brindle {

// Needs an empty tree: the pictures go to positions 1 to 7, which are these nodes only when none
// was added before them.
void AddFixedNodes(ConfigTree& tree) {
    struct Fixed {
        const char* key;
        const char* parent;
        const char* text;
        int image;
    };
    // Each parent stands above its children, so it is there when they are added. The row order is
    // also the position order the picture loop relies on, and a new row needs FixedNodeCount
    // raised with it.
    static constexpr std::array<Fixed, FixedNodeCount> fixed = {{
        {"main", "", "Vanilla.ini", Picture::RedDot},
        {"general", "main", "General Config", Picture::Gear},
        {"general2", "general", "Other options", Picture::Gear},
        {"worldbounds", "main", "World Boundaries", Picture::Globe},
        {"teams", "main", "Teams", Picture::People},
        {"cars", "main", "Vehicles", 0},
        // Every line no panel shows; a setting of the server like the general ones.
        {"otherlines", "main", "Other lines", Picture::Gear},
    }};
    for (const Fixed& f : fixed)
        tree.addNode(f.parent, f.key, f.text);
    for (int position = 1; position <= FixedNodeCount; ++position)
        tree.setImage(position, fixed[static_cast<std::size_t>(position - 1)].image);
}

namespace {
// Keeps a computed picture inside the list: team number 21 would give 41, past the last picture,
// and gets 0 instead.
int PictureOrNone(int index) {
    return index >= 1 && index <= Picture::Count ? index : 0;
}
} // namespace

void AddTeamNode(ConfigTree& tree, const std::string& text, std::int16_t teamNumber) {
    // Return before setting a picture: with nothing added, tree.count() is still the position of
    // an older node, whose picture would be replaced.
    if (tree.addNode("teams", "team" + std::to_string(teamNumber), text) != AddResult::Added)
        return;
    tree.setImage(tree.count(), PictureOrNone(teamNumber + Picture::FirstTeamGroup));
}

// The parent is found by key, so AddTeamNode must have run with the same number as teamIndex. A
// failure of one of the items is returned as well, and the class node then stays in the tree.
AddResult AddClassNode(ConfigTree& tree, const LogFn& debugLog, const std::string& text,
                       std::int16_t teamIndex, const std::string& suffix) {
    debugLog("Adding class" + suffix + " to team" + std::to_string(teamIndex));
    std::string classKey = "class" + suffix;
    AddResult result = tree.addNode("team" + std::to_string(teamIndex), classKey, text);
    if (result != AddResult::Added)
        return result;
    // The node just added is the last, so its position is the count. Team index 5 gets picture 9.
    tree.setImage(tree.count(), PictureOrNone(teamIndex + Picture::FirstClassFigure));
    return AddClassStatNodes(tree, classKey, suffix);
}

// Suffix "3b" gives the keys "stat_modelid3b", "stat_position3b" and "stat_weapon3b". The first
// failure ends the loop and leaves the items added before it.
AddResult AddClassStatNodes(ConfigTree& tree, const std::string& classKey,
                            const std::string& suffix) {
    struct Item {
        const char* prefix;
        const char* text;
        int image;
    };
    static constexpr std::array<Item, 3> items = {{
        {"stat_modelid", "Model ID", Picture::Pedestrian},
        {"stat_position", "Spawn location", Picture::Xyz},
        {"stat_weapon", "Weapons", Picture::Mine},
    }};
    for (const Item& item : items) {
        AddResult result = tree.addNode(classKey, item.prefix + suffix, item.text);
        if (result != AddResult::Added)
            return result;
        tree.setImage(tree.count(), item.image);
    }
    return AddResult::Added;
}

// The names stand in id order without gaps, as the id less 130 is the index: 162 gives index 32,
// "rhino tank". Inserting or dropping a name would shift all those after it.
std::string VehicleModelName(std::int32_t modelId) {
    static constexpr std::array<const char*, VehicleModelCount> names = {
        "landstal",    "idaho",      "stinger",         "linerunner", "peren",
        "sentinel",    "rio",        "firetruck",       "trash",      "stretch limo",
        "manana",      "infernus",   "voodoo",          "pony",       "mule",
        "cheetah",     "ambulance",  "fbicar",          "moonbeam",   "esperanto",
        "taxi",        "washington", "bobcat",          "mrwhoopee",  "bfinjection",
        "hunter",      "police",     "enforcer",        "securicar",  "banshee",
        "predator",    "bus",        "rhino tank",      "barracks",   "cuban",
        "chopper",     "angel",      "coach",           "cabbie",     "stallion",
        "rumpo",       "rc bandit",  "romero",          "packer",     "sentxs",
        "admiral",     "squalo",     "seasparrow",      "pizzaboy",   "gangburrito",
        "airtrain",    "dead dodo",  "speeder",         "reefer",     "tropic",
        "flatbed",     "yankee",     "caddy",           "zebra",      "topfun",
        "skimmer",     "pcj-600",    "faggio",          "freeway",    "rcbaron",
        "rcraider",    "glendale",   "oceanic",         "sanchez",    "sparrow",
        "patriot",     "lovefist",   "coastg",          "dinghy",     "hermes",
        "sabre",       "sabreturbo", "phoenix",         "walton",     "regina",
        "comet",       "deluxo",     "burrito",         "spand",      "marquis",
        "baggage",     "kaufman",    "maverick",        "vcnmav",     "rancher",
        "fbirancher",  "virgo",      "greenwood",       "jetmax",     "hotring",
        "sandking",    "blistac",    "police maverick", "boxville",   "benson",
        "mesa",        "rcgoblin",   "hotring 1",       "hotring 2",  "bloodring 1",
        "bloodring 2", "vicechee"};
    // Checked before the subtraction is cast, as an id below 130 would become a huge unsigned
    // index.
    if (modelId < FirstVehicleModel || modelId >= FirstVehicleModel + VehicleModelCount)
        return {};
    return names[static_cast<std::size_t>(modelId - FirstVehicleModel)];
}

std::vector<VehicleModel> VehicleModels() {
    std::vector<VehicleModel> models;
    models.reserve(VehicleModelCount);
    for (std::int32_t id = FirstVehicleModel; id < FirstVehicleModel + VehicleModelCount; ++id)
        models.push_back({id, VehicleModelName(id)});
    return models;
}

// An id that is no vehicle model still gets its node, with an empty text.
void AddVehicleNode(ConfigTree& tree, std::int32_t vehicleCount, std::int32_t modelId) {
    if (tree.addNode("cars", "vehicle" + FormatZeroHash(vehicleCount), VehicleModelName(modelId)) !=
        AddResult::Added)
        return;
    tree.setImage(tree.count(), Picture::Aeroplane);
}

// The first match wins. Keys with a suffix are found by the part they contain, and the tag comes
// back without the suffix: "stat_weapon3b" gives kind 1 and "stat_weapon". Keys such as "main",
// "teams" or "team5" match nothing and get kind 0 with an empty tag.
NodeKeyInfo ClassifyNodeKey(std::string_view key) {
    auto contains = [&](std::string_view what) { return key.find(what) != std::string_view::npos; };
    if (key == "general")
        return {0, "general"};
    if (key == "general2")
        return {0, "general2"};
    if (key == "otherlines")
        return {0, "otherlines"};
    if (contains("vehicle"))
        return {2, "vehicle"};
    if (contains("weapon"))
        return {1, "stat_weapon"};
    if (contains("position"))
        return {1, "stat_position"};
    if (contains("modelid"))
        return {1, "stat_modelid"};
    if (contains("worldbounds"))
        return {0, "worldbounds"};
    if (contains("class"))
        return {1, "class"};
    return {0, ""};
}

std::optional<ClassRef> DecodeClassSuffix(std::string_view suffix) {
    // The shortest suffix is one digit and the team's letter.
    if (suffix.size() < 2)
        return std::nullopt;
    std::int32_t team = LetterToIndex(suffix.substr(suffix.size() - 1)) - 1;
    std::string_view digits = suffix.substr(0, suffix.size() - 1);
    std::int32_t cls = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cls);
    // All characters before the letter must be digits of the number, so "1x2f" is refused rather
    // than read as class 1.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    // The last indexes of the 16 teams and 33 slots, so a result can index the class table
    // directly. A minus sign passes from_chars and is caught here.
    if (team < 0 || team > 15 || cls < 0 || cls > 32)
        return std::nullopt;
    return ClassRef{team, cls};
}

} // namespace brindle
