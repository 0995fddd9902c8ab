/*
 * Resets what a read left in the model and offers two views of it: the general values as an
 * ordered array, and each team's placed class lines joined into one text, up to the last team
 * NumberOfTeams allows.
 */
#include "core/ini/servermodel.h"

#include "core/text/textutil.h"

#include <algorithm>

namespace brindle {

// The pointers lead into the caller's config, so the array must not outlive it. The order pairs
// each value with its name by index alone.
std::array<const std::string*, 19> GeneralConfigFields(const GeneralConfig& c) {
    return {&c.MaxPlayers,
            &c.ListenPort,
            &c.NeedPassword,
            &c.Password,
            &c.AdminPassword,
            &c.GameName,
            &c.GameMode,
            &c.GameModeVersion,
            &c.FriendlyFire,
            &c.PlayerPos,
            &c.CamPos,
            &c.CamLook,
            &c.Teams,
            &c.WorldBoundsText,
            &c.NumberOfTeams,
            &c.ShowOnRadar,
            &c.RconPort,
            &c.RconMaxUsers,
            &c.ReportToMasterServer};
}

void ServerModel::ClearReadState() {
    General = GeneralConfig{};
    Classes.clear();
    Vehicles.clear();
    iniText.clear();
    for (auto& team : ClassSlots)
        team.fill(std::string());
    // Back to -1 in every slot, since 0 would name the file's first class line.
    ClassSource = EmptySources();
    VehicleCount = 0;
}

int LastTeamIndex(const GeneralConfig& config) {
    // "20" is clamped to 15. A value without a 32-bit result gives -1, and the team loops then
    // visit nothing.
    auto last = RoundToInt32(Val(config.NumberOfTeams));
    return last ? std::clamp(*last, -1, TeamCount - 1) : -1;
}

std::array<std::string, TeamCount> TeamBuffersOf(const ServerModel& model) {
    std::array<std::string, TeamCount> buffers;
    int last = LastTeamIndex(model.General);
    for (int team = 0; team <= last; ++team) {
        std::string buffer;
        for (const std::string& line : model.ClassSlots[static_cast<std::size_t>(team)])
            if (!line.empty()) {
                buffer += line;
                buffer += NewLine;
            }
        buffers[static_cast<std::size_t>(team)] = std::move(buffer);
    }
    return buffers;
}

} // namespace brindle
