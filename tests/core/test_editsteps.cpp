// The edit command's steps beyond --set: lines added and deleted on a real file, in the order
// given with the assignments, and every refusal leaving the file as it was.

#include "core/app/editcommand.h"
#include "realfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brindle {
namespace {

namespace fs = std::filesystem;
using Kind = EditStep::Kind;

// Keys count class lines and vehicle lines separately from 1 in file order, so here class.1 is
// team 0 and vehicle.2 is model 131. That second vehicle stops after its position, leaving the
// angle and colours for the program to fill in. The expected texts below are spelled out against
// these five lines and must change with them.
const std::string Original = "MaxPlayers = 8\n"
                             "class = 0 23 1 2 3 0 0 0 0 0 0 0\n"
                             "class = 1 24 1 2 3 0 0 0 0 0 0 0\n"
                             "vehicle = 130 10 20 30 90 1 2\n"
                             "vehicle = 131 -5 -6 7\n";

class EditSteps : public ::testing::Test {
  protected:
    // An empty path means the folder was not made. Going on would join it to a bare "server.ini"
    // and write into the working directory, so the test stops first.
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        file = temporary.path() / "server.ini";
        testing::WriteAll(file, Original);
    }
    testing::TempFolder temporary{"brindle-editsteps"};
    fs::path file;
};

