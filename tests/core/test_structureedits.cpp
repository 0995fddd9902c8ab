// What the tree's pop-up menu asks and refuses before it edits: which vehicle, a team's
// confirmation, and keys that name no line. Each refusal leaves the file as it was.

#include "core/edit/structureedits.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/treebuild.h"
#include "fakes/scripteddialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace brindle {
namespace {

// Runs StructureEdits as the tree's menu would, with scripted answers in place of the user. The
// fixture loads one text twice: into the document that the edits change, and into the model and
// tree that give node keys their meaning. Answers queued in dialogs decide whether an edit goes
// ahead, the recorded calls show what was asked, and the result is read from the document.
const std::string Ini = "class = 0 7 1 2 3 0 0 0 0 0 0 0\n"
                        "class = 0 8 1 2 3 0 0 0 0 0 0 0\n"
                        "class = 1 9 1 2 3 0 0 0 0 0 0 0\n"
                        "vehicle = 130 1 2 3 0 1 1\n"
                        "vehicle = 131 1 2 3 0 1 1\n";

struct Menu : ::testing::Test {
    Menu() { load(Ini); }
    // Assigns to model and tree in place, because edits was built with these same objects.
    // Document and model must get the same bytes, or a key could lead to the wrong line. An edit
    // triggers no new parse here, so a test calls load for a fresh start.
    void load(const std::string& bytes) {
        model = ServerModel{};
        tree = ConfigTree{};
        document.open("server.ini", bytes, FileStamp{});
        RecordingHost host;
        AddFixedNodes(tree);
        ParseINIText("server.ini", bytes, model, tree, host);
    }
    ServerModel model;
    ConfigTree tree;
    ServerDocument document;
    ScriptedDialogs dialogs;
    StructureEdits edits{model, document, dialogs};
};

TEST(VehicleKeys, NumberFromOne) {
    EXPECT_EQ(VehicleOfKey("vehicle01"), 0u);
    EXPECT_EQ(VehicleOfKey("vehicle100"), 99u);
    for (const char* other : {"vehicle", "vehicle0", "vehicles", "vehicle1x", "cars", "class0a"})
        EXPECT_EQ(VehicleOfKey(other), std::nullopt) << other;
}

TEST_F(Menu, AVehicleNotSelectedIsAskedForAndABadAnswerRefused) {
    // Two vehicles exist and the answer counts from one, so 3 and 0 both miss. The 1 passed with
    // the key does not spare the question, as class0a names no vehicle.
    for (const char* answer : {"3", "0", "x", "-1"}) {
        SCOPED_TRACE(answer);
        dialogs.inputAnswers.push_back(answer);
        EXPECT_FALSE(edits.deleteVehicle("class0a", 1));
        EXPECT_EQ(dialogs.calls.back().kind, ScriptedDialogs::Kind::Message);
        EXPECT_EQ(dialogs.calls.back().text, "There is no vehicle " + std::string(answer) + ".");
    }
    EXPECT_FALSE(edits.deleteVehicle("class0a", std::nullopt)) << "cancelled";
    EXPECT_EQ(document.ini().bytes(), Ini);

    // Trimmed to 2, which is index 1: the 131 line goes and 130 stays.
    dialogs.inputAnswers.push_back(" 2 ");
    ASSERT_TRUE(edits.deleteVehicle("class0a", std::nullopt));
    EXPECT_EQ(document.ini().vehicleCount(), 1u);
    EXPECT_EQ(document.ini().vehicleLine(0), "130 1 2 3 0 1 1");
    // A selected vehicle is not asked about.
    const std::size_t asked = dialogs.calls.size();
    ASSERT_TRUE(edits.deleteSelected("vehicle01"));
    EXPECT_EQ(dialogs.calls.size(), asked);
    EXPECT_EQ(document.ini().vehicleCount(), 0u);
}

TEST_F(Menu, ATeamOfOneLineGoesWithoutAQuestionAndAKeyOfNoClassIsRefused) {
    // In these keys the letter is the team and the digit the class within it: 0b is the first
    // class of team 1, which has a single line. By the same rule class9a would be a tenth class of
    // team 0, which has two.
    ASSERT_TRUE(edits.deleteTeam("stat_weapon0b"));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(document.ini().classCount(), 2u);
    for (const char* key : {"teams", "cars", "vehicle01", "class9a", ""}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(edits.deleteTeam(key));
        EXPECT_FALSE(edits.deleteClass(key));
    }
    EXPECT_EQ(document.ini().classCount(), 2u);
}

TEST(TeamKeys, TheTeamNodesNumber) {
    EXPECT_EQ(TeamOfKey("team3"), 3);
    EXPECT_EQ(TeamOfKey("team15"), 15);
    for (const char* other : {"teams", "team", "team16", "team-1", "team2x", "class0a"})
        EXPECT_EQ(TeamOfKey(other), std::nullopt) << other;
}

// Teams are numbered without gaps, so the teams above one that goes move down a number; the
// user is told so before anything changes.
TEST_F(Menu, ATeamWithTeamsAboveItAsksAndTheyMoveDown) {
    dialogs.messageAnswers.push_back(MessageAnswer::No);
    EXPECT_FALSE(edits.deleteSelected("team0"));
    EXPECT_EQ(document.ini().bytes(), Ini);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls.back().text, "Delete Team 0 with its 2 classes? Team 01 becomes "
                                         "Team 0, so the teams stay numbered without a gap.");
    dialogs.messageAnswers.push_back(MessageAnswer::Yes);
    ASSERT_TRUE(edits.deleteSelected("team0"));
    // Both team 0 lines are gone and the 9 line changes from team 1 to team 0; the vehicle lines
    // are untouched.
    EXPECT_EQ(document.ini().bytes(), "class = 0 9 1 2 3 0 0 0 0 0 0 0\n"
                                      "vehicle = 130 1 2 3 0 1 1\n"
                                      "vehicle = 131 1 2 3 0 1 1\n");

