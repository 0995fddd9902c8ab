// The edit funnel: named, undoable steps over the file's bytes, what views are told, and
// saving in place and as another file on a real file system.

#include "core/edit/serverdocument.h"
#include "realfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace brindle {
namespace {

namespace fs = std::filesystem;

// Drives a ServerDocument through edits, undo, redo and saves, and compares its bytes and its
// notices with literal expectations. Observers append a short string to told for a change, so one
// comparison checks the number, kind and order of notices. The Funnel tests edit the text below in
// memory; the disk test writes the same text to a temporary folder, because saving needs a real
// file to compare with and back up. The last test covers the subscriptions, whose lifetime decides
// who is told.
const std::string Ini = "; my server\r\n"
                        "MaxPlayers = 24 ; the most\r\n"
                        "class = 0 7 -100.5 200 10 0 21 50 26 100 0 0\r\n"
                        "class = 1 12 5 6 7\r\n";

// The switch has no default, so a compiler that checks enum switches can point out a Kind added
// later.
std::string Describe(const DocumentChange& c) {
    switch (c.kind) {
    case DocumentChange::Kind::Whole:
        return "whole";
    case DocumentChange::Kind::General:
        return "general " + c.key;
    case DocumentChange::Kind::Class:
        return "class " + std::to_string(c.classIndex);
    case DocumentChange::Kind::Saved:
        return "saved";
    case DocumentChange::Kind::History:
        return "history";
    case DocumentChange::Kind::Vehicle:
        return "vehicle " + std::to_string(c.vehicleIndex);
    case DocumentChange::Kind::Lines:
        return "lines";
    case DocumentChange::Kind::Entries:
        return "entries";
    }
    return {};
}

struct Funnel : ::testing::Test {
    Funnel() {
        // Subscribed before open, so the notice of the opening lands in told as well; the clear
        // below drops it, and a test starts with an empty list.
        subscription =
            document.addObserver([this](const DocumentChange& c) { told.push_back(Describe(c)); });
        document.open("server.ini", Ini, FileStamp{});
        told.clear();
    }
    // Declared before the subscription, so it is destroyed after it: members go in reverse order,
    // and the subscription ends while its document still exists.
    ServerDocument document;
    DocumentSubscription subscription;
    std::vector<std::string> told;
};

TEST_F(Funnel, AGeneralEditIsOneNamedStepThatUndoTakesBackToTheSavedState) {
    EXPECT_FALSE(document.isModified());
    ASSERT_TRUE(document.setGeneral("MaxPlayers", "32", "Maximum players"));
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.ini().bytes(), "; my server\r\n"
                                      "MaxPlayers = 32 ; the most\r\n"
                                      "class = 0 7 -100.5 200 10 0 21 50 26 100 0 0\r\n"
                                      "class = 1 12 5 6 7\r\n");
    EXPECT_EQ(document.undoName(), "Maximum players");
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.ini().bytes(), Ini);
    EXPECT_FALSE(document.isModified()) << "back at the saved state";
    EXPECT_EQ(document.redoName(), "Maximum players");
    ASSERT_TRUE(document.redo());
    EXPECT_TRUE(document.isModified());
    // One notice each for the edit, the undo and the redo. The key arrives in lower case although
    // the edit and the file spell it MaxPlayers.
    EXPECT_EQ(told, (std::vector<std::string>{"general maxplayers", "general maxplayers",
                                              "general maxplayers"}));
}

TEST_F(Funnel, SettingTheValueTheFileHoldsIsNoStep) {
    // Key case and the trailing space make no difference, so this equals the 24 on file. The call
    // still returns true, but adds no undo step and tells nobody.
    ASSERT_TRUE(document.setGeneral("maxplayers", "24 ", "Maximum players"));
    EXPECT_FALSE(document.canUndo());
    EXPECT_TRUE(told.empty());
}

