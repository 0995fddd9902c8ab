// Vehicle lines as the funnel edits them: one token at a time, the reader's idea of which
// lines are vehicles, and undo back to the bytes as read.

#include "core/edit/serverdocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindle {
namespace {

// Checks that setting one field of a vehicle or class line changes that token in the INI bytes,
// pads a line that is too short and leaves the other bytes alone. The fixture opens a text with
// three usable vehicle lines and records the vehicle indices the document reports. Its tests edit,
// compare the reader's form of the line with the raw bytes, and undo. The table with odd spacing
// and class lines opens a fresh document for each case.
const std::string Ini = "class = 0 7 1 2 3 0 0 0 0 0 0 0\n"
                        "vehicle = 130 -100.5 200 10 90 1 2 ; the boat\n"
                        "Vehicle =\n" // no value: the reader adds no vehicle
                        "vehicle =  145\t10 20\n"
                        "vehicle = 236 1 2 3 4 -1 -1";

struct VehicleFunnel : ::testing::Test {
    VehicleFunnel() {
        subscription = document.addObserver([this](const DocumentChange& c) {
            if (c.kind == DocumentChange::Kind::Vehicle)
                told.push_back(c.vehicleIndex);
        });
        // The observer is added before this call, so a vehicle change reported by opening would
        // land in told. The refusal test expects told to be empty without clearing it first.
        document.open("server.ini", Ini, FileStamp{});
    }
    ServerDocument document;
    std::vector<std::size_t> told;
    // Declared last and therefore destroyed first, while the document and the list its callback
    // writes to still exist.
    DocumentSubscription subscription;
};

TEST_F(VehicleFunnel, OnlyLinesWithAValueAreVehicles) {
    const IniDocument& ini = document.ini();
    // The line without a value takes no index: 130 is vehicle 0, 145 is vehicle 1 and 236 is
    // vehicle 2.
    ASSERT_EQ(ini.vehicleCount(), 3u);
    EXPECT_EQ(ini.vehicleLine(0), "130 -100.5 200 10 90 1 2 ");
    EXPECT_EQ(ini.vehicleLine(1), "145 10 20");
    EXPECT_EQ(ini.vehicleLine(2), "236 1 2 3 4 -1 -1 ") << "the reader's blank at the end";
    EXPECT_EQ(ini.vehicleLine(3), std::nullopt);
}

TEST_F(VehicleFunnel, AFieldChangesOneTokenAndUndoGivesTheBytesBack) {
    const struct {
        std::size_t vehicle;
        const char* field;
        const char* token;
        const char* line;  // the vehicle line afterwards
        const char* bytes; // the file's line afterwards
    } cases[] = {
        {0, "model", "131", "131 -100.5 200 10 90 1 2 ",
         "vehicle = 131 -100.5 200 10 90 1 2 ; the boat\n"},
        {0, "colour2", "-1", "130 -100.5 200 10 90 1 -1 ",
         "vehicle = 130 -100.5 200 10 90 1 -1 ; the boat\n"},
        // Short lines are padded: coordinates with 0, colours with -1 (random).
        {1, "angle", "45", "145 10 20 0 45", "vehicle =  145\t10 20 0 45\n"},
        {1, "colour2", "3", "145 10 20 0 0 -1 3", "vehicle =  145\t10 20 0 0 -1 3\n"},
        {2, "y", "-7.5", "236 1 -7.5 3 4 -1 -1 ", "vehicle = 236 1 -7.5 3 4 -1 -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.token);
        // The fixture lives through the whole table, and each case leaves two entries, one for the
        // edit and one for the undo.
        told.clear();
        const std::optional<int> position = VehicleFieldByName(c.field);
        ASSERT_TRUE(position);
        std::string error;
        // Positions count tokens from 0. Vehicle 1 has three, so setting angle at position 4 fills
        // z with 0 and gives 145 10 20 0 45; setting colour2 at position 6 fills z and angle with
        // 0 and colour1 with -1.
        ASSERT_TRUE(
            document.setVehicleField(c.vehicle, *position, c.token, "a vehicle field", -1, &error))
            << error;
        EXPECT_EQ(document.ini().vehicleLine(c.vehicle), c.line);
        EXPECT_NE(document.ini().bytes().find(c.bytes), std::string::npos)
            << document.ini().bytes();
        EXPECT_EQ(document.ini().vehicleCount(), 3u);
        EXPECT_EQ(told, std::vector<std::size_t>{c.vehicle});
        ASSERT_TRUE(document.undo());
        EXPECT_EQ(document.ini().bytes(), Ini);
        EXPECT_EQ(told, (std::vector<std::size_t>{c.vehicle, c.vehicle}));
    }
}

// One token changes and every other byte of the file stays: the blanks and tabs between the
// tokens, the blank the server's sample ends its vehicle lines with, the blanks before a
// comment. Class lines are edited the same way.
TEST(LineFieldEdits, OnlyTheEditedTokenChanges) {
    const struct {
        const char* line; // the file's line before
        bool vehicle;
        const char* field;
        const char* token;
        const char* after; // the file's line after
    } cases[] = {
        {"Vehicle = 166 -1.5 2 3 90 -1 -1 \r\n", true, "model", "131",
         "Vehicle = 131 -1.5 2 3 90 -1 -1 \r\n"},
        {"Vehicle = 166 -1.5 2 3 90 -1 -1 \r\n", true, "colour2", "4",
         "Vehicle = 166 -1.5 2 3 90 -1 4 \r\n"},
        {"vehicle=166\t\t-1.5  2 3 90 -1 -1\t \n", true, "x", "7",
         "vehicle=166\t\t7  2 3 90 -1 -1\t \n"},
        {"vehicle = 166 1 2 \t; parked\n", true, "y", "-8.25",
         "vehicle = 166 1 -8.25 \t; parked\n"},
        {"vehicle = 166 1 2  \n", true, "colour1", "3", "vehicle = 166 1 2 0 0 3  \n"},
        {"vehicle = 166 1 2 3 4 5 6 ", true, "z", "30", "vehicle = 166 1 2 30 4 5 6 "},
        {"Class = 0 7  1 2 3 0 0 0 0 0 0 0 \r\n", false, "model", "12",
         "Class = 0 12  1 2 3 0 0 0 0 0 0 0 \r\n"},
        {"class =\t1 12 5 6 7 \n", false, "ammo1", "90", "class =\t1 12 5 6 7 0 0 90 \n"},
        {"class = ; empty\n", false, "team", "2", "class = 2; empty\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string head = "; head\r\nMaxPlayers = 8 \r\n";
        const std::string tail = "\nGameName = x ";
        // The neighbours hold no vehicle or class line, so index 0 is the line under test. The
        // tail opens with a line break, which ends the case that has none of its own.
        const std::string bytes = head + c.line + tail;
        ServerDocument document;
        document.open("server.ini", bytes, FileStamp{});
        std::string error;
        // Padding goes after the last token and before trailing blanks: ammo1 is position 7, so
        // the class line with five tokens gains 0 0 90 ahead of its final blank. A class line
        // holding just a comment still counts as class 0, unlike a vehicle line without a value.
        const bool done = c.vehicle ? document.setVehicleField(0, *VehicleFieldByName(c.field),
                                                               c.token, "edit", -1, &error)
                                    : document.setClassField(0, *ClassFieldByName(c.field), c.token,
                                                             "edit", -1, &error);
        ASSERT_TRUE(done) << error;
        EXPECT_EQ(document.ini().bytes(), head + c.after + tail);
        ASSERT_TRUE(document.undo());
        EXPECT_EQ(document.ini().bytes(), bytes);
    }
}

TEST_F(VehicleFunnel, TypingIntoOneFieldIsOneStep) {
    // The three calls pass the same typing number, 3, and so merge into one undo step.
    for (const char* typed : {"1", "12", "125"})
        ASSERT_TRUE(document.setVehicleField(1, 1, typed, "Vehicle x", 3));
    document.endTyping();
    EXPECT_EQ(document.ini().vehicleLine(1), "145 125 20");
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.ini().bytes(), Ini);
    EXPECT_FALSE(document.canUndo());
}

TEST_F(VehicleFunnel, RefusedFieldsChangeNothing) {
    std::string error;
    EXPECT_FALSE(document.setVehicleField(3, 0, "130", "x", -1, &error));
    EXPECT_NE(error.find("no vehicle line 4"), std::string::npos) << error;
    EXPECT_FALSE(document.setVehicleField(0, 7, "1", "x", -1, &error));
    EXPECT_FALSE(document.setVehicleField(0, -1, "1", "x", -1, &error));
    // The value has to stay one token: a blank would shift the later fields, an empty text would
    // remove a field, and a semicolon would begin a comment.
    EXPECT_FALSE(document.setVehicleField(0, 1, "1 2", "x", -1, &error));
    EXPECT_FALSE(document.setVehicleField(0, 1, "", "x", -1, &error));
    EXPECT_FALSE(document.setVehicleField(0, 1, "5;", "x", -1, &error));
    EXPECT_EQ(document.ini().bytes(), Ini);
    EXPECT_FALSE(document.canUndo());
    EXPECT_TRUE(told.empty());
}

TEST(VehicleFields, NamesArePositionsZeroToSix) {
    const char* names[] = {"model", "x", "y", "z", "angle", "colour1", "colour2"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(VehicleFieldByName(names[i]), i) << names[i];
    EXPECT_EQ(VehicleFieldByName("colour3"), std::nullopt);
    EXPECT_EQ(VehicleFieldByName("team"), std::nullopt);
}

} // namespace
} // namespace brindle
