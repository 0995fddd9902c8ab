// Lines added and removed through the document: where a new line goes, what a removal takes
// with it, the team rules, and undo back to the bytes as read, in memory and on disk.

#include "core/edit/serverdocument.h"
#include "realfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindle {
namespace {

// Turns a change into a short string, so that a test can compare a whole sequence of notices at
// once: a class line removed at index 2 gives "-class 2", a vehicle line added at index 0 gives
// "+vehicle 0".
std::string Describe(const DocumentChange& c) {
    // A change of another kind still leaves an entry, so an unexpected notice makes a comparison
    // fail instead of passing unseen.
    if (c.kind != DocumentChange::Kind::Lines)
        return "other";
    // The key decides which of the two indexes is read; whatever is not "class" is taken for a
    // vehicle.
    const std::size_t index = c.key == "class" ? c.classIndex : c.vehicleIndex;
    return (c.removed ? "-" : "+") + c.key + " " + std::to_string(index);
}

// Holds one document, watched from construction on, and the list of what its observer was told.
struct Lines : ::testing::Test {
    void open(const std::string& bytes) {
        document.open("server.ini", bytes, FileStamp{});
        // Cleared after the open, so `told` holds only what the edits of the test cause.
        told.clear();
    }
    // Does `edit`, checks the bytes, then undo to the original and redo to the edit again.
    void roundTrip(const std::string& before, const std::string& after,
                   const std::function<bool(std::string*)>& edit) {
        open(before);
        std::string error;
        // A failed ASSERT leaves only this helper, not the loop that calls it, so the cases after
        // it still run.
        ASSERT_TRUE(edit(&error)) << error;
        EXPECT_EQ(document.ini().bytes(), after);
        ASSERT_TRUE(document.undo());
        EXPECT_EQ(document.ini().bytes(), before);
        // Getting the bytes back is not enough: the document must also know that it is again as it
        // was opened.
        EXPECT_FALSE(document.isModified());
        ASSERT_TRUE(document.redo());
        EXPECT_EQ(document.ini().bytes(), after);
    }
    Lines() {
        subscription =
            document.addObserver([this](const DocumentChange& c) { told.push_back(Describe(c)); });
    }
    // Members are destroyed in reverse order, so the subscription goes before `told` and
    // `document`, which its callback and its registration use. Keep it declared last.
    ServerDocument document;
    std::vector<std::string> told;
    DocumentSubscription subscription;
};

// The place depends on the team, the first number of the line. With classes of teams 0 and 1 in
// the file, a line for team 0 goes between them, while "2 5" finds no class of its team and goes
// after the last class line. The new line copies the indent, the spelling and the line end of its
// neighbour. After a class line that ends the file without a line end, the new last line has none
// either.
TEST_F(Lines, ANewClassGoesAfterTheLastClassOfItsTeamInTheFilesLineEnds) {
    const struct {
        const char* what;
        const char* before;
        const char* line;
        const char* after;
    } cases[] = {
        {"into the first of two teams, CR LF",
         "MaxPlayers = 8\r\nclass = 0 1 0 0 0 0 0 0 0 0 0 0\r\nclass = 1 2 0 0 0 0 0 0 0 0 0 0\r\n"
         "; end\r\n",
         "0 9 1 2 3 0 0 0 0 0 0 0",
         "MaxPlayers = 8\r\nclass = 0 1 0 0 0 0 0 0 0 0 0 0\r\nclass = 0 9 1 2 3 0 0 0 0 0 0 0\r\n"
         "class = 1 2 0 0 0 0 0 0 0 0 0 0\r\n; end\r\n"},
        {"spelled and indented as the line it follows, LF",
         "  Class=0 1 ; first\nvehicle = 130 0 0 0 0 1 1\n", "0 2",
         "  Class=0 1 ; first\n  Class=0 2\nvehicle = 130 0 0 0 0 1 1\n"},
        {"a team without classes goes after the last class",
         "class = 0 1\r\nclass = 1 2\r\nvehicle = 130\r\n", "2 5",
         "class = 0 1\r\nclass = 1 2\r\nclass = 2 5\r\nvehicle = 130\r\n"},
        {"after a last line without a line end", "a = 1\nclass = 0 1", "0 2",
         "a = 1\nclass = 0 1\nclass = 0 2"},
        {"no class line yet: at the end", "MaxPlayers = 8\r\nvehicle = 130\r\n", "0 7",
         "MaxPlayers = 8\r\nvehicle = 130\r\nclass = 0 7\r\n"},
        {"no class line and no line end at all", "MaxPlayers = 8", "0 7",
         "MaxPlayers = 8\r\nclass = 0 7\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        roundTrip(c.before, c.after,
                  [&](std::string* error) { return document.addClassLine(c.line, error); });
    }
}

// The position follows the last vehicle line that has a value: "vehicle =" does not count, so the
// new line goes before it. Without any vehicle the line goes to the end, but ahead of a closing
// comment and the blank line before that. An empty file has no line end to copy and gets CR LF.
TEST_F(Lines, ANewVehicleGoesAfterTheLastVehicle) {
    const struct {
        const char* what;
        const char* before;
        const char* after;
    } cases[] = {
        {"CR LF, an empty vehicle line is no vehicle",
         "vehicle = 131 1 2 3 0 1 1\r\nclass = 0 1\r\nvehicle = 132\r\nvehicle =\r\n",
         "vehicle = 131 1 2 3 0 1 1\r\nclass = 0 1\r\nvehicle = 132\r\nvehicle = 130 5 6 7 0 -1 "
         "-1\r\nvehicle =\r\n"},
        {"bare CR", "vehicle = 131\rclass = 0 1\r",
         "vehicle = 131\rvehicle = 130 5 6 7 0 -1 -1\rclass = 0 1\r"},
        {"no vehicle yet, LF", "class = 0 1\n", "class = 0 1\nvehicle = 130 5 6 7 0 -1 -1\n"},
        {"an empty file", "", "vehicle = 130 5 6 7 0 -1 -1\r\n"},
        {"no vehicle yet: before the closing comment", "class = 0 1\r\n\r\n; THE END\r\n",
         "class = 0 1\r\nvehicle = 130 5 6 7 0 -1 -1\r\n\r\n; THE END\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        roundTrip(c.before, c.after, [&](std::string* error) {
            return document.addVehicleLine("130 5 6 7 0 -1 -1", error);
        });
    }
}

