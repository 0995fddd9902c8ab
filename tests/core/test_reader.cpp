// Reading a server INI end to end: the text steps, the key table, vehicles, the sorting of
// class lines into teams and what the read leaves in the panels, the tree and the log.

#include "core/ini/configtree.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {
namespace {

// Lines joined the way server INIs are written on Windows: each followed by CR LF.
std::string Ini(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        // The last line gets its line end too, so the cases about a file without a final line
        // break are written as plain strings and do not go through Ini.
        text += "\r\n";
    }
    return text;
}

// Works from left to right and goes on searching behind the text just put in, so a replacement
// that contains the pattern is not matched again: "\n" to "\r\n" comes to an end. The pattern must
// not be empty, since an empty one is found at every step and the loop would never finish.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Everything a read leaves behind, as one text, so two reads can be compared whole.
std::string Describe(const ServerModel& model, const ConfigTree& tree, const RecordingHost* host) {
    // Values stand in brackets so that an empty value or a trailing blank shows when two texts
    // differ. The class source numbers are not written here; EachSlotKnowsItsClassLineInTheFile
    // checks them by themselves.
    std::string s;
    // The fields come as pointers into the model, in the same order as GeneralConfigFieldNames,
    // and the index joins name and value. A field added to one list must be added at the same
    // place in the other.
    const auto fields = GeneralConfigFields(model.General);
    for (std::size_t i = 0; i < fields.size(); ++i)
        s += std::string(GeneralConfigFieldNames[i]) + "=[" + *fields[i] + "]\n";
    for (const std::string& c : model.Classes)
        s += "class [" + c + "]\n";
    for (const std::string& v : model.Vehicles)
        s += "vehicle [" + v + "]\n";
    s += "vehicleCount " + std::to_string(model.VehicleCount) + "\n";
    // Filled slots are written with team and slot number, so a line that lands in another slot
    // changes the text even when the line itself is the same.
    for (std::size_t t = 0; t < model.ClassSlots.size(); ++t)
        for (std::size_t k = 0; k < model.ClassSlots[t].size(); ++k)
            if (!model.ClassSlots[t][k].empty())
                s += "slot " + std::to_string(t) + "/" + std::to_string(k) + " [" +
                     model.ClassSlots[t][k] + "]\n";
    const auto buffers = TeamBuffersOf(model);
    for (std::size_t t = 0; t < buffers.size(); ++t)
        s += "buffer " + std::to_string(t) + " [" + buffers[t] + "]\n";
    for (const TreeNode& n : tree.nodes())
        s += "node " + n.key + " <" + tree.parentKey(n) + "> [" + n.text + "] " +
             std::to_string(n.image) + "\n";
    // The window's part can be left out with a null host. Comparisons after a second read need
    // that, because the host still holds the log of the first.
    if (host) {
        for (std::size_t i = 0; i < PanelControlCount; ++i) {
            // The controls are walked by casting the index, which needs the enum values to run
            // from 0 to PanelControlCount - 1 without gaps.
            const PanelValue& v = host->panel(static_cast<PanelControl>(i));
            s += std::string(Info(static_cast<PanelControl>(i)).name) + " [" + v.text + "] " +
                 (v.checked ? "on" : "off") + "\n";
        }
        for (const RecordedMessage& m : host->messages)
            s += "message [" + m.title + "] [" + m.text + "]\n";
        for (const std::string& w : host->arrangeTestsCalls)
            s += "arrangeTests [" + w + "]\n";
        for (const std::string& line : host->log)
            s += "log [" + line + "]\n";
    }
    return s;
}

// One read with its own model, tree and window stand-in, as the program holds them.
struct Reading {
    Reading() {
        // The fixed nodes go in before any read, because vehicles are hung under "cars" and teams
        // under "teams".
        AddFixedNodes(tree);
        // The first log line of a read carries the time. A fixed one lets the logs of two Reading
        // objects compare equal.
        host.time = "14:05:09";
    }

    // May be called several times on one Reading; the model, the tree and the host are then used
    // again as the last read left them. The file name ends up in the root caption and in the log,
    // so two reads compared by Snapshot need the same one.
    void Read(std::string_view text, const std::string& fileName = "C:\\servers\\test.ini") {
        ParseINIText(fileName, text, model, tree, host);
    }

    std::string Snapshot() const { return Describe(model, tree, &host); }
    // Leaves out the host, whose log and option choices depend on what happened before this read.
    std::string ModelAndTree() const { return Describe(model, tree, nullptr); }

    // Positions count from 1 and 0 means an unknown key, which becomes a null pointer here. The
    // pointer leads into the tree, so use it before the next Read changes the nodes.
    const TreeNode* Node(const std::string& key) const {
        int position = tree.positionOf(key);
        return position ? &tree.node(position) : nullptr;
    }

    // Keeps the order of the tree's nodes, so a comparison with a list checks the order of
    // creation as well as the keys. A key shorter than the prefix simply does not match, as substr
    // stops at the key's end.
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const {
        std::vector<std::string> keys;
        for (const TreeNode& node : tree.nodes())
            if (std::string_view(node.key).substr(0, prefix.size()) == prefix)
                keys.push_back(node.key);
        return keys;
    }

    // Gives direct children, not grandchildren, in tree order. An unknown parent gives an empty
    // list just as a childless one does, so tests that care look the parent up with Node first.
    std::vector<std::string> ChildrenOf(std::string_view parent) const {
        std::vector<std::string> keys;
        for (const TreeNode& node : tree.nodes())
            if (tree.parentKey(node) == parent)
                keys.push_back(node.key);
        return keys;
    }

    // Compares whole lines and looks through the entire log, lines of earlier reads on the same
    // host included.
    bool Logged(std::string_view line) const {
        return std::find(host.log.begin(), host.log.end(), line) != host.log.end();
    }

    // The log lines strictly between two marker lines.
    std::vector<std::string> LogBetween(std::string_view from, std::string_view to) const {
        // Takes the first opening marker and then the first closing marker from there on, so they
        // must stand in that order. After several reads this finds the oldest stretch, which is
        // why a test clears the log before it reads again.
        auto begin = std::find(host.log.begin(), host.log.end(), from);
        auto end = std::find(begin, host.log.end(), to);
        EXPECT_NE(begin, host.log.end()) << "no log line " << from;
        EXPECT_NE(end, host.log.end()) << "no log line " << to;
        // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
        // value. Without this return, begin + 1 could step past the end of the log.
        if (begin == host.log.end() || end == host.log.end())
            return {};
        return std::vector<std::string>(begin + 1, end);
    }

    const std::string& Text(PanelControl control) const { return host.panel(control).text; }

    // These three live as long as the Reading and are handed to every Read, so tests can see what
    // a second read keeps and what it forgets.
    ServerModel model;
    ConfigTree tree;
    RecordingHost host;
};

// Googletest builds a new fixture for each test, so every test starts with a new model, tree and
// host, and its body uses the members of Reading directly. Tests that run a table of cases mostly
// make a local Reading per row, so that no row sees what the one before left behind.
class ReaderTest : public ::testing::Test, protected Reading {};

// The last line a completed read logs. Comparing it with the end of the log shows that the read
// did not stop half way.
constexpr std::string_view kGoodbye = "This parsing method is complete. Goodbye.";
// Lines about skipped class lines follow directly after this one.
constexpr std::string_view kOrganizing = "Organizing classes into their respective teams...";
// This line and the next enclose what the comment step logs, and serve as markers for LogBetween.
constexpr std::string_view kCommentsBegin = "Comment removal process beginning..";
constexpr std::string_view kCommentsEnd = "Reconstructing split into un-commented data..";

// --- The model on its own ----------------------------------------------------------------