TEST_F(Funnel, TypingInOneBoxIsOneStepUntilTheBoxIsLeft) {
    // The 7 marks the edits as typing in one box, so 3, 32 and 320 merge into a single step. After
    // endTyping the same 7 starts a new one: the first undo goes from 321 to 320, the second to
    // the state before gamename had a line.
    for (const char* typed : {"3", "32", "320"})
        ASSERT_TRUE(document.setGeneral("gamename", typed, "Server name", 7));
    document.endTyping();
    ASSERT_TRUE(document.setGeneral("gamename", "321", "Server name", 7));
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.ini().general("gamename"), "320");
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.ini().general("gamename"), std::nullopt);
    EXPECT_EQ(document.ini().bytes(), Ini) << "the added line is gone again";
    EXPECT_FALSE(document.canUndo());
}

TEST_F(Funnel, AClassFieldChangesOneTokenOfTheLineAsTheFileHoldsIt) {
    // Fields are counted from zero along the line: weapon2 is position 8, so 26 becomes 27. The
    // short line has positions 0 to 4 and ammo1 is position 7, so 5 and 6 are filled with 0 before
    // the 90 goes in; nothing is added after it.
    const struct {
        std::size_t classIndex;
        const char* field;
        const char* token;
        const char* line; // the class line afterwards
    } cases[] = {
        {0, "weapon2", "27", "0 7 -100.5 200 10 0 21 50 27 100 0 0"},
        {0, "x", "-1.25", "0 7 -1.25 200 10 0 21 50 26 100 0 0"},
        {1, "ammo1", "90", "1 12 5 6 7 0 0 90"}, // a short line is padded with "0"
        {1, "team", "3", "3 12 5 6 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.token);
        // The undo that ends a pass tells the observer too, so its notice is dropped before the
        // next edit.
        told.clear();
        ASSERT_TRUE(document.setClassField(c.classIndex, *ClassFieldByName(c.field), c.token,
                                           "a class field"));
        EXPECT_EQ(document.ini().classLine(c.classIndex), c.line);
        EXPECT_EQ(told, std::vector<std::string>{"class " + std::to_string(c.classIndex)});
        ASSERT_TRUE(document.undo());
        EXPECT_EQ(document.ini().bytes(), Ini);
    }
}

TEST_F(Funnel, RefusedEditsChangeNothing) {
    std::string error;
    EXPECT_FALSE(document.setClassField(2, 0, "1", "x", -1, &error));
    EXPECT_NE(error.find("no class line 3"), std::string::npos) << error;
    // Positions end at 11. A token must be one non-empty word, since a space would split it and
    // shift the fields after it.
    EXPECT_FALSE(document.setClassField(0, 12, "1", "x", -1, &error));
    EXPECT_FALSE(document.setClassField(0, 1, "two words", "x", -1, &error));
    EXPECT_FALSE(document.setClassField(0, 1, "", "x", -1, &error));
    // The file sets comments off with a semicolon, so 8;9 could not be read back as one value.
    EXPECT_FALSE(document.setGeneral("maxplayers", "8;9", "x", -1, &error));
    EXPECT_FALSE(document.setGeneral("nosuchkey", "1", "x", -1, &error));
    EXPECT_EQ(document.ini().bytes(), Ini);
    EXPECT_FALSE(document.canUndo());
    EXPECT_TRUE(told.empty());
}

TEST(ClassFields, NamesArePositionsZeroToEleven) {
    const char* names[] = {"team",    "model", "x",       "y",     "z",       "angle",
                           "weapon1", "ammo1", "weapon2", "ammo2", "weapon3", "ammo3"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ClassFieldByName(names[i]), i) << names[i];
    EXPECT_EQ(ClassFieldByName("Team"), std::nullopt);
    EXPECT_EQ(ClassFieldByName("weapon4"), std::nullopt);
    EXPECT_EQ(ClassTokens(" a \t b  c "), (std::vector<std::string>{"a", "b", "c"}));
}

using testing::ReadAll;

TEST(FunnelOnDisk, SaveKeepsABackupAndSaveAsMovesTheDocumentToTheNewFile) {
    const testing::TempFolder temporary("brindle-document");
    ASSERT_FALSE(temporary.path().empty());
    const fs::path& folder = temporary.path();
    const fs::path file = folder / "server.ini";
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before they
    // are read; binary mode keeps \r\n from being translated.
    std::ofstream(file, std::ios::binary) << Ini;

    ServerDocument document;
    std::vector<std::string> told;
    const DocumentSubscription subscription =
        document.addObserver([&told](const DocumentChange& c) { told.push_back(Describe(c)); });
    std::string bytes, error;
    FileStamp stamp;
    ASSERT_TRUE(ReadFileForEdit(file.string(), bytes, stamp, error)) << error;
    document.open(file.string(), bytes, stamp);
    ASSERT_TRUE(document.setGeneral("listenport", "5193", "Listen port"));
    ASSERT_EQ(document.save(error), SaveStatus::Saved) << error;
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(ReadAll(file), document.ini().bytes());
    EXPECT_EQ(ReadAll(folder / "server.ini.bak"), Ini);

    // Changed by someone else since: not overwritten unasked.
    ASSERT_TRUE(document.setGeneral("listenport", "5194", "Listen port"));
    std::ofstream(file, std::ios::binary | std::ios::app) << "; theirs\r\n";
    // The refused save leaves the edit pending and sends no notice, so the list at the end has one
    // saved for the first save and one for saveAs.
    EXPECT_EQ(document.save(error), SaveStatus::ChangedOnDisk);
    EXPECT_TRUE(document.isModified());

    const fs::path other = folder / "copy.ini";
    ASSERT_EQ(document.saveAs(other.string(), error), SaveStatus::Saved) << error;
    EXPECT_EQ(document.path(), other.string());
    EXPECT_EQ(ReadAll(other), document.ini().bytes());
    EXPECT_FALSE(fs::exists(folder / "copy.ini.bak")) << "Save As keeps no backup";
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(told, (std::vector<std::string>{"whole", "general listenport", "saved",
                                              "general listenport", "saved"}));
}

} // namespace
} // namespace brindle