// An index counts only lines with a value: in 130, empty, 131 the vehicle with index 1 is 131. A
// last line without a line end takes the one before it along, so "class = 0 1\nclass = 0 2"
// becomes "class = 0 1", without an end, as the file was before.
TEST_F(Lines, ADeletedLineGoesWithItsLineEndAndNothingElseMoves) {
    const struct {
        const char* what;
        bool vehicle;
        std::size_t index;
        const char* before;
        const char* after;
    } cases[] = {
        {"a class in the middle", false, 1, "class = 0 1\r\nclass = 0 2 ; x\r\nclass = 0 3\r\n",
         "class = 0 1\r\nclass = 0 3\r\n"},
        {"a last line without a line end takes the one before", false, 1,
         "class = 0 1\nclass = 0 2", "class = 0 1"},
        {"the only line", false, 0, "class = 0 1", ""},
        {"an empty vehicle line does not count", true, 1,
         "vehicle = 130\r\nvehicle =\r\nvehicle = 131\r\n; tail",
         "vehicle = 130\r\nvehicle =\r\n; tail"},
        {"blank lines and comments around stay", true, 0, "; a\n\nvehicle = 130\n\n; b\n",
         "; a\n\n\n; b\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        roundTrip(c.before, c.after, [&](std::string* error) {
            return c.vehicle ? document.deleteVehicle(c.index, error)
                             : document.deleteClass(c.index, error);
        });
    }
}

