// The general panels' link to the file: what a value fills in (the read and an undo alike),
// what each option button and x y z row writes, and which values fail their checks on save.

#include "core/edit/generalchecks.h"
#include "core/edit/serverdocument.h"
#include "core/ini/configtree.h"
#include "core/ini/generalcontrols.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servermodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindle {
namespace {

// Flattens a fill into one string, so a single comparison covers the texts in their order, the
// chosen option and the recognised flag. A fill that sets nothing but is recognised gives an empty
// string, which is what the worldbounds row below expects.
std::string Describe(const GeneralFill& fill) {
    std::string out;
    for (const auto& [control, text] : fill.texts)
        out += std::string(Info(control).name) + "=" + text + ";";
    if (fill.option)
        out += std::string("select ") + Info(*fill.option).name + ";";
    // Written as its own marker so that a value naming no button differs from a key with nothing
    // to fill: needpassword "yes" gives "unrecognised;", worldbounds gives "".
    if (!fill.recognised)
        out += "unrecognised;";
    return out;
}

TEST(GeneralFill, EachKeyFillsItsControlsAsTheReadDoes) {
    struct Case {
        const char* key;
        const char* value;
        const char* expected;
    };
    // The rows pin where keys differ. maxplayers keeps its trailing blank and listenport its
    // quotes, while password, adminpassword and gamename lose even inner quotes ("a"b" becomes
    // ab). An empty needpassword or teams still picks a button, but an empty friendlyfire is
    // unrecognised. A coordinate row fills three boxes whatever it is given: "1 2" leaves Z as an
    // empty text and a fourth number is dropped.
    const Case cases[] = {
        {"maxplayers", "32 ", "maxPlayers=32 ;"},
        {"listenport", "\"5192\"", "listenPort=\"5192\";"},
        {"password", "\"hunter2\"", "txtPass=hunter2;"},
        {"adminpassword", "\"a\"b\"", "txtAdminPass=ab;"},
        {"gamename", "My \"Best\" Server", "txtServerName=My Best Server;"},
        {"gamemode", "\"dm\"", "txtGameMode=dm;"},
        {"gamemodeversion", "\"1.0\"", "txtModeVersion=\"1.0\";"},
        {"rconport", "5193", "Text1=5193;"},
        {"rconmaxusers", "", "Text2=;"},
        {"playerpos", "1.5 2.5 3.5", "charSelX=1.5;charSelY=2.5;charSelZ=3.5;"},
        {"campos", "1 2", "camPosX=1;camPosY=2;camPosZ=;"},
        {"camlook", "", "camLookX=;camLookY=;camLookZ=;"},
        {"camlook", "1 2 3 4", "camLookX=1;camLookY=2;camLookZ=3;"},
        {"needpassword", "True", "select PWTrue;"},
        {"needpassword", " f a l s e ", "select PWFalse;"},
        {"needpassword", "", "select PWFalse;"},
        {"needpassword", "yes", "unrecognised;"},
        {"teams", "-1", "select optFFA;"},
        {"teams", "-0.5", "select optFFA;"},
        {"teams", "0", "select optTeams;"},
        {"teams", "2", "select optTeams;"},
        {"teams", "", "select optTeams;"},
        {"teams", "abc", "select optTeams;"},
        {"reporttomasterserver", "true ", "select optMasterYes;"},
        {"reporttomasterserver", "FALSE", "select optMasterNo;"},
        {"reporttomasterserver", "", "unrecognised;"},
        {"showonradar", "true", "select optSORyes;"},
        {"showonradar", "no", "unrecognised;"},
        {"friendlyfire", "true", "select optFFYes;"},
        {"friendlyfire", "TRUE", "select optFFYes;"},
        {"friendlyfire", "false", "select optFFNo;"},
        {"friendlyfire", "", "unrecognised;"},
        {"worldbounds", "1 2 3 4", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = [" + c.value + "]");
        EXPECT_EQ(Describe(FillForGeneralKey(c.key, c.value)), c.expected);
    }
}

TEST(GeneralFill, EveryPanelControlBelongsToAKeyWhoseFillReachesIt) {
    // Walks the enum by index, so a control added below PanelControlCount is tested without
    // touching this loop. The cast relies on the enum values running from 0 without gaps.
    for (std::size_t i = 0; i < PanelControlCount; ++i) {
        const auto control = static_cast<PanelControl>(i);
        SCOPED_TRACE(Info(control).name);
        const std::string_view key = GeneralKeyOf(control);
        ASSERT_FALSE(key.empty());
        EXPECT_FALSE(GeneralEditName(key).empty());
        bool reached = false;
        // Between them these values reach both sides of each pair and the boxes: "true" and
        // "false" for the yes/no keys, "-1" and "0" for the two teams buttons, "1 2 3" for a
        // coordinate row. A control whose key needs some other value would have to have it added
        // here.
        for (const char* value : {"true", "false", "-1", "0", "1 2 3"}) {
            const GeneralFill fill = FillForGeneralKey(key, value);
            // An empty option compares unequal to any control, so a fill holding just texts falls
            // through to the loop below.
            reached = reached || fill.option == control;
            for (const auto& text : fill.texts)
                reached = reached || text.first == control;
        }
        EXPECT_TRUE(reached);
    }
    // Matches the number of distinct keys in the table of the test above, leaving out worldbounds,
    // which fills nothing. A key added to the panels must change this number and should get rows
    // there too.
    EXPECT_EQ(PanelGeneralKeys().size(), 17u);
    EXPECT_EQ(GeneralEditName("friendlyfire"), "Friendly fire");
    EXPECT_EQ(GeneralEditName("playerpos"), "Character select position");
}

// The option pair a control belongs to, as the read leaves it.
bool ReadBackChecked(const std::string& bytes, PanelControl option) {
    // Built afresh on each call, so a button checked by one case cannot make the next one pass.
    ServerModel model;
    ConfigTree tree;
    RecordingHost host;
    ParseINIText("server.ini", bytes, model, tree, host);
    // Both halves are needed: a read that left the two buttons of a pair checked together, or
    // neither, must fail.
    return host.panel(option).checked && !host.panel(Partner(option)).checked;
}

// Runs ten buttons over five starting files. Each case writes the button's value into the
// document, then checks it twice: through the full read into a host, and through the fill for that
// key alone.
TEST(OptionValues, EveryButtonWritesAValueThatReadsBackToTheSameChoice) {
    const PanelControl options[] = {
        PanelControl::needPasswordYes,  PanelControl::needPasswordNo, PanelControl::teamsOption,
        PanelControl::freeForAllOption, PanelControl::masterListYes,  PanelControl::masterListNo,
        PanelControl::radarYes,         PanelControl::radarNo,        PanelControl::friendlyFireYes,
        PanelControl::friendlyFireNo,
    };
    // The value the file starts with: the other choice, a value naming none, absent; in the
    // middle, with an inline comment, and last without a final line end.
    const char* starts[] = {
        "Key = other\r\nGameName = x\r\n",
        "Key = other ; said so\r\nGameName = x\r\n",
        "GameName = x\r\nKey = other",
        "GameName = x\r\n",
        "GameName = x",
    };
    for (PanelControl option : options) {
        const std::string key(GeneralKeyOf(option));
        // The file starts on the opposite choice, so a write that did nothing would be caught. The
        // "3" matters when the partner is the teams button: a file for freeForAllOption then
        // starts with 3.
        const std::string other = OptionValue(Partner(option), "3");
        for (const char* start : starts) {
            std::string text = start;
            // Two of the starts hold no "Key", which makes them the absent-key cases, and they
            // pass through unchanged. For freeForAllOption the second start becomes "teams = 3 ;
            // said so".
            if (const auto at = text.find("Key"); at != std::string::npos)
                text.replace(at, 3, key);
            if (const auto at = text.find("other"); at != std::string::npos)
                text.replace(at, 5, other);
            SCOPED_TRACE(std::string(Info(option).name) + " over [" + text + "]");
            ServerDocument document;
            document.open("server.ini", text, FileStamp{});
            // The "2" stands for a number of teams already held, so teamsOption is tested with a
            // number other than its default of 0. The checks below read what this call wrote,
            // hence the assert.
            ASSERT_TRUE(document.setGeneral(key, OptionValue(option, "2"), "choice"));
            EXPECT_TRUE(ReadBackChecked(document.ini().bytes(), option));
            // Named by the value itself, not left to the button that showed before.
            EXPECT_EQ(FillForGeneralKey(key, document.ini().general(key).value_or("")).option,
                      option);
        }
    }
    // The loop above proves just that values read back to the same choice, which other spellings
    // could do as well. These lines fix the exact text, and show that teams writes 0 unless it is
    // handed a number to keep.
    EXPECT_EQ(OptionValue(PanelControl::friendlyFireYes), "true");
    EXPECT_EQ(OptionValue(PanelControl::friendlyFireNo), "false");
    EXPECT_EQ(OptionValue(PanelControl::freeForAllOption), "-1");
    EXPECT_EQ(OptionValue(PanelControl::teamsOption), "0");
    EXPECT_EQ(OptionValue(PanelControl::teamsOption, "4"), "4");
}

TEST(OptionValues, TeamsKeepsOnlyANumberOfZeroOrMore) {
    struct Case {
        const char* value;
        std::optional<std::string> kept;
    };
    // Blanks around the number are trimmed, but the number itself is not rounded: " 3 " gives "3"
    // and "1.5" stays "1.5". An empty or non-numeric value has nothing to keep, although the fill
    // still selects optTeams for it.
    const Case cases[] = {
        {"2", "2"},         {" 3 ", "3"},          {"0", "0"}, {"1.5", "1.5"}, {"-1", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TeamsNumberToKeep(c.value), c.kept);
    }
}

TEST(Coordinates, TheRowWritesWhatTheReadSplitsBackIntoTheSameBoxes) {
    struct Case {
        // Here held is the value the key had before, and an absent value means the row is refused.
        // The text in why is just the start of the message expected on refusal.
        std::array<std::string, 3> boxes;
        const char* held;
        std::optional<std::string> value;
        const char* why;
    };
    // Empty boxes at the end are left out, so "1", "2", "" writes "1 2". A gap before a filled box
    // is refused, because "1", "", "3" would read back with 3 in Y. Numbers held past the third
    // are carried over, giving "1 2 3 9 8", and then an empty Z is refused too, since the held 9
    // would slide into it. A blank inside a box would split it the same way.
    const Case cases[] = {
        {{"1.5", "2.5", "3.5"}, "0 0 0", "1.5 2.5 3.5", ""},
        {{"1", "2", ""}, "", "1 2", ""},
        {{"", "", ""}, "1 2 3", "", ""},
        {{"-7", "", ""}, "1 2 3 ", "-7", ""},
        {{"1", "2", "3"}, "0 0 0 9 8", "1 2 3 9 8", ""},
        {{"", "2", "3"}, "", std::nullopt, "X is empty"},
        {{"1", "", "3"}, "", std::nullopt, "Y is empty"},
        {{"1", "2", ""}, "0 0 0 9", std::nullopt, "Z is empty"},
        {{"1 2", "3", "4"}, "", std::nullopt, "X holds a blank"},
        {{"1", "2", "3\t"}, "", std::nullopt, "Z holds a blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes[0] + "|" + c.boxes[1] + "|" + c.boxes[2] + " held " + c.held);
        std::string why;
        const std::optional<std::string> value = ComposeCoordinates(c.boxes, c.held, &why);
        EXPECT_EQ(value, c.value);
        // Compares just as much of the message as the row gives. For accepted rows that is
        // nothing, so this passes whatever why holds.
        EXPECT_EQ(why.substr(0, std::string(c.why).size()), c.why);
        if (!value)
            continue;
        // Read back through the document and the fill, the boxes show what was typed.
        ServerDocument document;
        document.open("server.ini", "PlayerPos = 0 0 0\r\n", FileStamp{});
        ASSERT_TRUE(document.setGeneral("playerpos", *value, "Character select position"));
        // The row that clears the three boxes writes an empty value. Falling back to "" lets it go
        // through the same fill, which must then give three empty texts.
        const GeneralFill fill =
            FillForGeneralKey("playerpos", document.ini().general("playerpos").value_or(""));
        // Must stop the test here, as the loop indexes three texts.
        ASSERT_EQ(fill.texts.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(fill.texts[i].second, c.boxes[i]);
    }
}

TEST(FailedChecks, EachFailingValueIsNamedInWordsWithItsRangeAndMissingKeysAreNotChecked) {
    struct Case {
        const char* ini;
        std::vector<std::string> failed;
    };
    const std::string port = "a port number from 1 to 65535";
    // Rounding decides the edges: 65534.5 becomes 65534 and passes, 65535.5 becomes 65536 and
    // fails, 0.5 becomes 0 and fails, 0.6 becomes 1 and passes. An empty value gets its own
    // wording, while a key that is absent gives no failure.
    const Case cases[] = {
        {"MaxPlayers = 32\r\nListenPort = 5192\r\nRconPort = 5193\r\nRconMaxUsers = 4\r\n"
         "Teams = -1\r\n",
         {}},
        {"GameName = nothing checked here\r\n", {}},
        {"MaxPlayers = 51\r\n", {"Maximum players must be a number from 1 to 50, not '51'"}},
        {"MaxPlayers = 200\r\n", {"Maximum players must be a number from 1 to 50, not '200'"}},
        {"MaxPlayers = 0\r\n", {"Maximum players must be a number from 1 to 50, not '0'"}},
        {"MaxPlayers = .5\r\n", {"Maximum players must be a number from 1 to 50, not '.5'"}},
        {"MaxPlayers = ab\r\n", {"Maximum players must be a number from 1 to 50, not 'ab'"}},
        {"MaxPlayers =\r\n", {"Maximum players is empty: it must be a number from 1 to 50"}},
        {"MaxPlayers = 50", {}},
        {"ListenPort = abc\r\n", {"Listen port must be " + port + ", not 'abc'"}},
        // Ports: 1 to 65535, rounded halves to even as every count here.
        {"ListenPort = -1\r\n", {"Listen port must be " + port + ", not '-1'"}},
        {"ListenPort = 0\r\n", {"Listen port must be " + port + ", not '0'"}},
        {"ListenPort = 1\r\nRconPort = 65535\r\n", {}},
        {"ListenPort = 65536\r\n", {"Listen port must be " + port + ", not '65536'"}},
        {"ListenPort = 99999\r\n", {"Listen port must be " + port + ", not '99999'"}},
        {"ListenPort = 65535.5\r\n", {"Listen port must be " + port + ", not '65535.5'"}},
        {"ListenPort = 65534.5\r\n", {}},
        {"ListenPort = \r\n", {"Listen port is empty: it must be " + port}},
        {"RconPort = 0\r\n", {"Remote console port must be " + port + ", not '0'"}},
        {"RconPort = 0.5\r\n", {"Remote console port must be " + port + ", not '0.5'"}},
        {"RconPort = 0.6\r\n", {}},
        {"RconPort = 70000\r\n", {"Remote console port must be " + port + ", not '70000'"}},
        {"RconPort = x1\r\n", {"Remote console port must be " + port + ", not 'x1'"}},
        {"RconMaxUsers = many\r\n",
         {"Remote console users must be a number from 1 to 2147483647, not 'many'"}},
        {"RconMaxUsers = 1e12\r\n",
         {"Remote console users must be a number from 1 to 2147483647, not '1e12'"}},
        {"RconMaxUsers = 70000\r\n", {}},
        {"Teams = abc\r\n", {"Gameplay must be a number (0 or more: teams, -1: FFA), not 'abc'"}},
        {"Teams = 3\r\n", {}},
        // In the panels' order, whatever the file's; the last occurrence counts.
        {"RconMaxUsers = 0\r\nListenPort = 5192\r\nListenPort = abc\r\nMaxPlayers = 99\r\n",
         {"Maximum players must be a number from 1 to 50, not '99'",
          "Listen port must be " + port + ", not 'abc'",
          "Remote console users must be a number from 1 to 2147483647, not '0'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // Compares whole lists, so an extra message, a missing one or a different order fails the
        // case.
        EXPECT_EQ(FailedGeneralChecks(IniDocument(c.ini)), c.failed);
    }
}

// The live checks of the boxes agree with the save's list, at the edges of each range.
TEST(FailedChecks, TheBoxesChecksAndTheSavesAgree) {
    struct Case {
        const char* text;
        bool port;
        bool users;
    };
    // 65536 and 2147483647 tell the two ranges apart, being too large for a port but fine for a
    // user count; 2147483648 is one past both. Blanks around a number are accepted, letters after
    // it are not.
    const Case cases[] = {
        {"1", true, true},           {"65535", true, true},        {"65536", false, true},
        {"0", false, false},         {"-1", false, false},         {"&H10", true, true},
        {"2147483647", false, true}, {"2147483648", false, false}, {"", false, false},
        {" 80 ", true, true},        {"80a", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckListenPort(c.text), c.port);
        EXPECT_EQ(CheckRconPort(c.text), c.port);
        EXPECT_EQ(CheckRconValue(c.text), c.users);
        // The box checks return true for a good value, whereas this returns the failure text, so
        // an empty result is the one that means good.
        EXPECT_EQ(GeneralCheckFailure("listenport", c.text).empty(), c.port);
        EXPECT_EQ(GeneralCheckFailure("rconport", c.text).empty(), c.port);
        EXPECT_EQ(GeneralCheckFailure("rconmaxusers", c.text).empty(), c.users);
    }
}

TEST(LineChecks, EachFieldOfAClassOrVehicleLineNamesWhatItTakes) {
    struct Case {
        bool vehicle;
        const char* line;
        std::vector<std::string> failed;
    };
    // Fields are judged by position, and a line that stops early is checked as far as it goes: "1
    // 5" passes. In "0 1 1 2 3 0 gun 10 0 -4" the seventh field is Weapon1 and the tenth Ammo2,
    // and both are reported, left to right. A decimal comma is refused, and a vehicle model of
    // 145.5 is accepted.
    const Case cases[] = {
        {false, "0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0", {}},
        {false, "15 0 1 2 3", {}},
        {false, "1 5", {}},
        {false, "16 23", {"Team must be a team number from 0 to 15, not '16'"}},
        {false, "99 23", {"Team must be a team number from 0 to 15, not '99'"}},
        {false, "-1 23", {"Team must be a team number from 0 to 15, not '-1'"}},
        {false, "0 abc", {"Model must be a model number, 0 or more, not 'abc'"}},
        {false, "0 1 x 2 3,5", {"X must be a number, not 'x'", "Z must be a number, not '3,5'"}},
        {false,
         "0 1 1 2 3 0 gun 10 0 -4",
         {"Weapon1 must be a weapon number, 0 or more, not 'gun'",
          "Ammo2 must be a count of rounds, 0 or more, not '-4'"}},
        // Past the known fields the server decides: not checked.
        {false, "0 1 1 2 3 0 0 0 0 0 0 0 extra", {}},
        {true, "130 -100.0 20.0 10.0 0 1 1", {}},
        {true, "236 0 0 0 0 -1 -1 extra", {}},
        {true, "145.5 0 0", {}},
        {true, "abc", {"Model must be a vehicle model from 130 to 236, not 'abc'"}},
        {true, "129 0 0 0", {"Model must be a vehicle model from 130 to 236, not '129'"}},
        {true, "237", {"Model must be a vehicle model from 130 to 236, not '237'"}},
        {true, "130 0 0 0 east", {"Angle must be a number, not 'east'"}},
        {true, "130 0 0 0 0 red -1", {"Colour1 must be a colour number (-1: random), not 'red'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.vehicle ? VehicleLineFailures(c.line) : ClassLineFailures(c.line), c.failed);
    }
    // One field alone says the same as within its line.
    EXPECT_EQ(ClassFieldFailure(0, "99"), "Team must be a team number from 0 to 15, not '99'");
    EXPECT_EQ(VehicleFieldFailure(0, ""),
              "Model is empty: it must be a vehicle model from 130 to 236");
    // Indexes count from 0, so 12 is the first field past the twelve of a class line and 7 the
    // first past the seven of a vehicle line. Both accept anything, like "extra" in the rows
    // above.
    EXPECT_EQ(ClassFieldFailure(12, "anything"), "");
    EXPECT_EQ(VehicleFieldFailure(7, "anything"), "");
}

} // namespace
} // namespace brindle