TEST(ServerModel, ClassFieldsAndTeamColoursAreFixedAtStartUp) {
    // The twelve positions must run from 0 to 11 in the order listed: six single fields, then a
    // pair for each weapon. Weapon n has its id at 6 + 2n and its rounds at 7 + 2n, so the third
    // weapon takes 10 and 11.
    const ClassFieldPositions f = ClassField;
    const std::int32_t positions[] = {f.TeamNo,
                                      f.ModelId,
                                      f.PosX,
                                      f.PosY,
                                      f.PosZ,
                                      f.Extra,
                                      f.Weapons[0].WeaponId,
                                      f.Weapons[0].Rounds,
                                      f.Weapons[1].WeaponId,
                                      f.Weapons[1].Rounds,
                                      f.Weapons[2].WeaponId,
                                      f.Weapons[2].Rounds};
    for (std::int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(positions[i], i) << "member " << i;

    // The rows are written red, green, blue, while the packed value has them the other way round,
    // with blue in the third byte.
    const int rgb[14][3] = {{90, 121, 165}, {255, 207, 0},   {165, 56, 206}, {66, 199, 165},
                            {198, 166, 82}, {198, 56, 57},   {57, 105, 189}, {189, 65, 132},
                            {198, 134, 57}, {222, 142, 206}, {123, 65, 33},  {206, 182, 90},
                            {49, 166, 165}, {82, 207, 148}};
    const std::array<BgrColour, 14> colours = TeamColours;
    for (std::size_t t = 0; t < 14; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(colours[t] & 0xFF, static_cast<BgrColour>(rgb[t][0]));
        // The shift binds tighter than the mask, so the byte is moved down first and cut out
        // after. For team 1, 0x0000CFFF shifted by 8 is 0xCF, which is 207.
        EXPECT_EQ(colours[t] >> 8 & 0xFF, static_cast<BgrColour>(rgb[t][1]));
        EXPECT_EQ(colours[t] >> 16 & 0xFF, static_cast<BgrColour>(rgb[t][2]));
        // The top byte must be zero, or a comparison of whole colour values would fail although
        // the three colours agree.
        EXPECT_EQ(colours[t] >> 24, 0u);
    }
    EXPECT_EQ(colours[1], 0x0000CFFFu); // &H00CFFF: red in the lowest byte
}

TEST(ServerModel, TeamBuffersAreMadeUpToTheLastTeamOnly) {
    ServerModel model;
    // This is the index of the last team and not a count: "1" lets teams 0 and 1 have a buffer,
    // and the line put into team 2 below stays out.
    model.General.NumberOfTeams = "1";
    model.ClassSlots[0][0] = "0 a";
    model.ClassSlots[0][2] = "0 c"; // an empty slot between is left out
    // Slot 32 is the last of a team's 33. The 32 before it are empty here, so the buffer comes out
    // right only if the whole row is walked.
    model.ClassSlots[1][32] = "1 z";
    model.ClassSlots[2][0] = "2 x";
    auto buffers = TeamBuffersOf(model);
    EXPECT_EQ(buffers[0], "0 a\r\n0 c\r\n");
    EXPECT_EQ(buffers[1], "1 z\r\n");
    EXPECT_EQ(buffers[2], "") << "after the last team";

    // Buffers are made from the slots at each call, so a cleared slot is gone from the next result
    // without any other step.
    model.ClassSlots[0][0].clear();
    EXPECT_EQ(TeamBuffersOf(model)[0], "0 c\r\n");
    model.General.NumberOfTeams = "-1"; // a read without classes
    for (const std::string& buffer : TeamBuffersOf(model))
        EXPECT_EQ(buffer, "") << "no last team";
}

TEST(ServerModel, LastTeamIndexStaysInsideTheTable) {
    // Values above 15 are cut to the table's last row, and those below zero give -1, so that a
    // loop from 0 to the result makes no turn. "16" does occur:
    // ManySpellingsOfOneTeamStayInsideTheTable produces it.
    const struct {
        const char* numberOfTeams;
        int last;
    } cases[] = {{"0", 0}, {"1", 1}, {"15", 15}, {"16", 15}, {"99", 15}, {"-1", -1}, {"-2", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numberOfTeams);
        GeneralConfig g;
        g.NumberOfTeams = c.numberOfTeams;
        EXPECT_EQ(LastTeamIndex(g), c.last);
    }
}

// --- Text steps and the key table ------------------------------------------------------

TEST_F(ReaderTest, EveryKeyFillsItsOwnField) {
    // Every row gets a value of its own, v0 to v17, so a key that fills its neighbour's field is
    // noticed. Several keys contain others, as "needpassword" contains "password" and
    // "gamemodeversion" contains "gamemode", so a match on part of a key would fail here.
    const struct {
        const char* written; // as an operator might write the key
        std::string GeneralConfig::*field;
    } keys[] = {
        {"MaxPlayers", &GeneralConfig::MaxPlayers},
        {"Listen Port", &GeneralConfig::ListenPort},
        {"NEEDPASSWORD", &GeneralConfig::NeedPassword},
        {"password", &GeneralConfig::Password},
        {"Admin Password", &GeneralConfig::AdminPassword},
        {"GameName", &GeneralConfig::GameName},
        {"gamemode", &GeneralConfig::GameMode},
        {"GameModeVersion", &GeneralConfig::GameModeVersion},
        {"Friendly Fire", &GeneralConfig::FriendlyFire},
        {"PlayerPos", &GeneralConfig::PlayerPos},
        {"CamPos", &GeneralConfig::CamPos},
        {"CamLook", &GeneralConfig::CamLook},
        {"ShowOnRadar", &GeneralConfig::ShowOnRadar},
        {"ReportToMasterServer", &GeneralConfig::ReportToMasterServer},
        {"RconPort", &GeneralConfig::RconPort},
        {"RCON Max Users", &GeneralConfig::RconMaxUsers},
        {"Teams", &GeneralConfig::Teams},
        {"WorldBounds", &GeneralConfig::WorldBoundsText},
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(keys); ++i)
        text += std::string(keys[i].written) + " = v" + std::to_string(i) + "\r\n";
    // All keys are read in one go. A key that also wrote into a second field would spoil that
    // field's value, which reads with one key at a time could not show.
    Read(text);
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i].written);
        // The member pointer is applied last: keys[i].field picks the field, and .* then reads it
        // from the model's General.
        EXPECT_EQ(model.General.*keys[i].field, "v" + std::to_string(i));
    }
}