// Each step sees the numbering left by the steps before it. In the add and delete case 132 is
// appended as vehicle 3, deleting vehicle.1 moves it to 2, and vehicle.2.x=5 therefore changes
// 132. Setting colour1 on "131 -5 -6 7" must also write the missing angle, giving "131 -5 -6 7 0
// -1". In the last case the two bytes c3 a9 become the single byte e9.
TEST_F(EditSteps, StepsApplyInOrderAndLandWhereTheWindowPutsThem) {
    const struct {
        const char* name;
        std::vector<EditStep> steps;
        std::string expected;
    } cases[] = {
        {"a vehicle field",
         {{Kind::Set, "vehicle.2.colour1=-1"}},
         "MaxPlayers = 8\nclass = 0 23 1 2 3 0 0 0 0 0 0 0\nclass = 1 24 1 2 3 0 0 0 0 0 0 0\n"
         "vehicle = 130 10 20 30 90 1 2\nvehicle = 131 -5 -6 7 0 -1\n"},
        {"a vehicle key in any case",
         {{Kind::Set, "Vehicle.1.Model=236"}},
         "MaxPlayers = 8\nclass = 0 23 1 2 3 0 0 0 0 0 0 0\nclass = 1 24 1 2 3 0 0 0 0 0 0 0\n"
         "vehicle = 236 10 20 30 90 1 2\nvehicle = 131 -5 -6 7\n"},
        {"a class into team 0, then set by its new number",
         {{Kind::AddClass, "0 50 1 1 1 0 0 0 0 0 0 0"}, {Kind::Set, "class.2.model=51"}},
         "MaxPlayers = 8\nclass = 0 23 1 2 3 0 0 0 0 0 0 0\nclass = 0 51 1 1 1 0 0 0 0 0 0 0\n"
         "class = 1 24 1 2 3 0 0 0 0 0 0 0\nvehicle = 130 10 20 30 90 1 2\n"
         "vehicle = 131 -5 -6 7\n"},
        {"a vehicle added, the first deleted: numbers follow the steps before",
         {{Kind::AddVehicle, "132 0 0 0 0 -1 -1"},
          {Kind::Delete, "vehicle.1"},
          {Kind::Set, "vehicle.2.x=5"}},
         "MaxPlayers = 8\nclass = 0 23 1 2 3 0 0 0 0 0 0 0\nclass = 1 24 1 2 3 0 0 0 0 0 0 0\n"
         "vehicle = 131 -5 -6 7\nvehicle = 132 5 0 0 0 -1 -1\n"},
        {"a team's only class deleted: the team above moves down a number",
         {{Kind::Delete, "class.1"}},
         "MaxPlayers = 8\nclass = 0 24 1 2 3 0 0 0 0 0 0 0\n"
         "vehicle = 130 10 20 30 90 1 2\nvehicle = 131 -5 -6 7\n"},
        {"the last team's class deleted",
         {{Kind::Delete, "class.2"}},
         "MaxPlayers = 8\nclass = 0 23 1 2 3 0 0 0 0 0 0 0\n"
         "vehicle = 130 10 20 30 90 1 2\nvehicle = 131 -5 -6 7\n"},
        {"a line's UTF-8 becomes the file's 8-bit text",
         {{Kind::AddVehicle, "130 0 0 0 0 1 1 caf\xc3\xa9"}},
         Original.substr(0, Original.size() - 1) + "\nvehicle = 130 0 0 0 0 1 1 caf\xe9\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has edited the file in place, so the starting text is written anew.
        testing::WriteAll(file, Original);
        // Without this a backup left by the case before, which holds the same text, would hide a
        // run that made none.
        fs::remove(temporary.path() / "server.ini.bak");
        std::string errorLine;
        // With no output path the edit goes back into the file itself, and 0 means that all the
        // steps were applied.
        ASSERT_EQ(RunEditCommand(file.string(), c.steps, std::nullopt, errorLine), 0) << errorLine;
        EXPECT_EQ(testing::ReadAll(file), c.expected);
        EXPECT_EQ(testing::ReadAll(temporary.path() / "server.ini.bak"), Original);
    }
}

// Steps are applied before anything is written. Deleting class.1 succeeds and leaves one class
// line, so the following class.2 is refused with "1 class line", yet the file on disk still has
// both.
TEST_F(EditSteps, ARefusedStepNamesItselfAndWritesNothing) {
    const struct {
        std::vector<EditStep> steps;
        // The whole message, compared exactly: the option and value as the user would type them,
        // then the reason.
        const char* line;
    } cases[] = {
        {{{Kind::Set, "vehicle.3.x=1"}},
         "cannot apply --set vehicle.3.x=1: there is no vehicle 3: the file has 2 vehicle lines"},
        {{{Kind::Set, "vehicle.1.colour=1"}},
         "cannot apply --set vehicle.1.colour=1: there is no vehicle field \"colour\" (model, x, "
         "y, z, angle, colour1, colour2)"},
        {{{Kind::Set, "vehicle.x.model=1"}},
         "cannot apply --set vehicle.x.model=1: a vehicle key is vehicle.N.FIELD, N counting the "
         "vehicle lines from 1"},
        {{{Kind::Delete, "class.1"}, {Kind::Delete, "class.2"}},
         "cannot apply --delete class.2: there is no class 2: the file has 1 class line"},
        {{{Kind::Delete, "team.1"}},
         "cannot apply --delete team.1: what to delete is class.N or vehicle.N, N counting those "
         "lines from 1"},
        {{{Kind::Delete, "vehicle.0"}},
         "cannot apply --delete vehicle.0: there is no vehicle 0: the file has 2 vehicle lines"},
        {{{Kind::AddClass, "16 1"}},
         "cannot apply --add-class 16 1: a class line starts with its team number, 0 to 15"},
        {{{Kind::AddVehicle, ""}}, "cannot apply --add-vehicle : a new line needs a value"},
        {{{Kind::AddVehicle, "130;"}},
         "cannot apply --add-vehicle 130;: a value cannot hold \";\": the reader ends it there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string errorLine;
        // A separate output name lets the test see that a refusal creates no output either.
        const fs::path out = temporary.path() / "out.ini";
        EXPECT_EQ(RunEditCommand(file.string(), c.steps, out.string(), errorLine), 2);
        EXPECT_EQ(errorLine, c.line);
        EXPECT_EQ(testing::ReadAll(file), Original);
        // The exact set of names rules out out.ini, a backup and a leftover temporary file at
        // once.
        EXPECT_EQ(testing::NamesIn(temporary.path()), std::set<std::string>{"server.ini"});
    }
}

} // namespace
} // namespace brindle