    // A team's last class takes the team with it; the last team's asks nothing.
    load("class = 0 7\nclass = 1 8\nclass = 2 9\nclass = 3 6\n");
    dialogs.calls.clear();
    dialogs.messageAnswers.push_back(MessageAnswer::Yes);
    ASSERT_TRUE(edits.deleteSelected("stat_modelid0b"));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls.back().text,
              "Delete the last class of Team 01? Teams 02 to 03 move down one number, so the "
              "teams stay numbered without a gap.");
    // 8 was the one class of team 1, so 9 moves from team 2 to 1 and 6 from 3 to 2.
    EXPECT_EQ(document.ini().bytes(), "class = 0 7\nclass = 1 9\nclass = 2 6\n");
    load("class = 0 7\nclass = 1 8\n");
    dialogs.calls.clear();
    ASSERT_TRUE(edits.deleteClass("class0b"));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(document.ini().bytes(), "class = 0 7\n");
}

TEST_F(Menu, ANewClassOnATeamNodeJoinsThatTeam) {
    ASSERT_TRUE(edits.newClass("team1"));
    EXPECT_EQ(document.ini().classLine(3), "1 9 1 2 3 0 0 0 0 0 0 0");
    EXPECT_EQ(document.undoName(), "New class in Team 01");
}

TEST_F(Menu, ANewVehicleStandsWhereTheMapSays) {
    edits.setNewVehiclePlace([] { return WorldPoint{1234.5, -87.25}; });
    ASSERT_TRUE(edits.newVehicle());
    // x and y come from the callback; the rest is not a copy of the last vehicle line, which
    // begins with 131.
    EXPECT_EQ(document.ini().vehicleLine(2), "130 1234.5 -87.25 10 0 -1 -1");
    EXPECT_EQ(document.undoName(), "New vehicle");
}

TEST_F(Menu, TheNodeAfterLinesIsTheLineItselfOrItsNeighbour) {
    DocumentChange change;
    change.kind = DocumentChange::Kind::Lines;
    change.key = "class";
    change.classIndex = 2;
    EXPECT_EQ(KeyAfterLines(model, tree, document.ini(), change), "class0b");
    change.classIndex = 7; // past the end: the last line's
    EXPECT_EQ(KeyAfterLines(model, tree, document.ini(), change), "class0b");
    change.key = "vehicle";
    change.vehicleIndex = 5;
    EXPECT_EQ(KeyAfterLines(model, tree, document.ini(), change), "vehicle02");
}

} // namespace
} // namespace brindle