namespace brindle {
namespace {

// An observer is told while its subscription lives, in the order they came; one that goes, even
// while the others are being told, is told no more; a subscription that outlives its document
// goes quietly.
TEST(DocumentObservers, SubscriptionsEndWhenTheyGo) {
    std::vector<std::string> told;
    auto document = std::make_unique<ServerDocument>();
    DocumentSubscription second;
    DocumentSubscription first = document->addObserver([&](const DocumentChange&) {
        told.push_back("first");
        // second is next in line at this moment. Its entry has to be passed over in the round
        // already running, so open yields first and third.
        second.reset(); // a view that goes while a change is told
    });
    second = document->addObserver([&](const DocumentChange&) { told.push_back("second"); });
    DocumentSubscription third =
        document->addObserver([&](const DocumentChange&) { told.push_back("third"); });
    document->open("server.ini", "maxplayers = 8\r\n", FileStamp{});
    EXPECT_EQ(told, (std::vector<std::string>{"first", "third"}));

    told.clear();
    DocumentSubscription moved = std::move(third);
    third.reset(); // moved from: holds nothing
    ASSERT_TRUE(document->setGeneral("maxplayers", "9", "Maximum players"));
    EXPECT_EQ(told, (std::vector<std::string>{"first", "third"}));

    told.clear();
    { const DocumentSubscription gone = std::move(moved); }
    // Assigning an empty subscription ends the one held before, just as the end of scope did for
    // gone.
    first = DocumentSubscription();
    ASSERT_TRUE(document->setGeneral("maxplayers", "10", "Maximum players"));
    EXPECT_TRUE(told.empty());

    DocumentSubscription outliving =
        document->addObserver([&](const DocumentChange&) { told.push_back("late"); });
    document.reset();
    outliving.reset(); // the document went first: nothing to take it off (the sanitizer build
                       // sees a use of the freed list)
    EXPECT_TRUE(told.empty());
}

} // namespace
} // namespace brindle
