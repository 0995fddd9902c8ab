#pragma once

// What a read of a server INI produces: the general values, the class and vehicle lines and
// where the class lines were placed. The reader writes it; everything else reads it (the file
// as it now stands is the document's). Owned by the application and passed by reference;
// nothing here is global, so every test builds its own. Beside it the constant tables of a
// class line's fields and the team colours, and the class selection's type.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brindle {

inline constexpr int TeamCount = 16;
inline constexpr int SlotsPerTeam = 33;

// The general INI keys, as the reader left their values (record type Torvane_Server).
struct GeneralConfig {
    std::string MaxPlayers;
    std::string ListenPort;
    std::string NeedPassword;
    std::string Password;
    std::string AdminPassword;
    std::string GameName;
    std::string GameMode;
    std::string GameModeVersion;
    std::string FriendlyFire;
    std::string PlayerPos;
    std::string CamPos;
    std::string CamLook;
    std::string Teams;
    std::string WorldBoundsText;
    std::string NumberOfTeams;
    std::string ShowOnRadar;
    std::string RconPort;
    std::string RconMaxUsers;
    std::string ReportToMasterServer;
};

// Field names in declaration order, for dumps and tests.
inline constexpr std::array<const char*, 19> GeneralConfigFieldNames = {"MaxPlayers",
                                                                        "ListenPort",
                                                                        "NeedPassword",
                                                                        "Password",
                                                                        "AdminPassword",
                                                                        "GameName",
                                                                        "GameMode",
                                                                        "GameModeVersion",
                                                                        "FriendlyFire",
                                                                        "PlayerPos",
                                                                        "CamPos",
                                                                        "CamLook",
                                                                        "Teams",
                                                                        "WorldBoundsText",
                                                                        "NumberOfTeams",
                                                                        "ShowOnRadar",
                                                                        "RconPort",
                                                                        "RconMaxUsers",
                                                                        "ReportToMasterServer"};

// The fields of GeneralConfig in declaration order, matching GeneralConfigFieldNames.
std::array<const std::string*, 19> GeneralConfigFields(const GeneralConfig& config);

struct WeaponField {
    std::int32_t WeaponId = 0;
    std::int32_t Rounds = 0;
};

// Token positions of a class line.
struct ClassFieldPositions {
    std::int32_t TeamNo = 0;
    std::int32_t ModelId = 0;
    std::int32_t PosX = 0;
    std::int32_t PosY = 0;
    std::int32_t PosZ = 0;
    std::int32_t Extra = 0;
    std::array<WeaponField, 3> Weapons{};
};

// A colour with red in the lowest byte (&HBBGGRR).
using BgrColour = std::uint32_t;
inline constexpr BgrColour Bgr(int red, int green, int blue) {
    return static_cast<BgrColour>(red) | static_cast<BgrColour>(green) << 8 |
           static_cast<BgrColour>(blue) << 16;
}

// Where each field stands in a class line.
inline constexpr ClassFieldPositions ClassField{
    0, 1, 2, 3, 4, 5, {WeaponField{6, 7}, WeaponField{8, 9}, WeaponField{10, 11}}};

// The spawn markers' colours, one per team from the first.
inline constexpr std::array<BgrColour, 14> TeamColours = {
    Bgr(90, 121, 165), Bgr(255, 207, 0),  Bgr(165, 56, 206), Bgr(66, 199, 165), Bgr(198, 166, 82),
    Bgr(198, 56, 57),  Bgr(57, 105, 189), Bgr(189, 65, 132), Bgr(198, 134, 57), Bgr(222, 142, 206),
    Bgr(123, 65, 33),  Bgr(206, 182, 90), Bgr(49, 166, 165), Bgr(82, 207, 148)};

// Which class the class panels edit: the last class or class item shown, kept until another
// is. The class edits own it and tell its changes.
struct ClassSelection {
    std::int32_t team = 0;
    std::int32_t cls = 0;
    bool operator==(const ClassSelection&) const = default;
};

inline std::array<std::array<std::int32_t, SlotsPerTeam>, TeamCount> EmptySources() {
    std::array<std::array<std::int32_t, SlotsPerTeam>, TeamCount> sources{};
    for (auto& team : sources)
        team.fill(-1);
    return sources;
}

struct ServerModel {
    GeneralConfig General;
    std::vector<std::string> Classes;  // every "class" value in file order
    std::vector<std::string> Vehicles; // every "vehicle" value in file order
    std::string iniText;               // working copy of the INI during a read
    std::array<std::array<std::string, SlotsPerTeam>, TeamCount> ClassSlots{};
    // Which class line of the file (index into Classes) each slot holds; -1 for none. Edits
    // of a slot reach the file through it.
    std::array<std::array<std::int32_t, SlotsPerTeam>, TeamCount> ClassSource = EmptySources();
    std::int32_t VehicleCount = 0;

    // Forgets everything one read put here, so a second read shows its file alone.
    void ClearReadState();
};

// Highest team index the team loops visit: NumberOfTeams read as a number, kept inside the
// table (distinct spellings of one team number, "0" and "00", can push it past 15).
int LastTeamIndex(const GeneralConfig& config);

// Each team's placed lines in slot order, each followed by a line end, for the teams up to
// the last one; the teams after it have none.
std::array<std::string, TeamCount> TeamBuffersOf(const ServerModel& model);

} // namespace brindle
