/*
 * Builds the text of a large INI in memory and writes it, or a small fixed one, to a path the
 * caller gives. The general settings are fixed lines, and the class and vehicle lines are computed
 * from loop counters, so each call yields the same bytes. Both writers end in one helper, which
 * returns false after a note on stderr.
 */
#include "largest_ini.h"

#include <cstdio>
#include <fstream>

namespace brindle::bench {

namespace {

void Line(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

// A formatting error makes n negative and yields an empty string.
std::string Format(const char* format, auto... args) {
    char buffer[128];
    int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, static_cast<std::size_t>(n < 0 ? 0 : n));
}

} // namespace

std::string LargestIniText() {
    std::string out;
    out.reserve(96 * 1024);
    Line(out, "; Largest configuration: 16 teams of 33 classes, 1000 vehicles.");
    Line(out, "[general]");
    Line(out, "MaxPlayers = 64");
    Line(out, "ListenPort = 5192");
    Line(out, "NeedPassword = true");
    Line(out, "Password = \"benchpass\"");
    Line(out, "AdminPassword = \"benchadmin\"");
    Line(out, "GameName = \"Brindle Largest Server\"");
    Line(out, "GameMode = \"team deathmatch\"");
    Line(out, "GameModeVersion = 1.0");
    Line(out, "FriendlyFire = false");
    Line(out, "PlayerPos = -1653.571 208.9286 14.5");
    Line(out, "CamPos = -1640.5 215.0 18.0");
    Line(out, "CamLook = -1653.571 208.9286 14.5");
    // Fixed text, while the class loop below runs to LargestTeams: change the two together, and
    // the opening comment line too.
    Line(out, "Teams = 16");
    Line(out, "WorldBounds = 1000 -1000 800 -800");
    Line(out, "ShowOnRadar = true");
    Line(out, "RconPort = 5193");
    Line(out, "RconMaxUsers = 4");
    Line(out, "ReportToMasterServer = false");
    Line(out, "");
    Line(out, "; team model x y z angle, then three weapons with their rounds");
    for (int team = 0; team < LargestTeams; ++team)
        for (int c = 0; c < LargestClassesPerTeam; ++c) {
            // n numbers the classes across teams and drives the varying fields: team 1, c 0 gives
            // n = 33, so model 34, angle 495 % 360 = 135, weapons 18, 26 and 0.
            const int n = team * LargestClassesPerTeam + c;
            Line(out, Format("class = %d %d %.1f %.1f %.1f %d %d %d %d %d %d %d", team, 1 + n % 106,
                             -378.5 + 12.25 * team, -537.2 + 3.5 * c, 17.2, (n * 15) % 360,
                             17 + n % 16, 150, 25 + n % 8, 50, n % 3 == 0 ? 0 : 30, 0));
        }
    Line(out, "");
    Line(out, "; model x y z angle colour1 colour2");
    // Integer division sets rows of 40: v = 41 gives model 171, x -101.0, y 21.0, angle 45.
    for (int v = 0; v < LargestVehicles; ++v)
        Line(out, Format("vehicle = %d %.1f %.1f %.1f %d %d %d", 130 + v % 107, -100.0 - v % 40,
                         20.0 + v / 40, 10.0, (v * 45) % 360, 1 + v % 8, 1 + v % 5));
    return out;
}

namespace {
bool WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps "\r\n" as written on platforms that translate line ends.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open turns the write into a no-op and is reported here too.
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace

bool WriteLargestIni(const std::string& path) {
    return WriteText(path, LargestIniText());
}

bool WriteSmallIni(const std::string& path) {
    return WriteText(path, "[general]\r\nMaxPlayers = 8\r\nListenPort = 5192\r\nNeedPassword = "
                           "false\r\nAdminPassword = \"admin\"\r\nTeams = 1\r\nclass = 0 1 0.0 "
                           "0.0 10.0 0 17 150 0 0 0 0\r\nvehicle = 130 0.0 0.0 10.0 0 1 1\r\n");
}

} // namespace brindle::bench