TEST_F(ReaderTest, KeysAndValuesAreNormalised) {
    const struct {
        // Held as a string and not as a pointer, because Ini returns a temporary whose characters
        // would be gone when the loop runs.
        std::string ini;
        std::string GeneralConfig::*field;
        // Trailing blanks count in the comparison. The reader drops the blank after "=", but one
        // before a cut comment or at the end of the file stays in the value.
        const char* expected;
    } cases[] = {
        {Ini({"Max Players = 32"}), &GeneralConfig::MaxPlayers, "32"},
        {Ini({"maxplayers=32"}), &GeneralConfig::MaxPlayers, "32"},
        {Ini({"MAXPLAYERS = 32"}), &GeneralConfig::MaxPlayers, "32"},
        {Ini({"   maxplayers   =     32"}), &GeneralConfig::MaxPlayers, "32"},
        {Ini({"gamename\t=\tTabbed"}), &GeneralConfig::GameName, "Tabbed"},
        // Text after a second "=" is dropped.
        {Ini({"gamename = Red=Blue"}), &GeneralConfig::GameName, "Red"},
        {Ini({"gamename = = x"}), &GeneralConfig::GameName, ""},
        // Blank runs collapse; the blank before a cut comment stays.
        {Ini({"gamename = My    Server"}), &GeneralConfig::GameName, "My Server"},
        {Ini({"gamename = My Server ; comment"}), &GeneralConfig::GameName, "My Server "},
        {Ini({"gamename = Team [A]"}), &GeneralConfig::GameName, "Team "},
        {Ini({"password = a;b"}), &GeneralConfig::Password, "a"},
        {Ini({"gamename = \"Quoted\""}), &GeneralConfig::GameName, "\"Quoted\""},
        // A section header on the same line takes the entry with it.
        {Ini({"[server] gamename = lost"}), &GeneralConfig::GameName, ""},
        {Ini({"gamename lost"}), &GeneralConfig::GameName, ""},
        // The last key wins, even when its value is empty.
        {Ini({"maxplayers = 10", "maxplayers = 20"}), &GeneralConfig::MaxPlayers, "20"},
        {Ini({"gamename = x", "gamename ="}), &GeneralConfig::GameName, ""},
        // The last value of a file without a final line break keeps a trailing blank.
        {"gamemodeversion = 1.0", &GeneralConfig::GameModeVersion, "1.0 "},
        {"maxplayers = 8\r\ngamename = Last Line", &GeneralConfig::GameName, "Last Line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        Reading r;
        r.Read(c.ini);
        EXPECT_EQ(r.model.General.*c.field, c.expected);
    }
}

TEST_F(ReaderTest, UnknownKeysAndLinesWithoutEqualsAreIgnoredSilently) {
    // The comment and the class line give the plain read some log lines and nodes to compare. The
    // lines added below come last, so they do not move the line numbers that the log reports.
    const std::string known = Ini({"; comment", "maxplayers = 4", "class = 0 1 2"});
    Reading plain;
    plain.Read(known);

    // "maxplayerz" is one letter away from a real key and must not count as it. As the snapshot
    // includes the log, equality also shows that nothing was logged about the four extra lines.
    Read(known + Ini({"colour = blue", "just words", "=", "maxplayerz = 9"}));
    EXPECT_EQ(Snapshot(), plain.Snapshot());
}

TEST_F(ReaderTest, RootCaptionIsTheFileName) {
    // The caption is what follows the last separator, with a backslash and a slash both taken as
    // one. A name without either is used whole.
    const struct {
        const char* path;
        const char* caption;
    } cases[] = {
        {"C:\\servers\\my.ini", "my.ini"},
        {"/srv/torvane/server.ini", "server.ini"},
        {"plain.ini", "plain.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Read(Ini({"maxplayers = 1"}), c.path);
        // Node 1 is the root, as positions count from 1. All three reads use the same tree, so
        // this also checks that the caption is replaced each time.
        EXPECT_EQ(tree.node(1).text, c.caption);
        EXPECT_TRUE(
            Logged(std::string("Parsed fileName from selected file. Return: ") + c.caption));
    }
}

TEST_F(ReaderTest, CommentAndSectionCutsAreLoggedWithTheirPlace) {
    // Places within a line count from 1 and lines count from 0, both after runs of blanks have
    // been collapsed. In "maxplayers = 5 ;c" the key takes 1 to 10, "=" stands at 12, "5" at 14
    // and ";" at 16.
    const struct {
        std::string ini;
        // What comes first on a line decides in these rows. In "a = [x] ; y" the cut at "[" takes
        // the comment along, and in "a = x ; [y]" the cut at ";" takes the bracket along, so
        // either way one line is logged.
        std::vector<std::string> logged;
    } cases[] = {
        {Ini({"a = 1", "b = 2", "c = 3", "d = 4", "; note"}),
         {"Removed comment at location '1' of line '4'"}},
        {Ini({"maxplayers = 5 ;c"}), {"Removed comment at location '16' of line '0'"}},
        // Indenting collapses to one blank before the ";".
        {Ini({"x = 1", "    ; indented"}), {"Removed comment at location '2' of line '1'"}},
        {Ini({"a = 1 ; x ; y"}), {"Removed comment at location '7' of line '0'"}},
        {Ini({"[general]"}), {"Found a [*] entry. Removed it."}},
        {Ini({"[general]", "a = 1", "[more] ; header"}),
         {"Found a [*] entry. Removed it.", "Found a [*] entry. Removed it."}},
        {Ini({"a = [x] ; y"}), {"Found a [*] entry. Removed it."}},
        {Ini({"a = x ; [y]"}), {"Removed comment at location '7' of line '0'"}},
        {Ini({"a = 1", "b = 2"}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        // LogBetween finds the first pair of markers, so without this every row after the first
        // would be compared with the first row's log.
        host.log.clear();
        Read(c.ini);
        EXPECT_EQ(LogBetween(kCommentsBegin, kCommentsEnd), c.logged);
    }
}

TEST_F(ReaderTest, LogsEveryStageOfASmallReadInOrder) {
    Read(Ini({"[general]", "maxplayers = 8 ; eight", "class = 0 1 2 3 4 5 6 7 8 9 10 11",
              "vehicle = 130 1 2 3 0 1 1"}),
         "C:\\servers\\small.ini");
    const std::vector<std::string> expected = {
        "ParseINI function begin at 14:05:09",
        "Parsed fileName from selected file. Return: small.ini",
        "Calling ExpandForm...",
        "Loading the INI into txtData...",
        "Correcting useless whitespaces.. (char* FixSpaces(char* data))",
        "Splitting INI by newLines..",
        "Comment removal process beginning..",
        "Found a [*] entry. Removed it.",
        "Removed comment at location '16' of line '1'",
        "Reconstructing split into un-commented data..",
        "Parsing INI entries and assigning values to STRUCT Torvane_Server...",
        "Parsing complete!\r\n\r\n",
        "Organizing classes into their respective teams...",
        "Set GeneralConfig.NumberOfTeams to = 0",
        "Listening for class-buffer activity..",
        "Buffers appear to be filled, adding teams to treeview!",
        "Adding classes to teams!",
        "Adding class0a to team0",
        "Setting up More Options dialouge...",
        "This parsing method is complete. Goodbye.",
    };
    // The whole log is compared in order and letter for letter, so a changed wording, a new stage
    // or a moved one fails here.
    EXPECT_EQ(host.log, expected);
    EXPECT_EQ(host.expandFormCalls, 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ReaderTest, WorldBoundsGoToTheMapAsWritten) {
    // The map is told at each worldbounds key while the entries are read, so both values arrive in
    // file order, but the field keeps the last one. The second value ends in the blank that stood
    // before its comment.
    Read(Ini({"worldbounds = 1000 -1000 800 -800", "WorldBounds = 1 2 3 4 ; tighter"}));
    const std::vector<std::string> expected = {"1000 -1000 800 -800", "1 2 3 4 "};
    EXPECT_EQ(host.arrangeTestsCalls, expected);
    EXPECT_EQ(model.General.WorldBoundsText, "1 2 3 4 ");
}

TEST_F(ReaderTest, NoWorldBoundsKeyLeavesTheMapAlone) {
    // Without the key there is no call at all, not even one with an empty text.
    Read(Ini({"maxplayers = 4"}));
    EXPECT_TRUE(host.arrangeTestsCalls.empty());
}

TEST_F(ReaderTest, ReadingAFileMatchesReadingItsText) {
    const std::string path = std::string(BRINDLE_TEST_DATA) + "/basic/input.ini";
    // Opened as binary so that CR LF reaches the text as it stands in the file, also on platforms
    // that translate line ends.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The parentheses around the first iterator are needed. Without them the line would declare a
    // function instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::string error;
    ASSERT_TRUE(ParseINI(path, model, tree, host, error)) << error;
    // Stops here if the file gave no values, since two empty reads would compare equal and prove
    // nothing.
    ASSERT_EQ(model.General.MaxPlayers, "32");
    Reading fromText;
    // The same path is passed because the root caption and a log line are made from it.
    fromText.Read(bytes, path);
    EXPECT_EQ(Snapshot(), fromText.Snapshot());
}

TEST_F(ReaderTest, PanelsStartInTheirDesignState) {
    // With no FriendlyFire line the server keeps friendly fire off, so the panel starts at No.
    using P = PanelControl;
    // No read takes place in this test, so it sees the host as it is built. One option of each
    // pair is on; the other controls must be off, and no control may hold text.
    const P onAtStart[] = {P::needPasswordNo, P::freeForAllOption, P::masterListYes, P::radarYes,
                           P::friendlyFireNo};
    // Walks every control and not just the list above, so a newly added control that starts
    // switched on fails until it is entered there.
    for (std::size_t i = 0; i < PanelControlCount; ++i) {
        const P control = static_cast<P>(i);
        SCOPED_TRACE(Info(control).name);
        const bool on =
            std::find(std::begin(onAtStart), std::end(onAtStart), control) != std::end(onAtStart);
        EXPECT_EQ(host.panel(control).checked, on);
        EXPECT_EQ(host.panel(control).text, "");
        if (on) {
            EXPECT_TRUE(Info(control).isOption);
        }
    }
}

// --- Line ends ---------------------------------------------------------------------------

TEST_F(ReaderTest, OtherLineEndsReadExactlyLikeCrLf) {
    const std::string crlf = Ini({
        "; Torvane server",
        "[general]",
        "Max Players = 24",
        "listenport = 5192",
        "needpassword = true",
        "password = \"pw\" ; secret",
        "gamename = Line Ends",
        "friendlyfire = true",
        "showonradar = false",
        "playerpos = 1.5 2.5 3.5",
        "teams = 0",
        "worldbounds = 1000 -1000 800 -800",
        "",
        "[classes]",
        "class = 0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0",
        "class = 0 24 1 2 3 0 0 0 0 0 0 0",
        "class = 1 25 1 2 3 0 0 0 0 0 0 0",
        "vehicle = 130 -100.0 20.0 10.0 0 1 1",
        "vehicle = 236 1 2 3 0 1 1",
    });
    Read(crlf);
    const std::string expected = Snapshot();
    // The CR LF read itself must have worked, or the comparison proves nothing.
    ASSERT_EQ(model.General.MaxPlayers, "24");
    ASSERT_EQ(model.Classes.size(), 3u);
    ASSERT_EQ(model.VehicleCount, 2);

    // In the mixed text the two lines ending in "true" get LF, the three class lines get CR, and
    // the rest keep CR LF.
    const struct {
        const char* name;
        std::string text;
    } twins[] = {
        {"LF", ReplaceAll(crlf, "\r\n", "\n")},
        {"CR", ReplaceAll(crlf, "\r\n", "\r")},
        {"mixed", ReplaceAll(ReplaceAll(crlf, "true\r\n", "true\n"), "0 0\r\n", "0 0\r")},
    };
    for (const auto& twin : twins) {
        SCOPED_TRACE(twin.name);
        // If the replacement had found nothing, the text would be compared with itself and the
        // test would pass without checking anything.
        ASSERT_NE(twin.text, crlf);
        Reading other;
        other.Read(twin.text);
        EXPECT_EQ(other.Snapshot(), expected);
    }
}

// --- Vehicles ---------------------------------------------------------------------------

TEST_F(ReaderTest, VehiclesAreNumberedAndNamedInFileOrder) {
    Read(Ini({"vehicle = 130 -100.0 20.0 10.0 0 1 1", "vehicle = 236 1 2 3 0 1 1",
              "vehicle = 198 4 5 6 0 1 1"}));
    EXPECT_EQ(model.VehicleCount, 3);
    const std::vector<std::string> values = {"130 -100.0 20.0 10.0 0 1 1", "236 1 2 3 0 1 1",
                                             "198 4 5 6 0 1 1"};
    EXPECT_EQ(model.Vehicles, values);
    const struct {
        const char* key;
        const char* text;
    } expected[] = {{"vehicle01", "landstal"}, {"vehicle02", "vicechee"}, {"vehicle03", "sanchez"}};
    // Numbers follow the place in the file and not the model: 236 stands before 198 and gets the
    // lower number.
    const std::vector<std::string> keys = {"vehicle01", "vehicle02", "vehicle03"};
    EXPECT_EQ(KeysStartingWith("vehicle"), keys);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const TreeNode* node = Node(e.key);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(tree.parentKey(*node), "cars");
        EXPECT_EQ(node->text, e.text);
        EXPECT_EQ(node->image, 39);
    }
}

TEST_F(ReaderTest, VehicleModelIsTheRoundedFirstField) {
    // A model without a name still gives a vehicle, with an empty node text. "&H82" is read as
    // hexadecimal, 8 * 16 + 2 = 130, and so has the same name as "130.4", which rounds down to
    // 130.
    const struct {
        const char* value;
        const char* name;
    } cases[] = {
        {"145.5 1 2 3", "ambulance"}, // halves to even: 146
        {"144.5 1 2 3", "mule"},      // halves to even: 144
        {"130.4", "landstal"},
        {"&H82 0 0 0", "landstal"},
        {"abc 1 2 3", ""},
        {"1 30 0 0", ""}, // only the first field counts, though Val would read "130"
        {"237", ""},
    };
    std::string text;
    for (const auto& c : cases)
        text += std::string("vehicle = ") + c.value + "\r\n";
    Read(text);
    // Vehicle keys are worked out from the row number below. Had a row been skipped, the rows
    // after it would be checked against the wrong node, so the test stops here.
    ASSERT_EQ(model.VehicleCount, static_cast<std::int32_t>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // FormatZeroHash pads to two digits, so row 0 is looked up as "vehicle01".
        const std::string key = "vehicle" + FormatZeroHash(static_cast<std::int64_t>(i + 1));
        SCOPED_TRACE(cases[i].value);
        const TreeNode* node = Node(key);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text, cases[i].name);
    }
}

TEST_F(ReaderTest, EmptyVehicleValueIsSkipped) {
    // Three ways of writing no value: nothing after "=", blanks alone, and a last line without a
    // line end. A skipped line uses up no number, so the one real vehicle, second in the file,
    // becomes vehicle01.
    Read("vehicle =\r\nvehicle = 130 1 2 3\r\nvehicle =   \r\nvehicle =");
    EXPECT_EQ(model.VehicleCount, 1);
    EXPECT_EQ(model.Vehicles, std::vector<std::string>{"130 1 2 3"});
    EXPECT_EQ(KeysStartingWith("vehicle"), std::vector<std::string>{"vehicle01"});
    EXPECT_EQ(Node("vehicle01")->text, "landstal");
}

TEST_F(ReaderTest, TenthVehicleGetsATwoDigitKey) {
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "vehicle = " + std::to_string(130 + i) + "\r\n";
    Read(text);
    const std::vector<std::string> keys = KeysStartingWith("vehicle");
    // Stops the test on a wrong count, because the next lines index the list up to 9.
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys[8], "vehicle09");
    EXPECT_EQ(keys[9], "vehicle10");
    EXPECT_EQ(Node("vehicle10")->text, "stretch limo"); // model 139
}

// --- Sorting class lines into teams -----------------------------------------------------

std::string ClassLines(std::initializer_list<std::string_view> values) {
    // An empty value still gives a "class = " line.
    std::string text;
    for (std::string_view value : values)
        text += "class = " + std::string(value) + "\r\n";
    return text;
}

TEST_F(ReaderTest, ClassRunsFillSlotsTeamNodesAndClassNodes) {
    // Lines of one team that follow each other form a run and fill the team's slots from 0
    // upwards. Here that is two lines for team 0 and three for team 1.
    Read(
        ClassLines({"0 1 0 0 0 0 0 0 0 0 0 0", "0 2 0 0 0 0 0 0 0 0 0 0", "1 3 0 0 0 0 0 0 0 0 0 0",
                    "1 4 0 0 0 0 0 0 0 0 0 0", "1 5 0 0 0 0 0 0 0 0 0 0"}));
    const struct {
        int team, slot;
        const char* line;
    } placed[] = {
        {0, 0, "0 1 0 0 0 0 0 0 0 0 0 0"}, {0, 1, "0 2 0 0 0 0 0 0 0 0 0 0"},
        {1, 0, "1 3 0 0 0 0 0 0 0 0 0 0"}, {1, 1, "1 4 0 0 0 0 0 0 0 0 0 0"},
        {1, 2, "1 5 0 0 0 0 0 0 0 0 0 0"},
    };
    // Counts the filled slots of the whole table. The checks by place below would not notice an
    // extra copy of a line in some other slot.
    int filled = 0;
    for (const auto& row : model.ClassSlots)
        filled += static_cast<int>(
            std::count_if(row.begin(), row.end(), [](const std::string& s) { return !s.empty(); }));
    EXPECT_EQ(filled, 5);
    for (const auto& p : placed) {
        SCOPED_TRACE(p.line);
        EXPECT_EQ(model.ClassSlots[p.team][p.slot], p.line);
    }

    // Two teams were found, and the value is the index of the last one, 2 - 1 = 1.
    EXPECT_EQ(model.General.NumberOfTeams, "1");
    EXPECT_TRUE(Logged("Set GeneralConfig.NumberOfTeams to = 1"));

    // Each buffer holds its team's lines in slot order, each followed by CR LF.
    const auto buffers = TeamBuffersOf(model);
    EXPECT_EQ(buffers[0], "0 1 0 0 0 0 0 0 0 0 0 0\r\n0 2 0 0 0 0 0 0 0 0 0 0\r\n");
    EXPECT_EQ(buffers[1], "1 3 0 0 0 0 0 0 0 0 0 0\r\n1 4 0 0 0 0 0 0 0 0 0 0\r\n"
                          "1 5 0 0 0 0 0 0 0 0 0 0\r\n");
    for (std::size_t t = 2; t < buffers.size(); ++t)
        EXPECT_EQ(buffers[t], "") << "team " << t;

    ASSERT_NE(Node("team0"), nullptr);
    ASSERT_NE(Node("team1"), nullptr);
    EXPECT_EQ(Node("team0")->text, "Team 0");
    // The picture number of a team node is 20 plus the team number.
    EXPECT_EQ(Node("team0")->image, 20);
    EXPECT_EQ(Node("team1")->text, "Team 01");
    EXPECT_EQ(Node("team1")->image, 21);
    EXPECT_EQ(ChildrenOf("teams"), (std::vector<std::string>{"team0", "team1"}));

    // A class key is made of the slot number and a letter for the team, "a" for team 0 and "b" for
    // team 1. Slot 2 of team 1 is thus class2b, with the text "Class #02" and picture 4 + 1 = 5.
    const std::vector<std::string> classKeys = {"class0a", "class1a", "class0b", "class1b",
                                                "class2b"};
    EXPECT_EQ(KeysStartingWith("class"), classKeys);
    const char* texts[] = {"Class #0", "Class #01", "Class #0", "Class #01", "Class #02"};
    const int images[] = {4, 4, 5, 5, 5};
    const char* parents[] = {"team0", "team0", "team1", "team1", "team1"};
    for (std::size_t i = 0; i < classKeys.size(); ++i) {
        SCOPED_TRACE(classKeys[i]);
        const TreeNode* node = Node(classKeys[i]);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text, texts[i]);
        EXPECT_EQ(node->image, images[i]);
        EXPECT_EQ(tree.parentKey(*node), parents[i]);
        // Cutting the five letters of "class" leaves slot and team letter. For class2b that is
        // "2b", and its details are looked up as stat_modelid2b, stat_position2b and
        // stat_weapon2b.
        const std::string suffix = classKeys[i].substr(5);
        EXPECT_NE(Node("stat_modelid" + suffix), nullptr);
        EXPECT_NE(Node("stat_position" + suffix), nullptr);
        EXPECT_NE(Node("stat_weapon" + suffix), nullptr);
    }
    EXPECT_EQ(host.log.back(), kGoodbye);
}

TEST_F(ReaderTest, ASecondRunOfATeamStartsAgainAtSlotZero) {
    // The slot counter starts at 0 whenever the team changes. "0 third" opens a new run of team 0,
    // so it goes to slot 0 and replaces "0 first". Its team field was met before and does not
    // raise the number of teams.
    Read(ClassLines({"0 first", "1 second", "0 third"}));
    EXPECT_EQ(model.ClassSlots[0][0], "0 third");
    EXPECT_EQ(model.ClassSlots[0][1], "");
    EXPECT_EQ(model.ClassSlots[1][0], "1 second");
    EXPECT_EQ(model.General.NumberOfTeams, "1");
    EXPECT_EQ(KeysStartingWith("class"), (std::vector<std::string>{"class0a", "class0b"}));
}

TEST_F(ReaderTest, TeamNumbersWithAGapLeaveTheLastTeamWithoutClassNodes) {
    // Two teams were met, so the last index is 1, and class nodes are made for the indices 0 and
    // 1. The line of team 2 is in the slot table and has its team node, but index 2 lies beyond
    // the walk, and index 1 is empty.
    Read(ClassLines({"0 a", "0 b", "2 c"}));
    EXPECT_EQ(model.General.NumberOfTeams, "1");
    EXPECT_EQ(model.ClassSlots[2][0], "2 c");
    EXPECT_EQ(ChildrenOf("teams"), (std::vector<std::string>{"team0", "team2"}));
    EXPECT_EQ(Node("team2")->text, "Team 02");
    EXPECT_EQ(Node("team2")->image, 22);
    EXPECT_EQ(KeysStartingWith("class"), (std::vector<std::string>{"class0a", "class1a"}));
    EXPECT_EQ(host.log.back(), kGoodbye);
}

TEST_F(ReaderTest, TeamNodesFollowTheOrderOfFirstOccurrence) {
    // The letter in a class key belongs to the team number and not to the node order: team 1 comes
    // first in the tree, and its classes still end in "b".
    Read(ClassLines({"1 a", "1 b", "0 c"}));
    EXPECT_EQ(ChildrenOf("teams"), (std::vector<std::string>{"team1", "team0"}));
    // Classes still go team index by team index.
    EXPECT_EQ(KeysStartingWith("class"),
              (std::vector<std::string>{"class0a", "class0b", "class1b"}));
}

TEST_F(ReaderTest, OneTeamWrittenTwoWaysGivesOneTeamNode) {
    // Slots go by the number, so "0" and "00" form one run and fill slots 0 and 1. The count of
    // teams goes by the text, which makes two teams and a last index of 1; row 1 has no lines and
    // adds no class nodes.
    Read(ClassLines({"0 a", "00 b"}));
    EXPECT_EQ(model.ClassSlots[0][0], "0 a");
    EXPECT_EQ(model.ClassSlots[0][1], "00 b");
    EXPECT_EQ(model.General.NumberOfTeams, "1");
    EXPECT_EQ(ChildrenOf("teams"), std::vector<std::string>{"team0"});
    EXPECT_EQ(KeysStartingWith("class"), (std::vector<std::string>{"class0a", "class1a"}));
    EXPECT_EQ(host.log.back(), kGoodbye);
}

TEST_F(ReaderTest, ASingleTeamNumberedThreeStillCompletes) {
    // One team was met, so the last index is 0 whatever its number. The walk for class nodes looks
    // at row 0, which is empty, while the lines sit in row 3. The team node takes its key, text
    // and picture from the number 3.
    Read(ClassLines({"3 a", "3 b"}));
    EXPECT_EQ(model.ClassSlots[3][0], "3 a");
    EXPECT_EQ(model.ClassSlots[3][1], "3 b");
    EXPECT_EQ(model.General.NumberOfTeams, "0");
    EXPECT_EQ(ChildrenOf("teams"), std::vector<std::string>{"team3"});
    EXPECT_EQ(Node("team3")->text, "Team 03");
    EXPECT_EQ(Node("team3")->image, 23);
    EXPECT_TRUE(KeysStartingWith("class").empty());
    EXPECT_EQ(host.log.back(), kGoodbye);
}

TEST_F(ReaderTest, NoClassLinesStillCompletes) {
    Read(Ini({"maxplayers = 4", "vehicle = 130"}));
    EXPECT_TRUE(ChildrenOf("teams").empty());
    EXPECT_TRUE(KeysStartingWith("class").empty());
    for (const std::string& buffer : TeamBuffersOf(model))
        EXPECT_EQ(buffer, "");
    EXPECT_EQ(host.log.back(), kGoodbye);
    // This line is a stage of the read and is logged even when every buffer is empty.
    EXPECT_TRUE(Logged("Buffers appear to be filled, adding teams to treeview!"));
}

// NumberOfTeams is the index of the last team: with no team at all that is -1.
TEST_F(ReaderTest, NoClassLinesLeaveNumberOfTeamsAtMinusOne) {
    Read(Ini({"maxplayers = 4"}));
    EXPECT_EQ(model.General.NumberOfTeams, "-1");
    EXPECT_TRUE(Logged("Set GeneralConfig.NumberOfTeams to = -1"));
}

// Serves both for the expected slots and for those found in the table. The two lists are compared
// entry by entry, so expected entries must be ordered by team and then by slot.
struct Placed {
    int team, slot;
    std::string line;
};

TEST_F(ReaderTest, ClassLinesThatCannotBePlacedAreSkippedWithALogLine) {
    // Thirty-five lines for team 0, "0 0" to "0 34". The first 33 fill slots 0 to 32; those with k
    // = 33 and 34 find no slot and must be skipped with a log line each.
    std::vector<std::string> overfull;
    std::vector<Placed> overfullPlaced;
    for (int k = 0; k < 35; ++k) {
        overfull.push_back("0 " + std::to_string(k));
        if (k < 33)
            overfullPlaced.push_back({0, k, overfull.back()});
    }
    const struct {
        const char* name;
        std::vector<std::string> values;
        std::size_t skipped;
        std::vector<Placed> placed;
        // A skipped line does not count as a team: in the first five rows teams 0 and 1 remain, so
        // the last index is 1.
        const char* numberOfTeams;
    } cases[] = {
        {"team abc", {"0 x", "abc 1", "1 y"}, 1, {{0, 0, "0 x"}, {1, 0, "1 y"}}, "1"},
        {"team 0abc", {"0 x", "0abc 1", "1 y"}, 1, {{0, 0, "0 x"}, {1, 0, "1 y"}}, "1"},
        {"team 16", {"0 x", "16 1", "1 y"}, 1, {{0, 0, "0 x"}, {1, 0, "1 y"}}, "1"},
        {"team -1", {"0 x", "-1 1", "1 y"}, 1, {{0, 0, "0 x"}, {1, 0, "1 y"}}, "1"},
        {"empty value", {"0 x", "", "1 y"}, 1, {{0, 0, "0 x"}, {1, 0, "1 y"}}, "1"},
        {"34th and 35th class of a run", overfull, 2, overfullPlaced, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (const std::string& value : c.values)
            text += "class = " + value + "\r\n";
        Reading r;
        r.Read(text);
        const ServerModel& m = r.model;
        const ConfigTree& t = r.tree;
        const RecordingHost& h = r.host;

        // The list of classes keeps every class line of the file in order, the skipped ones and
        // the empty one too. What is skipped is missing from the slots alone.
        EXPECT_EQ(m.Classes, c.values);
        std::vector<Placed> placed;
        for (int team = 0; team < TeamCount; ++team)
            for (int slot = 0; slot < SlotsPerTeam; ++slot)
                if (!m.ClassSlots[team][slot].empty())
                    placed.push_back({team, slot, m.ClassSlots[team][slot]});
        // Both lists are indexed together below, so a different length has to end the test here.
        ASSERT_EQ(placed.size(), c.placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].team, c.placed[i].team);
            EXPECT_EQ(placed[i].slot, c.placed[i].slot);
            EXPECT_EQ(placed[i].line, c.placed[i].line);
        }
        EXPECT_EQ(m.General.NumberOfTeams, c.numberOfTeams);

        auto from = std::find(h.log.begin(), h.log.end(), kOrganizing);
        // LogBetween needs the exact line, but this one ends in a number that changes from case to
        // case. Calling rfind with position 0 tests for the beginning of the line.
        auto to = std::find_if(h.log.begin(), h.log.end(), [](const std::string& line) {
            return line.rfind("Set GeneralConfig.NumberOfTeams to = ", 0) == 0;
        });
        ASSERT_NE(from, h.log.end());
        ASSERT_NE(to, h.log.end());
        // The opening marker itself is taken off the distance: with one skipped line the markers
        // are two apart, and 2 - 1 = 1.
        EXPECT_EQ(static_cast<std::size_t>(to - from - 1), c.skipped);
        EXPECT_EQ(h.log.back(), kGoodbye);
        // A skipped team number is no team of its own.
        EXPECT_EQ(t.positionOf("team16"), 0);
        EXPECT_EQ(t.positionOf("team-1"), 0);
    }
}

