/*
 * Supplies the fixed layouts of class lines, team colours and general settings, and operations on
 * the model that a read fills. Class lines are held by team and slot, and are joined into one text
 * a team when needed. How many teams count follows from the NumberOfTeams text, not from the slots
 * in use.
 */
#include "config/servermodel.h"

#include "config/textutil.h"

#include <algorithm>

namespace brindle {

// These are pointers into c, so they hold only as long as c does. The order matters to a caller
// that pairs them with names by index.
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

ClassFieldPositions InitClassFields() {
    ClassFieldPositions f;
    f.TeamNo = 0;
    f.ModelId = 1;
    f.PosX = 2;
    f.PosY = 3;
    f.PosZ = 4;
    f.Extra = 5;
    f.Weapons = {WeaponField{6, 7}, WeaponField{8, 9}, WeaponField{10, 11}};
    return f;
}

std::array<BgrColour, 14> InitTeamColours() {
    return {Bgr(90, 121, 165), Bgr(255, 207, 0),   Bgr(165, 56, 206), Bgr(66, 199, 165),
            Bgr(198, 166, 82), Bgr(198, 56, 57),   Bgr(57, 105, 189), Bgr(189, 65, 132),
            Bgr(198, 134, 57), Bgr(222, 142, 206), Bgr(123, 65, 33),  Bgr(206, 182, 90),
            Bgr(49, 166, 165), Bgr(82, 207, 148)};
}

void ServerModel::ClearReadState() {
    General = GeneralConfig{};
    Classes.clear();
    Vehicles.clear();
    txtData.clear();
    for (auto& team : ClassSlots)
        team.fill(std::string());
    ClassSource = EmptySources();
    VehicleCount = 0;
}

// Index of the last team, not a count: a value of 3 gives teams 0 to 3. Values below -1 and
// numbers that do not fit give -1, meaning no team.
int LastTeamIndex(const GeneralConfig& config) {
    auto last = RoundToInt32(Val(config.NumberOfTeams));
    return last ? std::clamp(*last, -1, TeamCount - 1) : -1;
}

std::array<std::string, TeamCount> TeamBuffersOf(const ServerModel& model) {
    // Buffers past the last team stay empty, though their slots may hold lines.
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
