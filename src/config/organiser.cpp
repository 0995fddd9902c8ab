#include "config/inireader.h"
#include "config/textutil.h"
#include "tree/treebuild.h"

namespace brindle {
namespace {

std::string FieldOrEmpty(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

void FillTriple(ParseHost& host, const std::string& value, PanelControl x, PanelControl y,
                PanelControl z) {
    std::vector<std::string> fields = Split(value, " ");
    host.setPanelText(x, FieldOrEmpty(fields, 0));
    host.setPanelText(y, FieldOrEmpty(fields, 1));
    host.setPanelText(z, FieldOrEmpty(fields, 2));
}

// A blank left by an inline comment or a missing final line break must not flip a setting.
void SelectYesNo(ParseHost& host, const std::string& value, PanelControl onTrue,
                 PanelControl onFalse) {
    std::string v = StripSpacesLower(value);
    if (v == "true")
        host.selectOption(onTrue);
    else if (v == "false")
        host.selectOption(onFalse);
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

void AddClassNodes(ServerModel& model, ConfigTree& tree, ParseHost& host) {
    const LogFn log = [&host](const std::string& m) { host.debugLog(m); };
    int last = LastTeamIndex(model.General);
    for (int t = 0; t <= last; ++t) {
        std::vector<std::string> lines =
            Split(model.TeamBuffers[static_cast<std::size_t>(t)], NewLine);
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
    host.setPanelText(PanelControl::maxPlayers, g.MaxPlayers);
    host.setPanelText(PanelControl::listenPort, g.ListenPort);

    std::string password = StripSpacesLower(g.NeedPassword);
    if (password == "true")
        host.selectOption(PanelControl::PWTrue);
    else if (password == "false" || password.empty())
        host.selectOption(PanelControl::PWFalse); // no key means no password
    else
        host.messageBox(g.NeedPassword, std::string(AppTitle), MessageIcon::Critical);

    host.setPanelText(PanelControl::txtPass, StripQuotes(g.Password));
    host.setPanelText(PanelControl::txtAdminPass, StripQuotes(g.AdminPassword));
    host.setPanelText(PanelControl::txtServerName, StripQuotes(g.GameName));
    host.setPanelText(PanelControl::txtGameMode, StripQuotes(g.GameMode));
    host.setPanelText(PanelControl::txtModeVersion, g.GameModeVersion);

    host.selectOption(Val(g.Teams) >= 0 ? PanelControl::optTeams : PanelControl::optFFA);

    FillTriple(host, g.PlayerPos, PanelControl::charSelX, PanelControl::charSelY,
               PanelControl::charSelZ);
    FillTriple(host, g.CamPos, PanelControl::camPosX, PanelControl::camPosY, PanelControl::camPosZ);
    FillTriple(host, g.CamLook, PanelControl::camLookX, PanelControl::camLookY,
               PanelControl::camLookZ);

    host.debugLog("Organizing classes into their respective teams...");
    std::vector<std::string> teamFields = PlaceClasses(model, host);

    // The distinct team fields in order of first occurrence, with the empty element the
    // joined text's final "|" leaves; the index of the last team is their count - 1.
    std::vector<std::string> distinct = Split(UniqueJoin(teamFields), "|");
    if (distinct.empty())
        distinct.emplace_back();
    model.General.NumberOfTeams = std::to_string(static_cast<long>(distinct.size()) - 2);
    host.debugLog("Set GeneralConfig.NumberOfTeams to = " + g.NumberOfTeams);

    host.enableClassCalcs();
    host.debugLog("Listening for class-buffer activity..");
    // Filled here rather than awaited from the timer: a read without classes, or whose
    // teams do not start at 0, leaves every buffer empty and must still finish.
    RebuildTeamBuffers(model);
    host.letEventsRun();
    host.debugLog("Buffers appear to be filled, adding teams to treeview!");

    for (std::size_t k = 0; k + 1 < distinct.size(); ++k) {
        std::int16_t number = RoundToInt16(Val(distinct[k])).value_or(0);
        AddTeamNode(tree, "Team " + FormatZeroHash(number), number);
    }

    host.debugLog("Adding classes to teams!");
    AddClassNodes(model, tree, host);

    host.debugLog("Setting up More Options dialouge...");
    SelectYesNo(host, g.ReportToMasterServer, PanelControl::optMasterYes,
                PanelControl::optMasterNo);
    SelectYesNo(host, g.ShowOnRadar, PanelControl::optSORyes, PanelControl::optSORno);
    // This server reads friendly fire the other way round: "true" shows No.
    SelectYesNo(host, g.FriendlyFire, PanelControl::optFFNo, PanelControl::optFFYes);

    host.setPanelText(PanelControl::Text1, g.RconPort);
    host.setPanelText(PanelControl::Text2, g.RconMaxUsers);
    host.debugLog("This parsing method is complete. Goodbye.");
}

} // namespace brindle
