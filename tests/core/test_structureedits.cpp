// What the tree's pop-up menu asks and refuses before it edits: which vehicle, a team's
// confirmation, and keys that name no line. Each refusal leaves the file as it was.

#include "config/inireader.h"
#include "config/recordinghost.h"
#include "tree/structureedits.h"
#include "tree/treebuild.h"

#include <gtest/gtest.h>

#include <string>

namespace brindle {
namespace {

const std::string Ini = "class = 0 7 1 2 3 0 0 0 0 0 0 0\n"
                        "class = 0 8 1 2 3 0 0 0 0 0 0 0\n"
                        "class = 1 9 1 2 3 0 0 0 0 0 0 0\n"
                        "vehicle = 130 1 2 3 0 1 1\n"
                        "vehicle = 131 1 2 3 0 1 1\n";

struct Menu : ::testing::Test {
    Menu() {
        document.open("server.ini", Ini, FileStamp{});
        RecordingHost host;
        SetupTreeView(tree);
        ParseINIText("server.ini", Ini, model, tree, host);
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
    for (const char* answer : {"3", "0", "x", "-1"}) {
        SCOPED_TRACE(answer);
        dialogs.inputAnswers.push_back(answer);
        EXPECT_FALSE(edits.deleteVehicle("class0a", 1));
        EXPECT_EQ(dialogs.calls.back().kind, ScriptedDialogs::Kind::Message);
        EXPECT_EQ(dialogs.calls.back().text, "There is no vehicle " + std::string(answer) + ".");
    }
    EXPECT_FALSE(edits.deleteVehicle("class0a", std::nullopt)) << "cancelled";
    EXPECT_EQ(document.ini().bytes(), Ini);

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

TEST_F(Menu, ANewVehicleStandsWhereTheMapSays) {
    edits.setNewVehiclePlace([] { return WorldPoint{1234.5, -87.25}; });
    ASSERT_TRUE(edits.newVehicle());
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
