/*
 * Keeps the fixed facts about the panel controls: each one's name, whether it is an option button,
 * whether it starts checked and which button it is paired with. Info looks a row up by the enum's
 * number, and Partner answers Count where there is no pair, so a caller must test for Count before
 * using the answer as an index.
 */
#include "core/ini/parsehost.h"

namespace brindle {

namespace {
// Rows are found by position alone, so they must stand in the order of PanelControl:
// needPasswordNo is 3 and gets the fourth row. Each option pair has exactly one row that starts
// checked.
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

// Count must not be passed: it equals the array's size, and the index is not checked.
const PanelControlInfo& Info(PanelControl control) {
    return infos[static_cast<std::size_t>(control)];
}

PanelControl Partner(PanelControl option) {
    switch (option) {
    case PanelControl::needPasswordYes:
        return PanelControl::needPasswordNo;
    case PanelControl::needPasswordNo:
        return PanelControl::needPasswordYes;
    case PanelControl::teamsOption:
        return PanelControl::freeForAllOption;
    case PanelControl::freeForAllOption:
        return PanelControl::teamsOption;
    case PanelControl::masterListYes:
        return PanelControl::masterListNo;
    case PanelControl::masterListNo:
        return PanelControl::masterListYes;
    case PanelControl::radarYes:
        return PanelControl::radarNo;
    case PanelControl::radarNo:
        return PanelControl::radarYes;
    case PanelControl::friendlyFireYes:
        return PanelControl::friendlyFireNo;
    case PanelControl::friendlyFireNo:
        return PanelControl::friendlyFireYes;
    default:
        return PanelControl::Count;
    }
}

} // namespace brindle