// Each placed slot knows which class line of the file it came from, skipped lines counted.
TEST_F(ReaderTest, EachSlotKnowsItsClassLineInTheFile) {
    Read("class = 0 7 1 2 3\r\nclass = x 1\r\nclass = 0 8 1 2 3\r\nclass = 2 9 1 2 3\r\n");
    EXPECT_EQ(model.ClassSource[0][0], 0);
    EXPECT_EQ(model.ClassSource[0][1], 2) << "the skipped line 1 still counts";
    EXPECT_EQ(model.ClassSource[2][0], 3);
    // A slot that holds no class has -1, as 0 is a valid line number.
    EXPECT_EQ(model.ClassSource[0][2], -1);
    EXPECT_EQ(model.ClassSource[1][0], -1);
    Read("");
    EXPECT_EQ(model.ClassSource[0][0], -1) << "a second read forgets the first";
}

// The log says why a team field could not be used: text that is no number, a number too large
// for a team number at all, or a team number outside the table.
TEST_F(ReaderTest, ASkippedTeamFieldIsLoggedWithItsReason) {
    constexpr const char* notANumber = "its team field is not a number.";
    constexpr const char* outOfRange = "its team field is a number out of range.";
    // The limits are those of a signed 32-bit number. 2147483647 still fits and fails on the team
    // table, so the log can name it; 2147483648 no longer fits and gets the general reason. "15.5"
    // is rounded to the even 16 first, so the message speaks of team 16.
    const struct {
        const char* field;
        std::string reason;
    } cases[] = {
        {"abc", notANumber},
        {"0abc", notANumber},
        {"99999999999", outOfRange},
        {"-99999999999", outOfRange},
        {"1e30", outOfRange},
        {"1e999", outOfRange}, // read as infinity
        {"&HFFFFFFFFF", outOfRange},
        {"2147483648", outOfRange},
        {"-2147483649", outOfRange},
        {"2147483647", "team 2147483647 is outside 0 to 15."},
        {"-2147483648", "team -2147483648 is outside 0 to 15."},
        {"15.5", "team 16 is outside 0 to 15."},
        {"-1", "team -1 is outside 0 to 15."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string line = std::string(c.field) + " 1";
        Reading r;
        r.Read(ClassLines({"0 x", line, "1 y"}));
        const std::vector<std::string>& log = r.host.log;
        auto from = std::find(log.begin(), log.end(), kOrganizing);
        ASSERT_NE(from, log.end());
        EXPECT_EQ(*std::next(from), "Skipped class line 1 '" + line + "': " + c.reason);
        // The next stage follows at once, so exactly one line was logged for the skipped field,
        // and the two good teams give 1.
        EXPECT_EQ(*std::next(from, 2), "Set GeneralConfig.NumberOfTeams to = 1");
    }
}

TEST_F(ReaderTest, ManySpellingsOfOneTeamStayInsideTheTable) {
    // Seventeen spellings of team 0 count as seventeen teams, one more than the table holds.
    std::string text;
    // Grows by one zero per turn. The number stays 0, so all the lines form one run and fill slots
    // 0 to 16.
    std::string zeros;
    for (int k = 0; k < 17; ++k) {
        zeros += "0";
        text += "class = " + zeros + " " + std::to_string(k) + "\r\n";
    }
    Read(text);
    // Seventeen spellings minus one. The table's last row is 15, and LastTeamIndex cuts the value
    // down to that before it is used as an index.
    EXPECT_EQ(model.General.NumberOfTeams, "16");
    EXPECT_EQ(model.ClassSlots[0][16], std::string(17, '0') + " 16");
    EXPECT_EQ(ChildrenOf("teams"), std::vector<std::string>{"team0"});
    EXPECT_EQ(ChildrenOf("team0").size(), 17u);
    EXPECT_EQ(host.log.back(), kGoodbye);
}

// Whatever the file holds, a read finishes and leaves a well-formed tree and table.
TEST_F(ReaderTest, ArbitraryTextAlwaysReadsToTheEnd) {
    // "=", the blank and CR LF are listed twice to be drawn more often, which makes more lines
    // that hold a key and a value. The numbers lie on both sides of the limits, such as 15 and 16,
    // and "&H" and "1e" are numbers broken off in the middle.
    const std::vector<std::string> tokens = {
        "class", "vehicle", "teams", "needpassword", "playerpos", "worldbounds", "=",  "=",  " ",
        " ",     "\t",      "\r\n",  "\r\n",         "\n",        "\r",          ";",  "[",  "0",
        "1",     "2",       "15",    "16",           "-1",        "33",          "&H", "1e", ".",
        "abc",   "130",     "145.5", "00",           "\""};
    // A fixed seed gives the same texts on every run with one standard library. The distributions
    // may give other values with another library.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> length(0, 400);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // The length can be 0, so an empty file is among the texts that may come up.
        for (int n = length(random); n > 0; --n)
            text += tokens[pick(random)];
        // Puts the whole text into the failure message, so a failing round can be turned into a
        // test of its own.
        SCOPED_TRACE(text);
        Reading r;
        r.Read(text);
        const ServerModel& m = r.model;
        const ConfigTree& t = r.tree;
        const RecordingHost& h = r.host;
        ASSERT_FALSE(h.log.empty());
        ASSERT_EQ(h.log.back(), kGoodbye);

        // Nodes are visited in tree order and their keys collected, so one pass shows both that no
        // key occurs twice and that a parent stands before its children.
        std::set<std::string> seen;
        for (const TreeNode& node : t.nodes()) {
            ASSERT_TRUE(seen.insert(node.key).second) << "key twice: " << node.key;
            // The root has no parent to look for.
            if (node.key != "main") {
                ASSERT_TRUE(seen.count(t.parentKey(node))) << node.key << " before its parent";
            }
            ASSERT_GE(node.image, 0);
            ASSERT_LE(node.image, 40);
        }
        EXPECT_EQ(m.VehicleCount, static_cast<std::int32_t>(m.Vehicles.size()));
        for (const auto& team : m.ClassSlots)
            for (const std::string& line : team)
                if (!line.empty()) {
                    // A filled slot must hold one of the file's class lines exactly as it was
                    // stored, neither shortened nor made up.
                    ASSERT_NE(std::find(m.Classes.begin(), m.Classes.end(), line), m.Classes.end());
                }
    }
}

