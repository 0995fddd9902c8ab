/*
 * Describes the panel controls in a fixed table and says which option button is paired with which.
 * A control's enum value is its row in the table, so lookups need no search. The pairing is a
 * separate switch and reads nothing from the table, so a new pair of options has to be added in
 * both places.
 */
#include "config/parsehost.h"

namespace brindle {

namespace {
// Rows must stand in the order of PanelControl, because Info() uses the enum value as index. A
// missing row would still compile and leave an empty entry at the end. In each pair of options
// exactly one row has the third flag set, such as optFFA and not optTeams.
constexpr std::array<PanelControlInfo, PanelControlCount> infos = {{
    {"maxPlayers", false, false},     {"listenPort", false, false},
    {"PWTrue", true, false},          {"PWFalse", true, true},
    {"txtPass", false, false},        {"txtAdminPass", false, false},
    {"txtServerName", false, false},  {"txtGameMode", false, false},
    {"txtModeVersion", false, false}, {"optTeams", true, false},
    {"optFFA", true, true},           {"charSelX", false, false},
    {"charSelY", false, false},       {"charSelZ", false, false},
    {"camPosX", false, false},        {"camPosY", false, false},
    {"camPosZ", false, false},        {"camLookX", false, false},
    {"camLookY", false, false},       {"camLookZ", false, false},
    {"optMasterYes", true, true},     {"optMasterNo", true, false},
    {"optSORyes", true, true},        {"optSORno", true, false},
    {"optFFYes", true, false},        {"optFFNo", true, true},
    {"Text1", false, false},          {"Text2", false, false},
}};
} // namespace

const PanelControlInfo& Info(PanelControl control) {
    return infos[static_cast<std::size_t>(control)];
}

PanelControl Partner(PanelControl option) {
    switch (option) {
    case PanelControl::PWTrue:
        return PanelControl::PWFalse;
    case PanelControl::PWFalse:
        return PanelControl::PWTrue;
    case PanelControl::optTeams:
        return PanelControl::optFFA;
    case PanelControl::optFFA:
        return PanelControl::optTeams;
    case PanelControl::optMasterYes:
        return PanelControl::optMasterNo;
    case PanelControl::optMasterNo:
        return PanelControl::optMasterYes;
    case PanelControl::optSORyes:
        return PanelControl::optSORno;
    case PanelControl::optSORno:
        return PanelControl::optSORyes;
    case PanelControl::optFFYes:
        return PanelControl::optFFNo;
    case PanelControl::optFFNo:
        return PanelControl::optFFYes;
    default:
        // Count stands for a control with no partner. It must not be given to Info(), which
        // indexes without a check.
        return PanelControl::Count;
    }
}

} // namespace brindle
