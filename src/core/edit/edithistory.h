#pragma once

// Undo and redo over the edits of an IniDocument. Qt-free, so the window can wrap each step
// in its own undo stack or use this one, and the command line and tests use the same steps.

#include "core/ini/inidocument.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace brindle {

// Every merge id the windows give their steps, one list so that no two sources share one: a
// box per id (typing in it is one step), and one for every marker drag on the map.
enum class MergeId : int {
    None = -1,
    ClassModel,
    ClassWeapon,                    // three, one per slot
    ClassRounds = ClassWeapon + 3,  // three, one per slot
    ClassCoord = ClassRounds + 3,   // x, y, z
    ClassSpawnMap = ClassCoord + 3, // a click or drag on the small map
    MarkerDrag,                     // a marker on the world map
    VehicleBox,                     // six: x, y, z, angle, two colours
    GeneralBox = VehicleBox + 6,    // one per general panel control, in their order
};
// The id of the `index`-th box of a group (the weapon slot, the coordinate, the control).
constexpr int MergeIdOf(MergeId group, int index = 0) {
    return static_cast<int>(group) + index;
}

// One undoable step: what it is called ("Max players", "Weapon 2 of Class #3, Team 01"), the
// byte change, and a merge id. Steps with the same id >= 0, one right after the other, become
// one step (typing in one box); -1 never merges.
struct EditCommand {
    std::string name;
    ByteEdit edit;
    int mergeId = -1;
    // What the step changes, for the views to refresh after an undo or redo: a general key
    // ("maxplayers"), a class line ("class" with its index) or a vehicle line ("vehicle" with
    // its index).
    std::string key;
    std::size_t classIndex = 0;
    std::size_t vehicleIndex = 0;
    // Adds (or removes) lines: the line of `key` at its index appears (or goes) with the step.
    // Entries: any entry's key, value or line, of any key (the Other lines table's edits).
    enum class Lines { None, Added, Removed, Entries };
    Lines lines = Lines::None;

    void redo(IniDocument& document) const { document.apply(edit); }
    void undo(IniDocument& document) const { document.revert(edit); }
    // Folds `next`, done right after this one, into this one. False, and nothing changed,
    // when the ids differ or `next` touches bytes this step did not write.
    bool mergeWith(const EditCommand& next);
};

class EditHistory {
  public:
    // Applies the command and records it, dropping any steps that were undone. False, and
    // nothing recorded, when the document refuses the edit.
    bool push(IniDocument& document, EditCommand command);
    bool undo(IniDocument& document);
    bool redo(IniDocument& document);

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < m_steps.size(); }
    // Names of the steps undo and redo would take; empty when there is none.
    std::string undoName() const { return canUndo() ? m_steps[m_index - 1].name : std::string(); }
    std::string redoName() const { return canRedo() ? m_steps[m_index].name : std::string(); }

    std::size_t count() const { return m_steps.size(); }
    // The step at a position (0 is the oldest); null past the end.
    const EditCommand* step(std::size_t i) const {
        return i < m_steps.size() ? &m_steps[i] : nullptr;
    }
    std::size_t index() const { return m_index; }

    // The current state is the one on disk (after a read or a save).
    void setClean() { m_clean = m_index; }
    bool isClean() const { return m_clean == m_index; }

    // The next push starts a new step even with the same merge id (focus left the box).
    void closeStep() { m_open = false; }

    void clear();

  private:
    std::vector<EditCommand> m_steps;
    std::size_t m_index = 0;
    std::optional<std::size_t> m_clean = 0; // empty: the saved state cannot be reached again
    bool m_open = false;                    // the top step may take a merge
};

} // namespace brindle
