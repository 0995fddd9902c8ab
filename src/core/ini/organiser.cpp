#include "core/ini/generalcontrols.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

namespace brindle {
namespace {

// Shows a general value on the panels as an undo does; false, and nothing shown, for a value
// that names neither button of its option pair.
bool ShowGeneral(ParseHost& host, std::string_view key, const std::string& value) {
    const GeneralFill fill = FillForGeneralKey(key, value);
    for (const auto& [control, text] : fill.texts)
        host.setPanelText(control, text);
    if (fill.option)
        host.selectOption(*fill.option);
    return fill.recognised;
}

// Places every class line into its team and slot; returns the team field of each placed
// line, in list order. Lines that cannot be placed are skipped with a log line.
std::vector<std::string> PlaceClasses(ServerModel& model, ParseHost& host) {
    std::vector<std::string> teamFields;
    double previousTeam = 20; // no previous line
    int slot = 0;
    for (std::size_t i = 0; i < model.Classes.size(); ++i) {
        const std::string& item = model.Classes[i];
        auto where = [&] {
            return "Skipped class line " + std::to_string(i) + " '" + item + "': ";
        };
        if (item.empty()) {
            host.debugLog("Skipped class line " + std::to_string(i) + ": it is empty.");
            continue;
        }
        const std::string teamField = item.substr(0, item.find(' '));
        if (!IsNumeric(teamField)) {
            host.debugLog(where() + "its team field is not a number.");
            continue;
        }
        const std::optional<std::int32_t> team = RoundToInt32(Val(teamField));
        if (!team) {
            host.debugLog(where() + "its team field is a number out of range.");
            continue;
        }
        if (*team < 0 || *team >= TeamCount) {
            host.debugLog(where() + "team " + std::to_string(*team) + " is outside 0 to 15.");
            continue;
        }
        // A skipped line leaves the run as it was, whatever the reason it was skipped.
        const int nextSlot = Val(teamField) != previousTeam ? 0 : slot + 1;
        if (nextSlot >= SlotsPerTeam) {
            host.debugLog(where() + "its team already has 33 classes in this run.");
            continue;
        }
        slot = nextSlot;
        previousTeam = *team;
        model.ClassSlots[static_cast<std::size_t>(*team)][static_cast<std::size_t>(slot)] = item;
        model.ClassSource[static_cast<std::size_t>(*team)][static_cast<std::size_t>(slot)] =
            static_cast<std::int32_t>(i);
        teamFields.push_back(teamField);
    }
    return teamFields;
}

void AddClassNodes(const ServerModel& model, ConfigTree& tree, ParseHost& host) {
    const LogFn log = [&host](const std::string& m) { host.debugLog(m); };
    const std::array<std::string, TeamCount> buffers = TeamBuffersOf(model);
    int last = LastTeamIndex(model.General);
    for (int t = 0; t <= last; ++t) {
        std::vector<std::string> lines = Split(buffers[static_cast<std::size_t>(t)], NewLine);
        for (std::size_t j = 0; j + 1 < lines.size(); ++j) {
            if (RemoveAll(lines[j], NewLine).empty())
                continue;
            std::string suffix = std::to_string(j) + IndexToLetter(t);
            AddResult result =
                AddClassNode(tree, log, "Class #" + FormatZeroHash(static_cast<std::int64_t>(j)),
                             static_cast<std::int16_t>(t), suffix);
            if (result == AddResult::MissingParent)
                host.debugLog("Could not add class" + suffix + ": there is no node team" +
                              std::to_string(t) + ".");
            else if (result == AddResult::DuplicateKey)
                host.debugLog("Could not add class" + suffix + ": its key is taken.");
        }
    }
}

} // namespace

void FinishParse(ServerModel& model, ConfigTree& tree, ParseHost& host) {
    const GeneralConfig& g = model.General;
    ShowGeneral(host, "maxplayers", g.MaxPlayers);
    ShowGeneral(host, "listenport", g.ListenPort);
    if (!ShowGeneral(host, "needpassword", g.NeedPassword))
        host.messageBox(g.NeedPassword, std::string(AppTitle), MessageIcon::Critical);
    ShowGeneral(host, "password", g.Password);
    ShowGeneral(host, "adminpassword", g.AdminPassword);
    ShowGeneral(host, "gamename", g.GameName);
    ShowGeneral(host, "gamemode", g.GameMode);
    ShowGeneral(host, "gamemodeversion", g.GameModeVersion);
    ShowGeneral(host, "teams", g.Teams);
    ShowGeneral(host, "playerpos", g.PlayerPos);
    ShowGeneral(host, "campos", g.CamPos);
    ShowGeneral(host, "camlook", g.CamLook);

    host.debugLog("Organizing classes into their respective teams...");
    std::vector<std::string> teamFields = PlaceClasses(model, host);

    // The distinct team fields in order of first occurrence, with the empty element the
    // joined text's final "|" leaves; the index of the last team is their count - 1.
    std::vector<std::string> distinct = Split(UniqueJoin(teamFields), "|");
    if (distinct.empty())
        distinct.emplace_back();
    model.General.NumberOfTeams = std::to_string(static_cast<long>(distinct.size()) - 2);
    host.debugLog("Set GeneralConfig.NumberOfTeams to = " + g.NumberOfTeams);

    // The buffers are made from the placed lines when the class nodes are added, not kept by a
    // timer: nothing shows them, and a later edit is in the file alone. The log tells the read
    // as the server's users know it.
    host.debugLog("Listening for class-buffer activity..");
    host.debugLog("Buffers appear to be filled, adding teams to treeview!");

    {
        // The teams and their classes reach a view at once.
        ConfigTree::AddRun adds(tree);
        for (std::size_t k = 0; k + 1 < distinct.size(); ++k) {
            std::int16_t number = RoundToInt16(Val(distinct[k])).value_or(0);
            AddTeamNode(tree, "Team " + FormatZeroHash(number), number);
        }

        host.debugLog("Adding classes to teams!");
        AddClassNodes(model, tree, host);
    }

    host.debugLog("Setting up More Options dialouge...");
    ShowGeneral(host, "reporttomasterserver", g.ReportToMasterServer);
    ShowGeneral(host, "showonradar", g.ShowOnRadar);
    ShowGeneral(host, "friendlyfire", g.FriendlyFire);
    ShowGeneral(host, "rconport", g.RconPort);
    ShowGeneral(host, "rconmaxusers", g.RconMaxUsers);
    host.debugLog("This parsing method is complete. Goodbye.");
}

std::vector<std::string> ClassNodeKeys(std::vector<std::string> classes) {
    const std::size_t count = classes.size();
    ServerModel model;
    model.Classes = std::move(classes);
    RecordingHost quiet;
    // The same placement and team count as FinishParse, and the keys AddClassNodes gives.
    const std::vector<std::string> teamFields = PlaceClasses(model, quiet);
    const std::size_t distinct =
        std::max<std::size_t>(Split(UniqueJoin(teamFields), "|").size(), 1);
    model.General.NumberOfTeams = std::to_string(static_cast<long>(distinct) - 2);
    std::vector<std::string> keys(count);
    const int last = LastTeamIndex(model.General);
    for (int t = 0; t <= last; ++t) {
        int row = 0;
        for (int s = 0; s < SlotsPerTeam; ++s) {
            const auto team = static_cast<std::size_t>(t);
            const auto slot = static_cast<std::size_t>(s);
            if (model.ClassSlots[team][slot].empty())
                continue;
            if (const std::int32_t source = model.ClassSource[team][slot]; source >= 0)
                keys[static_cast<std::size_t>(source)] =
                    "class" + std::to_string(row) + IndexToLetter(t);
            ++row;
        }
    }
    return keys;
}

} // namespace brindle
