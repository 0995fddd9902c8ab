/*
 * Keeps the panel values a read sets in one array indexed by PanelControl, starting from the
 * design's checked buttons.
 */
#include "core/ini/recordinghost.h"

namespace brindle {

RecordingHost::RecordingHost() {
    for (std::size_t i = 0; i < PanelControlCount; ++i)
        panels[i].checked = Info(static_cast<PanelControl>(i)).designChecked;
}

// Replaces the earlier text, so the last call for a control wins.
void RecordingHost::setPanelText(PanelControl control, const std::string& text) {
    panels[static_cast<std::size_t>(control)].text = text;
}

void RecordingHost::selectOption(PanelControl control) {
    panels[static_cast<std::size_t>(control)].checked = true;
    // Count lies one past the array, hence the test.
    PanelControl partner = Partner(control);
    if (partner != PanelControl::Count)
        panels[static_cast<std::size_t>(partner)].checked = false;
}

} // namespace brindle