// The organiser stops at a gap in the team numbers, so the teams above a deleted one move
// down a number in the same step: only their team token changes.
TEST_F(Lines, ATeamGoesWithEveryClassOfItsNumberAndTheTeamsAboveMoveDown) {
    // Team tokens are compared as numbers: "01" and "1.4" both belong to team 1 and go with it. A
    // team above moves down by exactly one, so with team 1 deleted 3 becomes 2 and an older gap
    // remains. "x" and 16 are no team numbers and stay as they are. A renumbered token is written
    // without a leading zero: "02" becomes "1", with the blanks and the tab around it kept.
    const struct {
        const char* what;
        int team;
        const char* before;
        const char* after;
    } cases[] = {
        {"every spelling of the number goes, wherever it stands", 1,
         "class = 0 1\r\nclass = 1 2\r\n; keep\r\nclass = 01 3\r\nclass = 2 4\r\nclass = 1.4 5",
         "class = 0 1\r\n; keep\r\nclass = 1 4"},
        {"the last team: nothing else changes", 2, "class = 0 1\nclass = 1 2\nclass = 2 3\n",
         "class = 0 1\nclass = 1 2\n"},
        {"team 0: the others keep their blanks, tabs and comments", 0,
         "class = 0 1\nclass =  02\t7  8 ; two\nclass=1 9\n[x]\n",
         "class =  1\t7  8 ; two\nclass=0 9\n[x]\n"},
        {"a gap already there stays; a line the organiser skips is left", 1,
         "class = 0 1\nclass = 1 2\nclass = x 5\nclass = 3 3\nclass = 16 4\n",
         "class = 0 1\nclass = x 5\nclass = 2 3\nclass = 16 4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        roundTrip(c.before, c.after,
                  [&](std::string* error) { return document.deleteTeam(c.team, error); });
    }
    // The document still holds the last case, with its deletion redone: teams 0 and 2, and the two
    // lines with "x" and 16, which teamsAbove leaves out.
    EXPECT_EQ(document.undoName(), "Delete Team 01");
    EXPECT_EQ(document.teamsAbove(0), (std::vector<int>{2}));
    std::string error;
    // A team without any class cannot be deleted, and the error names its number.
    EXPECT_FALSE(document.deleteTeam(5, &error));
    EXPECT_NE(error.find("team 5"), std::string::npos) << error;
}

// Teams 0 and 2 are taken, so the new one is 1. The 5 at the start of the given line is replaced
// by that number and the rest is copied.
TEST_F(Lines, ANewTeamTakesTheLowestFreeNumberAndCopiesTheLine) {
    roundTrip(
        "class = 0 1 2 3 4 0 0 0 0 0 0 0\r\nclass = 2 1\r\n",
        "class = 0 1 2 3 4 0 0 0 0 0 0 0\r\nclass = 2 1\r\nclass = 1 7 2 3 4 0 0 0 0 0 0 0\r\n",
        [&](std::string* error) {
            // Starts at a value that is no team, so the check below shows that addTeam filled it
            // in.
            int team = -1;
            const bool done = document.addTeam("5 7 2 3 4 0 0 0 0 0 0 0", error, &team);
            EXPECT_EQ(team, 1);
            return done;
        });
    EXPECT_EQ(document.undoName(), "New class in Team 01");

    // One class for each of the numbers 0 to 15 leaves none free, so addTeam must refuse and leave
    // the bytes alone.
    std::string full;
    for (int t = 0; t < 16; ++t)
        full += "class = " + std::to_string(t) + " 1\n";
    open(full);
    std::string error;
    EXPECT_FALSE(document.addTeam("0 1", &error));
    EXPECT_NE(error.find("16 teams"), std::string::npos) << error;
    EXPECT_EQ(document.ini().bytes(), full);
}

