/*
 * Keeps undo steps in one list with a cursor: steps below m_index are applied to the document,
 * those from it on can be redone. The document changes first, and the cursor moves only if it
 * accepts. A push folds into the top step while m_open holds, which undo, redo and clear end.
 */
#include "core/edit/edithistory.h"

namespace brindle {

bool EditCommand::mergeWith(const EditCommand& next) {
    if (mergeId < 0 || next.mergeId != mergeId)
        return false;
    const ByteEdit& second = next.edit;
    // The next edit must replace only bytes this step wrote: with "12" written at offset 10,
    // replacing "2" at 11 fits, and `at` becomes 1.
    if (second.offset < edit.offset ||
        second.offset + second.before.size() > edit.offset + edit.after.size())
        return false;
    const std::size_t at = second.offset - edit.offset;
    if (edit.after.compare(at, second.before.size(), second.before) != 0)
        return false;
    edit.after.replace(at, second.before.size(), second.after);
    return true;
}

bool EditHistory::push(IniDocument& document, EditCommand command) {
    if (!document.apply(command.edit))
        return false;
    if (m_index < m_steps.size()) {
        m_steps.resize(m_index);
        // A saved state among the dropped redo steps is gone for good; one at m_index or below
        // stays reachable.
        if (m_clean && *m_clean > m_index)
            m_clean.reset();
    }
    // Never into the saved state's step: undo must still be able to reach it.
    if (m_open && m_index > 0 && m_clean != m_index && m_steps[m_index - 1].mergeWith(command)) {
        EditCommand& top = m_steps[m_index - 1];
        if (top.edit.before == top.edit.after) { // typed back to where it started
            m_steps.pop_back();
            --m_index;
            m_open = false;
        }
        return true;
    }
    m_steps.push_back(std::move(command));
    ++m_index;
    m_open = true;
    return true;
}

bool EditHistory::undo(IniDocument& document) {
    if (!canUndo() || !document.revert(m_steps[m_index - 1].edit))
        return false;
    --m_index;
    m_open = false;
    return true;
}

bool EditHistory::redo(IniDocument& document) {
    if (!canRedo() || !document.apply(m_steps[m_index].edit))
        return false;
    ++m_index;
    m_open = false;
    return true;
}

void EditHistory::clear() {
    m_steps.clear();
    m_index = 0;
    m_clean = 0;
    m_open = false;
}

} // namespace brindle