// --- Panels -----------------------------------------------------------------------------

TEST_F(ReaderTest, NeedPasswordSwitchesThePasswordOptions) {
    // Message stands for a value that is neither true nor false. A missing or empty value belongs
    // to False and brings no message.
    enum class Shows { True, False, Message };
    const struct {
        const char* name;
        std::string ini;
        Shows shows;
        const char* message;
    } cases[] = {
        {"true", Ini({"needpassword = true"}), Shows::True, ""},
        {"upper case", Ini({"needpassword = TRUE"}), Shows::True, ""},
        {"blanks inside", Ini({"needpassword = T r u e"}), Shows::True, ""},
        {"last line", "needpassword = true", Shows::True, ""},
        {"false", Ini({"needpassword = false"}), Shows::False, ""},
        {"false with comment", Ini({"needpassword = False ; open"}), Shows::False, ""},
        {"missing", Ini({"maxplayers = 2"}), Shows::False, ""},
        {"empty", Ini({"needpassword ="}), Shows::False, ""},
        {"yes", Ini({"needpassword = yes"}), Shows::Message, "yes"},
        {"one", Ini({"needpassword = 1"}), Shows::Message, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r;
        r.Read(c.ini);
        const RecordingHost& h = r.host;
        EXPECT_EQ(h.panel(PanelControl::needPasswordYes).checked, c.shows == Shows::True);
        // With an unknown value such as "yes" the option No is on as well, beside the message.
        EXPECT_EQ(h.panel(PanelControl::needPasswordNo).checked, c.shows != Shows::True);
        if (c.shows == Shows::Message) {
            // Must hold before messages[0] is read, or the next line would reach into an empty
            // list.
            ASSERT_EQ(h.messages.size(), 1u);
            EXPECT_EQ(h.messages[0].text, c.message);
            EXPECT_EQ(h.messages[0].title, "Brindle");
            EXPECT_EQ(h.messages[0].icon, MessageIcon::Critical);
        } else {
            EXPECT_TRUE(h.messages.empty());
        }
    }
}

TEST_F(ReaderTest, TeamsBelowZeroSelectsFreeForAll) {
    // The number is compared with zero before any rounding: -0.5 selects free for all, though
    // rounded it would be 0. A missing, empty or unreadable value selects teams, even though the
    // panel starts on free for all.
    const struct {
        std::string ini;
        bool ffa;
    } cases[] = {
        {Ini({"teams = -1"}), true},   {Ini({"teams = -0.5"}), true},
        {Ini({"teams = 0"}), false},   {Ini({"teams = 2"}), false},
        {Ini({"teams ="}), false},     {Ini({"maxplayers = 1"}), false},
        {Ini({"teams = abc"}), false}, {"teams = -1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        Reading r;
        r.Read(c.ini);
        const RecordingHost& h = r.host;
        EXPECT_EQ(h.panel(PanelControl::freeForAllOption).checked, c.ffa);
        EXPECT_EQ(h.panel(PanelControl::teamsOption).checked, !c.ffa);
    }
}

TEST_F(ReaderTest, YesNoSettingsIgnoreCaseAndBlanks) {
    // Unchanged stands for a key that is missing or whose value is neither true nor false.
    enum class Shows { Yes, No, Unchanged };
    using P = PanelControl;
    const struct {
        std::string ini;
        P yes, no;
        Shows shows;
    } cases[] = {
        // "Can players of the same team harm eachother?": friendly fire is on at "true".
        {Ini({"friendlyfire = true"}), P::friendlyFireYes, P::friendlyFireNo, Shows::Yes},
        {Ini({"friendlyfire = TRUE"}), P::friendlyFireYes, P::friendlyFireNo, Shows::Yes},
        {Ini({"friendlyfire = false"}), P::friendlyFireYes, P::friendlyFireNo, Shows::No},
        {"friendlyfire = true", P::friendlyFireYes, P::friendlyFireNo, Shows::Yes},
        {Ini({"friendlyfire = true ; harm"}), P::friendlyFireYes, P::friendlyFireNo, Shows::Yes},
        {Ini({"friendlyfire = maybe"}), P::friendlyFireYes, P::friendlyFireNo, Shows::Unchanged},
        {Ini({"maxplayers = 1"}), P::friendlyFireYes, P::friendlyFireNo, Shows::Unchanged},
        {Ini({"showonradar = true"}), P::radarYes, P::radarNo, Shows::Yes},
        {Ini({"showonradar = false"}), P::radarYes, P::radarNo, Shows::No},
        {"ShowOnRadar = False", P::radarYes, P::radarNo, Shows::No},
        {Ini({"showonradar = 0"}), P::radarYes, P::radarNo, Shows::Unchanged},
        {Ini({"reporttomasterserver = true"}), P::masterListYes, P::masterListNo, Shows::Yes},
        {"reporttomasterserver = true", P::masterListYes, P::masterListNo, Shows::Yes},
        {Ini({"reporttomasterserver = FALSE ; private"}), P::masterListYes, P::masterListNo,
         Shows::No},
        {Ini({"reporttomasterserver = nope"}), P::masterListYes, P::masterListNo, Shows::Unchanged},
    };
    for (const auto& c : cases) {
        // Once from the design state, once after an earlier choice the other way: a
        // recognised value decides either way, anything else leaves the choice standing.
        for (bool startOnYes : {true, false}) {
            SCOPED_TRACE(c.ini + (startOnYes ? " (from Yes)" : " (from No)"));
            Reading r;
            // Has to come before the read, as it sets the earlier choice that the read must
            // override or leave alone.
            r.host.selectOption(startOnYes ? c.yes : c.no);
            r.Read(c.ini);
            const RecordingHost& h = r.host;
            // With "maybe" the result is the starting choice, Yes from Yes and No from No, while
            // "true" gives Yes from either start.
            bool yes = c.shows == Shows::Yes || (c.shows == Shows::Unchanged && startOnYes);
            EXPECT_EQ(h.panel(c.yes).checked, yes);
            EXPECT_EQ(h.panel(c.no).checked, !yes);
        }
    }
}

TEST_F(ReaderTest, PositionTriplesFillTheirBoxes) {
    using P = PanelControl;
    // The value is split at blanks after runs of them were collapsed, so two blanks in "1.5  2.5"
    // do not leave y empty. Missing parts give empty boxes, and a fourth number is ignored. On a
    // last line without a line end, z must still come without a trailing blank.
    const struct {
        std::string ini;
        P x, y, z;
        const char *ex, *ey, *ez;
    } cases[] = {
        {Ini({"playerpos = 1.5 2.5 3.5"}), P::charSelX, P::charSelY, P::charSelZ, "1.5", "2.5",
         "3.5"},
        {"playerpos = 1.5 2.5 3.5", P::charSelX, P::charSelY, P::charSelZ, "1.5", "2.5", "3.5"},
        {Ini({"playerpos = 1.5  2.5"}), P::charSelX, P::charSelY, P::charSelZ, "1.5", "2.5", ""},
        {Ini({"playerpos = 7"}), P::charSelX, P::charSelY, P::charSelZ, "7", "", ""},
        {Ini({"maxplayers = 1"}), P::charSelX, P::charSelY, P::charSelZ, "", "", ""},
        {Ini({"campos = 4 5 6 9"}), P::camPosX, P::camPosY, P::camPosZ, "4", "5", "6"},
        {Ini({"camlook = -7.25 8"}), P::camLookX, P::camLookY, P::camLookZ, "-7.25", "8", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        Reading r;
        r.Read(c.ini);
        const RecordingHost& h = r.host;
        EXPECT_EQ(h.panel(c.x).text, c.ex);
        EXPECT_EQ(h.panel(c.y).text, c.ey);
        EXPECT_EQ(h.panel(c.z).text, c.ez);
    }
}

TEST_F(ReaderTest, TextBoxesShowValuesWithQuotesDropped) {
    Read(Ini({"maxplayers = 32", "listenport = 5192", "password = \"se cret\"",
              "adminpassword = \"ad\"min", "gamename = \"My Server\"", "gamemode = \"dm\"",
              "gamemodeversion = \"1.0\"", "rconport = 5193", "rconmaxusers = 4"}));
    using P = PanelControl;
    EXPECT_EQ(Text(P::maxPlayers), "32");
    EXPECT_EQ(Text(P::listenPort), "5192");
    EXPECT_EQ(Text(P::passwordBox), "se cret");
    // Quotes are dropped wherever they stand in the value, not just at its ends: "ad"min is shown
    // as admin.
    EXPECT_EQ(Text(P::adminPasswordBox), "admin");
    EXPECT_EQ(Text(P::serverNameBox), "My Server");
    EXPECT_EQ(Text(P::gameModeBox), "dm");
    EXPECT_EQ(Text(P::modeVersionBox), "\"1.0\""); // shown as written
    EXPECT_EQ(Text(P::rconPortBox), "5193");
    EXPECT_EQ(Text(P::rconMaxUsersBox), "4");
    // The model keeps the values as written.
    EXPECT_EQ(model.General.Password, "\"se cret\"");
    EXPECT_EQ(model.General.GameName, "\"My Server\"");
}

// --- Reading twice ----------------------------------------------------------------------

TEST_F(ReaderTest, ASecondReadShowsTheSecondFileAlone) {
    // Has more of everything than the second file, as well as a name and world bounds that the
    // second lacks, so whatever the second read fails to clear shows up.
    const std::string first = Ini({
        "gamename = First",
        "worldbounds = 1 2 3 4",
        "class = 0 a",
        "class = 0 b",
        "class = 1 c",
        "class = 2 d",
        "vehicle = 130",
        "vehicle = 131",
        "vehicle = 132",
    });
    const std::string second = Ini({"maxplayers = 9", "class = 0 z", "vehicle = 236"});
    Read(first, "C:\\servers\\first.ini");
    ASSERT_EQ(model.VehicleCount, 3);
    // The letter "c" belongs to team 2. The first file must have filled that row, or there would
    // be nothing for the second read to remove.
    ASSERT_NE(Node("class0c"), nullptr);

    Read(second, "C:\\servers\\second.ini");

    Reading fresh;
    fresh.Read(second, "C:\\servers\\second.ini");
    // Compares without the host, since its log now holds both reads while the fresh one holds a
    // single read.
    EXPECT_EQ(ModelAndTree(), fresh.ModelAndTree());

    // The same, spelt out.
    EXPECT_EQ(tree.node(1).text, "second.ini");
    // The second file has no gamename, so the field must have been emptied by the read itself and
    // not overwritten by a new value.
    EXPECT_EQ(model.General.GameName, "");
    EXPECT_EQ(model.Classes, std::vector<std::string>{"0 z"});
    EXPECT_EQ(model.VehicleCount, 1);
    EXPECT_EQ(KeysStartingWith("vehicle"), std::vector<std::string>{"vehicle01"});
    EXPECT_EQ(Node("vehicle01")->text, "vicechee");
    EXPECT_EQ(ChildrenOf("teams"), std::vector<std::string>{"team0"});
    EXPECT_EQ(KeysStartingWith("class"), std::vector<std::string>{"class0a"});
    EXPECT_EQ(model.ClassSlots[0][1], "");
    EXPECT_EQ(model.ClassSlots[1][0], "");
    EXPECT_EQ(TeamBuffersOf(model)[1], "");
    EXPECT_EQ(model.General.NumberOfTeams, "0");
    // Beyond the fixed nodes there are one team, one vehicle, and four for the class: its own node
    // and those for model, position and weapons.
    EXPECT_EQ(tree.count(), FixedNodeCount + 1 + 1 + 4);
}

} // namespace
} // namespace brindle