TEST_F(Lines, ATeamRunHoldsAtMost33Classes) {
    std::string bytes;
    for (int i = 0; i < 33; ++i)
        bytes += "class = 3 " + std::to_string(i) + "\n";
    // The class of team 4 after the run shows that the place for a new line of team 3 would be
    // inside the file, not at its end.
    bytes += "class = 4 1\n";
    open(bytes);
    std::string error;
    EXPECT_FALSE(document.addClassLine("3 99", &error));
    EXPECT_NE(error.find("Team 03 already holds 33 classes"), std::string::npos) << error;
    EXPECT_EQ(document.ini().bytes(), bytes);
    // A refused edit leaves no undo step behind.
    EXPECT_FALSE(document.canUndo());

    // A line the organiser skips does not break the run, nor count in it.
    open("class = 3 1\nclass = x 2\nclass = 3 3\n");
    ASSERT_TRUE(document.addClassLine("3 4", &error)) << error;
    EXPECT_EQ(document.ini().bytes(), "class = 3 1\nclass = x 2\nclass = 3 3\nclass = 3 4\n");

    // The first number must lie in 0 to 15. A semicolon would start a comment and a line break
    // would make two lines out of one, so neither may be in the text.
    for (const char* refused : {"16 1", "-1 1", "x 1", "", "0 1;", "0 1\n0 2"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(document.addClassLine(refused, &error));
    }
    EXPECT_FALSE(document.addVehicleLine(" ", &error));
    EXPECT_FALSE(document.addVehicleLine("130 = 1", &error));
    // The four class lines have indexes 0 to 3, so 4 is one past the end; there is no vehicle at
    // all.
    EXPECT_FALSE(document.deleteClass(4, &error));
    EXPECT_FALSE(document.deleteVehicle(0, &error));
    // The line with "x" is counted here, although the organiser skips it.
    EXPECT_EQ(document.ini().classCount(), 4u);
}

// Indexes are those at the moment of the change. The added "0 2" becomes class 1 and pushes the
// class of team 1 to index 2, hence "-class 2". The undo reports the opposite sign at the same
// index.
TEST_F(Lines, ViewsAreToldWhichLineCameOrWent) {
    open("class = 0 1\nclass = 1 1\nvehicle = 130\n");
    ASSERT_TRUE(document.addClassLine("0 2"));
    ASSERT_TRUE(document.deleteVehicle(0));
    ASSERT_TRUE(document.deleteTeam(1));
    ASSERT_TRUE(document.undo());
    ASSERT_TRUE(document.undo());
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(told, (std::vector<std::string>{"+class 1", "-vehicle 0", "-class 2", "+class 2",
                                              "+vehicle 0", "-vehicle 0"}));
    // After the redo the vehicle's deletion is again the newest step that can be undone.
    EXPECT_EQ(document.undoName(), "Delete vehicle");
}

TEST(LinesOnDisk, SaveWritesAddedAndRemovedLinesAndKeepsTheRestByteForByte) {
    const testing::TempFolder temporary("brindle-lines");
    // With an empty path the file below would be a relative one in the current folder.
    ASSERT_FALSE(temporary.path().empty());
    const std::filesystem::path file = temporary.path() / "server.ini";
    // The \xe9 bytes are not valid UTF-8 and the last line has no line end; both must come through
    // a save unchanged.
    const std::string original = "; server\r\nclass = 0 1 \xe9t\xe9\r\nclass = 1 2\r\n"
                                 "vehicle = 130 1 2 3 0 -1 -1\r\n[tail]\r\nvehicle = 131";
    testing::WriteAll(file, original);
    std::string bytes, error;
    FileStamp stamp;
    ASSERT_TRUE(ReadFileForEdit(file.string(), bytes, stamp, error)) << error;
    ServerDocument document;
    document.open(file.string(), bytes, stamp);
    ASSERT_TRUE(document.addClassLine("0 5 1 1 1 0 0 0 0 0 0 0", &error)) << error;
    ASSERT_TRUE(document.addVehicleLine("130 -5 6 7 0 -1 -1", &error)) << error;
    // Indexes follow the edits before: vehicle 0 is still the first 130, as the new one went to
    // the end, and class 2 is "1 2", as "0 5" was put in ahead of it.
    ASSERT_TRUE(document.deleteVehicle(0, &error)) << error;
    ASSERT_TRUE(document.deleteClass(2, &error)) << error;
    ASSERT_EQ(document.save(error), SaveStatus::Saved) << error;
    EXPECT_EQ(testing::ReadAll(file), "; server\r\nclass = 0 1 \xe9t\xe9\r\n"
                                      "class = 0 5 1 1 1 0 0 0 0 0 0 0\r\n[tail]\r\n"
                                      "vehicle = 131\r\nvehicle = 130 -5 6 7 0 -1 -1");
    // The backup holds the file as it was before this save.
    EXPECT_EQ(testing::ReadAll(temporary.path() / "server.ini.bak"), original);

    // Undone to the state as read and saved again: the file is what it was.
    while (document.canUndo())
        ASSERT_TRUE(document.undo());
    ASSERT_EQ(document.save(error), SaveStatus::Saved) << error;
    EXPECT_EQ(testing::ReadAll(file), original);
}

} // namespace
} // namespace brindle
