#include "core/ini/inireader.h"

#include "core/ini/treebuild.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <algorithm>

namespace brindle {

std::vector<IniEntry> SplitIniEntries(std::string_view fileBytes, ParseHost& host,
                                      std::string& iniText) {
    // Bare LF or CR line ends read like CR LF; a file from another system is still an INI.
    iniText = NormaliseLineEnds(fileBytes);

    host.debugLog("Correcting useless whitespaces.. (char* FixSpaces(char* data))");
    iniText = FixSpaces(iniText);

    host.debugLog("Splitting INI by newLines..");
    // Views into iniText, which stays as it is from here on: no copy of each line.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t at = iniText.find(NewLine, start);
        if (at == std::string::npos) {
            if (!iniText.empty())
                lines.emplace_back(std::string_view(iniText).substr(start));
            break;
        }
        lines.emplace_back(std::string_view(iniText).substr(start, at - start));
        start = at + NewLine.size();
    }

    host.debugLog("Comment removal process beginning..");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view& line = lines[i];
        // A plain scan: find_first_of calls memchr once per character of the line.
        const auto found =
            std::find_if(line.begin(), line.end(), [](char c) { return c == ';' || c == '['; });
        if (found == line.end())
            continue;
        const std::size_t cut = static_cast<std::size_t>(found - line.begin());
        if (line[cut] == ';')
            host.debugLog("Removed comment at location '" + std::to_string(cut + 1) +
                          "' of line '" + std::to_string(i) + "'");
        else
            host.debugLog("Found a [*] entry. Removed it.");
        line = line.substr(0, cut);
    }

    host.debugLog("Reconstructing split into un-commented data..");
    std::vector<IniEntry> entries;
    entries.reserve(lines.size());
    host.debugLog("Parsing INI entries and assigning values to STRUCT Torvane_Server...");
    for (const std::string_view line : lines) {
        if (line.empty())
            continue;
        // A line without "=" has no value: the blank FixSpaces leaves at the end, stray words.
        std::size_t first = line.find('=');
        if (first == std::string_view::npos)
            continue;
        std::size_t second = line.find('=', first + 1);
        std::string_view value =
            line.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                    : second - first - 1);
        entries.push_back(
            IniEntry{StripSpacesLower(line.substr(0, first)), TrimLeadingSpaces(value)});
    }
    return entries;
}

namespace {

std::string* GeneralField(GeneralConfig& g, const std::string& key) {
    struct Key {
        // With its length: every line of a read asks, and most keys differ in length.
        std::string_view name;
        std::string GeneralConfig::*field;
    };
    static const Key keys[] = {
        {"maxplayers", &GeneralConfig::MaxPlayers},
        {"listenport", &GeneralConfig::ListenPort},
        {"needpassword", &GeneralConfig::NeedPassword},
        {"password", &GeneralConfig::Password},
        {"adminpassword", &GeneralConfig::AdminPassword},
        {"gamename", &GeneralConfig::GameName},
        {"gamemode", &GeneralConfig::GameMode},
        {"gamemodeversion", &GeneralConfig::GameModeVersion},
        {"friendlyfire", &GeneralConfig::FriendlyFire},
        {"playerpos", &GeneralConfig::PlayerPos},
        {"campos", &GeneralConfig::CamPos},
        {"camlook", &GeneralConfig::CamLook},
        {"showonradar", &GeneralConfig::ShowOnRadar},
        {"reporttomasterserver", &GeneralConfig::ReportToMasterServer},
        {"rconport", &GeneralConfig::RconPort},
        {"rconmaxusers", &GeneralConfig::RconMaxUsers},
        {"teams", &GeneralConfig::Teams},
        {"worldbounds", &GeneralConfig::WorldBoundsText},
    };
    for (const Key& k : keys)
        if (key == k.name)
            return &(g.*k.field);
    return nullptr;
}

void ApplyEntry(const IniEntry& entry, ServerModel& model, ConfigTree& tree, ParseHost& host) {
    if (std::string* field = GeneralField(model.General, entry.key)) {
        *field = entry.value;
        if (entry.key == "worldbounds")
            host.ArrangeTests(entry.value);
    } else if (entry.key == "class") {
        model.Classes.push_back(entry.value);
    } else if (entry.key == "vehicle") {
        // No first field, no model to name: nothing to add.
        if (entry.value.empty())
            return;
        model.Vehicles.push_back(entry.value);
        const std::string_view firstField =
            std::string_view(entry.value).substr(0, entry.value.find(' '));
        std::int32_t modelId = RoundToInt32Or0(Val(firstField));
        ++model.VehicleCount;
        AddVehicleNode(tree, model.VehicleCount, modelId);
    }
}

} // namespace

namespace {

void Parse(const std::string& fileName, std::string_view bytes, ServerModel& model,
           ConfigTree& tree, ParseHost& host) {
    host.debugLog("ParseINI function begin at " + host.timeOfDay());

    // A second read shows its file alone.
    model.ClearReadState();
    tree.truncate(FixedNodeCount);

    tree.setText(1, FileNameFromPath(fileName));
    host.debugLog("Parsed fileName from selected file. Return: " +
                  (tree.count() ? tree.node(1).text : std::string()));
    host.debugLog("Calling ExpandForm...");
    host.ExpandForm();

    host.debugLog("Loading the INI into txtData...");
    std::vector<IniEntry> entries = SplitIniEntries(bytes, host, model.iniText);
    // Room for what the lines can add: a node per vehicle, four per class, the teams.
    std::size_t classes = 0, vehicles = 0;
    for (const IniEntry& entry : entries) {
        classes += entry.key == "class";
        vehicles += entry.key == "vehicle";
    }
    tree.reserve(static_cast<int>(static_cast<std::size_t>(tree.count()) + vehicles + TeamCount +
                                  4 * classes));
    {
        // Told to a view at once, and before the finish, whose message may show the tree.
        ConfigTree::AddRun adds(tree);
        for (const IniEntry& entry : entries)
            ApplyEntry(entry, model, tree, host);
    }

    host.debugLog("Parsing complete!\r\n\r\n");
    FinishParse(model, tree, host);
}

} // namespace

bool ParseINI(const std::string& fileName, ServerModel& model, ConfigTree& tree, ParseHost& host,
              std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes, error))
        return false;
    Parse(fileName, bytes, model, tree, host);
    return true;
}

void ParseINIText(const std::string& fileName, std::string_view fileBytes, ServerModel& model,
                  ConfigTree& tree, ParseHost& host) {
    Parse(fileName, fileBytes, model, tree, host);
}

} // namespace brindle
