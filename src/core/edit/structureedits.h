#pragma once

// What the tree's pop-up menu does: new teams, classes and vehicles, and deleting them, each
// one step of the document. Works on the node the menu was opened on; asks the user (through
// Dialogs) only what the node does not say, and confirms a delete that changes more than one
// line (a team of several classes, or one with teams above it, which move down a number).

#include "core/edit/serverdocument.h"
#include "core/ini/configtree.h"
#include "core/ini/servermodel.h"
#include "core/platform/dialogs.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace brindle {

struct WorldPoint {
    double x = 0;
    double y = 0;
};

// The middle of the world map: where a new vehicle stands unless told otherwise.
inline constexpr WorldPoint WorldMapCentre{-400, 0};

class StructureEdits {
  public:
    StructureEdits(const ServerModel& model, ServerDocument& document, Dialogs& dialogs);
    // The class the panels edit, whose line a new class copies when the key names none.
    void setSelection(const ClassSelection* selection) { m_selection = selection; }

    // Where a new vehicle goes: the centre of what the map shows.
    void setNewVehiclePlace(std::function<WorldPoint()> place) { m_place = std::move(place); }

    // `key` is the selected node's key. Each returns true when the document took a step.
    bool newTeam(const std::string& key);
    bool newClass(const std::string& key);
    bool newVehicle();
    bool deleteSelected(const std::string& key);
    bool deleteTeam(const std::string& key);
    bool deleteClass(const std::string& key);
    // The selected vehicle, else the one the user names (`shown` is offered first).
    bool deleteVehicle(const std::string& key, std::optional<std::size_t> shown);
    // A copy of the selected class (into its team, after its last class) or vehicle (after
    // the last vehicle).
    bool duplicate(const std::string& key);

  private:
    std::optional<std::size_t> classLineOf(const std::string& key) const;
    std::optional<int> teamOf(const std::string& key) const;
    std::string templateLine(const std::string& key) const;
    // The sentence of a question that says which teams move down when `team` goes; empty
    // when none does.
    std::string teamsMoveDown(int team) const;
    bool ask(const std::string& question);
    // The document's answer to an edit: when it was refused, the user is told why.
    bool taken(bool took, const std::string& error);
    void refuse(const std::string& reason);

    const ServerModel& m_model;
    const ClassSelection* m_selection = nullptr;
    ServerDocument& m_document;
    Dialogs& m_dialogs;
    std::function<WorldPoint()> m_place;
};

// The team of a team node's key ("team3" is team 3); empty for other keys.
std::optional<int> TeamOfKey(const std::string& key);
// The vehicle line of a vehicle node's key ("vehicle07" is line 6); empty for other keys.
std::optional<std::size_t> VehicleOfKey(const std::string& key);
// A class (or one of its items), a team or a vehicle: a node "Delete Selected Item" removes.
bool NamesALine(const std::string& key);
// The key of the node to select after lines came or went: the line that came, else the one
// now in the place of those that went, else the one before; else the group's own node. Only
// nodes the tree has count (the organiser leaves some class lines without one).
std::string KeyAfterLines(const ServerModel& model, const ConfigTree& tree,
                          const IniDocument& document, const DocumentChange& change);

} // namespace brindle
