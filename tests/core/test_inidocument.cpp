// The editable document: the bytes come back as read, every entry sits where the reader finds
// it, an edit changes only its value's bytes and reads back through the reader, and the undo
// history steps through edits exactly.

#include "core/edit/edithistory.h"
#include "core/ini/inidocument.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace brindle {
namespace {

using namespace std::string_literals;

// What the reader itself makes of the bytes.
struct ReaderView {
    ServerModel model;
    // Kept beside the model because the model holds the final values, while this list also shows
    // repeated keys and the order of the lines.
    std::vector<IniEntry> entries;
};

// Runs the reader twice over the same bytes: ParseINIText fills the model and SplitIniEntries
// gives the raw entries. Each pass has its own host, and the tree, the hosts and iniText are
// dropped on return, since the tests compare just the model and the entries.
ReaderView ReadWithReader(const std::string& bytes) {
    ReaderView view;
    ConfigTree tree;
    AddFixedNodes(tree);
    RecordingHost host;
    ParseINIText("edited.ini", bytes, view.model, tree, host);
    RecordingHost splitHost;
    std::string iniText;
    view.entries = SplitIniEntries(bytes, splitHost, iniText);
    return view;
}

// Finds the model field for a key in any spelling by normalising it, asking the document for its
// standard spelling and looking that up among the field names. "MAXPLAYERS" and "max players" thus
// reach the same field. The result refers into the model, which must outlive it.
const std::string& ReaderGeneral(const ServerModel& model, std::string_view key) {
    std::string name(IniDocument::generalKeySpelling(StripSpacesLower(key)));
    // This field's name in the model differs from the spelling of its key, so the lookup by name
    // would miss it without the mapping.
    if (name == "WorldBounds")
        name = "WorldBoundsText";
    const auto fields = GeneralConfigFields(model.General);
    // The two lists are parallel: the name at index i belongs to the field at index i, so their
    // orders must stay in step.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (name == GeneralConfigFieldNames[i])
            return *fields[i];
    ADD_FAILURE() << "no field for " << key;
    // Static, so the returned reference stays valid after the call. ADD_FAILURE does not stop the
    // test; the caller goes on and compares against an empty string.
    static const std::string none;
    return none;
}

// Every entry the document knows is one the reader takes, with the same key and value.
void ExpectSameEntriesAsReader(const IniDocument& document) {
    const ReaderView view = ReadWithReader(document.bytes());
    // The loop indexes both lists, so unequal sizes must end the check here. A failed ASSERT
    // leaves this helper only; the calling test carries on.
    ASSERT_EQ(document.entries().size(), view.entries.size());
    for (std::size_t i = 0; i < view.entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(document.entries()[i].key, view.entries[i].key);
        EXPECT_EQ(document.readValue(document.entries()[i]), view.entries[i].value);
    }
}

// A file that cannot be opened comes back as an empty string, which the caller rejects with its
// check for empty bytes.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(IniDocument, EveryTestInputComesBackByteForByteAndAgreesWithTheReader) {
    int inputs = 0;
    // Unlike the edit tests, this one works on whole realistic files, and nothing is edited: it
    // pins down that merely loading a document neither normalises line ends nor loses comments or
    // odd bytes.
    for (const auto& dir : std::filesystem::directory_iterator(BRINDLE_TEST_DATA)) {
        const auto path = dir.path() / "input.ini";
        if (!std::filesystem::exists(path))
            continue;
        SCOPED_TRACE(path.string());
        const std::string bytes = ReadFile(path);
        ASSERT_FALSE(bytes.empty());
        const IniDocument document(bytes);
        EXPECT_EQ(document.bytes(), bytes);
        ExpectSameEntriesAsReader(document);
        ++inputs;
    }
    // Without a lower bound the test would pass when the data folder holds no inputs. Removing
    // test folders may require lowering this number.
    EXPECT_GE(inputs, 6);
}

TEST(IniDocument, OddBytesComeBackAndStillAgreeWithTheReader) {
    // The rows mix missing and doubled line ends, lone CRs, trailing blanks, several = signs,
    // brackets and bytes outside ASCII. The row with a NUL needs the s suffix: built from a plain
    // literal, the string would end at the NUL.
    const std::vector<std::string> inputs = {
        "",
        "\r\n",
        "maxplayers = 8",
        "maxplayers = 8  ",
        "maxplayers = 8\t",
        "maxplayers =",
        "  maxplayers\t=\t 8 \t x  \r\n",
        "a=1\rb=2\nc=3\r\nd=4\n\re=5",
        "gamename = A\0B\r\n"s,
        "gamename = Caf\xe9 \xff\r\n",
        ";maxplayers = 1\r\n[s] maxplayers = 2\r\nmax[players = 3\r\n",
        "password = a=b=c ; d\r\n=\r\n==\r\n",
        "\r\r\n\n\n\r",
    };
    for (const std::string& bytes : inputs) {
        SCOPED_TRACE(bytes);
        const IniDocument document(bytes);
        EXPECT_EQ(document.bytes(), bytes);
        ExpectSameEntriesAsReader(document);
    }
}

// One edit and its outcome, seen both as file bytes and as the value read back. The two can
// differ: "a  b" is written with both blanks but read as "a b", and "8" put before " ;c" is read
// as "8 " because the blank before the comment belongs to the value.
struct EditCase {
    const char* name;
    std::string input;
    const char* key; // a general key, or nullptr for a class line
    // Counts class lines from 0 in file order; it is not used when key is set.
    std::size_t classIndex;
    std::string value;
    std::string expected;     // the whole file after the edit
    std::string expectedRead; // what the reader then stores
};

const std::vector<EditCase>& EditCases() {
    // The absent rows fix where a new line goes: at the end, or before a closing comment block
    // together with the blank lines above it. It takes the line end in force at that place, so "a
    // = 1\n\r\n; THE END\r\n\r\n" gains "Teams = 2\n" right after "a = 1\n". An empty file gets CR
    // LF, and a last line without a line end is given one first. A file holding nothing but a
    // comment has no closing block, so the new line follows the comment.
    static const std::vector<EditCase> cases = {
        {"present, CR LF", "maxplayers = 24\r\nlistenport = 5192\r\n", "maxplayers", 0, "32",
         "maxplayers = 32\r\nlistenport = 5192\r\n", "32"},
        {"any spelling of the key", "Max Players=24\r\n", "MAXPLAYERS", 0, "6", "Max Players=6\r\n",
         "6"},
        {"tabs and blanks around = stay", "\tlistenport\t=\t5192 \r\n", "listenport", 0, "7000",
         "\tlistenport\t=\t7000\r\n", "7000"},
        {"inline comment stays", "gamename = My Server ; note\r\n", "gamename", 0, "New ",
         "gamename = New ; note\r\n", "New "},
        {"the blank before a comment stays where it stood", "maxplayers = 24 ;c\r\n", "maxplayers",
         0, "8", "maxplayers = 8 ;c\r\n", "8 "},
        {"repeated: the last one changes", "MaxPlayers=8\r\n[x]\r\nmax players = 10\r\n",
         "maxplayers", 0, "12", "MaxPlayers=8\r\n[x]\r\nmax players = 12\r\n", "12"},
        {"quoted stays quoted", "gamename = \"Old Name\" ; c\r\n", "gamename", 0, "New Name ",
         "gamename = \"New Name\" ; c\r\n", "\"New Name\" "},
        {"quotes given are written as given", "gamename = \"Old\"\r\n", "gamename", 0, "\"A\" B",
         "gamename = \"A\" B\r\n", "\"A\" B"},
        {"text after a second = stays", "password = open=sesame\r\n", "password", 0, "x",
         "password = x=sesame\r\n", "x"},
        {"empty value before a comment", "maxplayers =;c\r\n", "maxplayers", 0, "4",
         "maxplayers =4;c\r\n", "4"},
        {"empty value at the line end", "maxplayers = \r\nx=1\r\n", "maxplayers", 0, "4",
         "maxplayers = 4\r\nx=1\r\n", "4"},
        {"a value set empty", "maxplayers = 24\r\n", "maxplayers", 0, "", "maxplayers = \r\n", ""},
        {"blank runs read as one", "gamename = x\r\n", "gamename", 0, "a  b", "gamename = a  b\r\n",
         "a b"},
        {"LF line ends", "; lf\nmaxplayers = 16\nlistenport = 1\n", "maxplayers", 0, "20",
         "; lf\nmaxplayers = 20\nlistenport = 1\n", "20"},
        {"bare CR line ends", "maxplayers = 1\rlistenport = 2\r", "listenport", 0, "3",
         "maxplayers = 1\rlistenport = 3\r", "3"},
        {"mixed line ends stay per line", "a = 1\r\nmaxplayers = 2\nb = 3\r", "maxplayers", 0, "16",
         "a = 1\r\nmaxplayers = 16\nb = 3\r", "16"},
        {"last line without a line end gains the reader's blank", "x=1\r\nmaxplayers = 8",
         "maxplayers", 0, "9", "x=1\r\nmaxplayers = 9", "9 "},
        {"Latin-1 bytes", "gamename = Caf\xe9\r\n; \xe4\xf6\r\n", "gamename", 0,
         "Stra\xdf"
         "e",
         "gamename = Stra\xdf"
         "e\r\n; \xe4\xf6\r\n",
         "Stra\xdf"
         "e"},
        {"NUL bytes", "gamename = a\0b\r\nteams = 1\r\n"s, "gamename", 0, "c",
         "gamename = c\r\nteams = 1\r\n", "c"},
        {"world bounds present", "worldbounds = -10 10 -20 20\r\n", "worldbounds", 0,
         "1550 -2350 1950 -1950", "worldbounds = 1550 -2350 1950 -1950\r\n",
         "1550 -2350 1950 -1950"},
        {"absent, CR LF", "maxplayers = 8\r\n", "listenport", 0, "5192",
         "maxplayers = 8\r\nListenPort = 5192\r\n", "5192"},
        {"absent, LF", "a = 1\n", "rconport", 0, "8", "a = 1\nRconPort = 8\n", "8"},
        {"absent, bare CR", "a = 1\r", "teams", 0, "1", "a = 1\rTeams = 1\r", "1"},
        {"absent, mixed: the last line end's style", "a = 1\r\nb = 2\n", "gamemode", 0, "tdm",
         "a = 1\r\nb = 2\nGameMode = tdm\n", "tdm"},
        {"absent, no final line end", "a = 1\nmaxplayers = 8", "worldbounds", 0, "1 2 3 4",
         "a = 1\nmaxplayers = 8\nWorldBounds = 1 2 3 4\n", "1 2 3 4"},
        {"absent: before a closing comment without a final line end", "maxplayers = 8\r\n; end",
         "worldbounds", 0, "1 2 3 4", "maxplayers = 8\r\nWorldBounds = 1 2 3 4\r\n; end",
         "1 2 3 4"},
        {"absent: before the closing block, blank lines and all, in its line end",
         "a = 1\n\r\n; THE END\r\n\r\n", "teams", 0, "2", "a = 1\nTeams = 2\n\r\n; THE END\r\n\r\n",
         "2"},
        {"absent: blank lines alone close nothing", "a = 1\r\n\r\n", "teams", 0, "2",
         "a = 1\r\n\r\nTeams = 2\r\n", "2"},
        {"absent, empty file", "", "gamename", 0, "x", "GameName = x\r\n", "x"},
        {"absent: commented out does not count", ";maxplayers = 5\r\n", "maxplayers", 0, "6",
         ";maxplayers = 5\r\nMaxPlayers = 6\r\n", "6"},
        {"class line", "class = 0 5 0 1 2 3 0 17 150 0 0 0 0 ; guard\r\nclass = 1 9\r\n", nullptr,
         1, "1 9 1.5 2.5 3.5 0 0 0 0 0 0 0",
         "class = 0 5 0 1 2 3 0 17 150 0 0 0 0 ; guard\r\nclass = 1 9 1.5 2.5 3.5 0 0 0 0 0 0 "
         "0\r\n",
         "1 9 1.5 2.5 3.5 0 0 0 0 0 0 0"},
        {"class line beside a comment", "class = 0 5 ; guard\r\nClass=1\r\n", nullptr, 0, "0 6 ",
         "class = 0 6 ; guard\r\nClass=1\r\n", "0 6 "},
    };
    return cases;
}

// Each row is checked from three sides: the document's own accessor, the exact bytes, and a
// separate run of the reader over those bytes. An error in the document's idea of the format
// therefore shows up even if its setter and getter agree with each other.
TEST(IniDocument, EditsChangeOnlyTheValueAndReadBack) {
    for (const EditCase& c : EditCases()) {
        SCOPED_TRACE(c.name);
        IniDocument document(c.input);
        std::string error;
        if (c.key) {
            ASSERT_TRUE(document.setGeneral(c.key, c.value, &error)) << error;
            // The accessor gives the value as the reader would store it, not the text passed in;
            // for a quoted value that includes the quotes and any blank before a comment.
            EXPECT_EQ(document.general(c.key), c.expectedRead);
        } else {
            ASSERT_TRUE(document.setClassLine(c.classIndex, c.value, &error)) << error;
            EXPECT_EQ(document.classLine(c.classIndex), c.expectedRead);
        }
        // Comparing the whole file catches damage elsewhere, such as a changed comment, line end
        // or neighbouring line, which a check of the value alone would miss.
        EXPECT_EQ(document.bytes(), c.expected);

        const ReaderView view = ReadWithReader(document.bytes());
        if (c.key) {
            EXPECT_EQ(ReaderGeneral(view.model, c.key), c.expectedRead);
        } else {
            // at() throws if the reader found fewer class lines than expected, which gtest reports
            // as a failure instead of reading out of bounds.
            EXPECT_EQ(view.model.Classes.at(c.classIndex), c.expectedRead);
        }
        ExpectSameEntriesAsReader(document);
        // The edited document behaves like one read from its bytes.
        EXPECT_EQ(IniDocument(document.bytes()).entries().size(), document.entries().size());
    }
}

TEST(IniDocument, EveryGeneralKeyAddedReachesItsOwnField) {
    // The start holds a comment and no keys, so each setGeneral call below has to add a line
    // rather than change one.
    IniDocument document("; nothing yet\r\n");
    const std::vector<std::string> keys = {"maxplayers",    "listenport",
                                           "needpassword",  "password",
                                           "adminpassword", "gamename",
                                           "gamemode",      "gamemodeversion",
                                           "friendlyfire",  "playerpos",
                                           "campos",        "camlook",
                                           "showonradar",   "reporttomasterserver",
                                           "rconport",      "rconmaxusers",
                                           "teams",         "worldbounds"};
    // The values run from v0 to v17, different for each key. If two keys led to the same field, at
    // least one of them would read back the other's value.
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(document.setGeneral(keys[i], "v" + std::to_string(i)));
    // Read after the last key is added, so a later insertion that disturbed an earlier line is
    // noticed as well.
    const ReaderView view = ReadWithReader(document.bytes());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(ReaderGeneral(view.model, keys[i]), "v" + std::to_string(i));
        EXPECT_EQ(document.general(keys[i]), "v" + std::to_string(i));
    }
}

TEST(IniDocument, EditsThatWouldChangeMoreThanTheirValueAreRefused) {
    // Has exactly one class line, so class index 1 in the table below is the first one out of
    // range.
    const std::string input = "maxplayers = 8\r\nclass = 0 1\r\nvehicle = 130 0 0 0 0 1 1\r\n";
    struct Refused {
        const char* key;
        std::size_t classIndex;
        std::string value;
    };
    // The values hold characters that mean something to the reader. With "a=b" it would stop at
    // the second = and store just "a"; after "8 ; note" the rest would become a comment; a line
    // break would start a new entry. The class and vehicle keys are refused here because they name
    // repeated lines, not general settings.
    const std::vector<Refused> cases = {
        {"maxplayers", 0, "8\r\nlistenport = 1"},
        {"maxplayers", 0, "8\nx"},
        {"maxplayers", 0, "8 ; note"},
        {"maxplayers", 0, "[8]"},
        {"maxplayers", 0, "a=b"},
        {"vehicle", 0, "1"},
        {"class", 0, "1"},
        {"nosuchkey", 0, "1"},
        {nullptr, 1, "0 1"},
        {nullptr, 0, "0 1 ; x"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.value);
        // A fresh document for each row, so one wrongly accepted edit cannot affect the rows after
        // it.
        IniDocument document(input);
        std::string error;
        const bool done = c.key ? document.setGeneral(c.key, c.value, &error)
                                : document.setClassLine(c.classIndex, c.value, &error);
        // A refusal has three parts callers can rely on: the result is false, the error has text
        // to show, and the bytes are untouched.
        EXPECT_FALSE(done);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(document.bytes(), input);
    }
}

TEST(IniDocument, AnEditPlannedOnAnotherStateIsNotApplied) {
    IniDocument document("maxplayers = 8\r\n");
    // The plan records the bytes it takes out along with their place, and was made while the value
    // was 8. Once the value is 10 that text no longer stands there, and applying the plan
    // regardless would corrupt the file. The dereference relies on the plan succeeding for this
    // plain value.
    const ByteEdit edit = *document.planGeneral("maxplayers", "9");
    ASSERT_TRUE(document.setGeneral("maxplayers", "10"));
    EXPECT_FALSE(document.apply(edit));
    EXPECT_EQ(document.bytes(), "maxplayers = 10\r\n");
}

// What an edit leaves must be what a fresh read of the same bytes finds: the entries, their
// places, and which of them are class and vehicle lines.
void ExpectIndexedAsRead(const IniDocument& document) {
    // Building a second document from the bytes gives the reference: it has no earlier state, so a
    // place left stale by an edit shows up as a difference.
    const IniDocument fresh(document.bytes());
    EXPECT_EQ(document.entries(), fresh.entries());
    // The counts must match before the loop, since classEntry is called with indexes taken from
    // the fresh document. The same goes for vehicles below.
    ASSERT_EQ(document.classCount(), fresh.classCount());
    for (std::size_t i = 0; i < fresh.classCount(); ++i)
        EXPECT_EQ(document.classEntry(i), fresh.classEntry(i));
    ASSERT_EQ(document.vehicleCount(), fresh.vehicleCount());
    for (std::size_t i = 0; i < fresh.vehicleCount(); ++i)
        EXPECT_EQ(document.vehicleEntry(i), fresh.vehicleEntry(i));
}

TEST(IniDocument, AnEditReadsAgainOnlyItsLinesAndEndsAsAFreshRead) {
    // Has CR LF, a lone CR, a lone LF and a last line with no line end, plus a vehicle line
    // without a value between lines that have one. Edits can therefore join, split or retype lines
    // next to each kind of boundary.
    const std::string original = "; head\r\n"
                                 "maxplayers = 8 ; slots\r\n"
                                 "class = 0 5 1 2 3\r"
                                 "vehicle = 130 1 2 3 4 -1 -1 \n"
                                 "vehicle =\r\n"
                                 "class = 1 6 1 2 3\r\n"
                                 "gamename = x";
    // Finds the first match, so the texts in the table must be chosen with that in mind: "class =
    // 1" is the second class line, and "\rvehicle = 130" starts at the lone CR that ends the first
    // one.
    const auto at = [&](const char* text) { return original.find(text); };
    // The rows work on raw bytes, not values. For example, replacing the first 1 of "1 2
    // 3\r\ngamename" with "\nvehicle = " turns "class = 1 6 1 2 3" into "class = 1 6 " and a new
    // line "vehicle =  2 3", so class and vehicle entries after it must move and be counted anew.
    const struct {
        const char* what;
        std::size_t offset;
        std::size_t length; // of the bytes taken out
        const char* inserted;
    } cases[] = {
        {"a value, same size", at("8 ;"), 1, "9"},
        {"a value grows", at("130"), 3, "1300000"},
        {"a new line in the middle", at("class = 1"), 0, "vehicle = 1 2 3\r\n"},
        {"three new lines", at("class = 1"), 0, "vehicle = 1\nclass = 2 1\r\nvehicle = 2\n"},
        {"a line goes", at("class = 0"), std::string("class = 0 5 1 2 3\r").size(), ""},
        {"two lines become one", at("\rvehicle = 130"), 1, " "},
        {"a line splits in two", at("1 2 3\r\ngamename"), 1, "\nvehicle = "},
        {"CR meets LF", at("\rvehicle = 130"), 0, "\n"},
        {"the empty vehicle gets a value", at("\r\nclass = 1"), 0, "7"},
        {"a vehicle loses its value", at("130 1 2 3 4 -1 -1 "), 18, ""},
        {"the key changes", at("class = 0"), 5, "vehicle"},
        {"a comment takes the rest", at("= 8"), 0, ";"},
        {"the first byte", 0, 1, "maxplayers=2\n"},
        {"the last line", at("gamename"), 12, "vehicle = 5\r\nclass = 3"},
        {"the end of the file", original.size(), 0, "\r\nvehicle = 9 9"},
        {"everything", 0, original.size(), "class = 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.offset + c.length, original.size());
        IniDocument document(original);
        // Built by hand instead of planned, so it gets past the refusals of setGeneral and can
        // change keys, comments and the number of lines. The second member must be exactly the
        // bytes now at the offset.
        const ByteEdit edit{c.offset, original.substr(c.offset, c.length), c.inserted};
        ASSERT_TRUE(document.apply(edit));
        ExpectIndexedAsRead(document);
        // Reverting puts the removed bytes back in place of the inserted ones. It has to update
        // the entries just as applying does, so both checks are made again.
        ASSERT_TRUE(document.revert(edit));
        EXPECT_EQ(document.bytes(), original);
        ExpectIndexedAsRead(document);
    }
}

// A document with a few values, and each edit of the history with its name.
class HistoryTest : public ::testing::Test {
  protected:
    // Must stay declared before document: members are initialised in declaration order, and
    // document is built from this string. The tests also compare against it after undoing.
    const std::string original =
        "maxplayers = 8 ; slots\r\ngamename = \"Old\"\r\nclass = 0 5 1 2 3\r\n";
    IniDocument document{original};
    EditHistory history;

    // Plans the edit against the document as it stands now, then hands it to the history, which
    // applies it to the document and records it. False means that either the plan was refused or
    // the history did not take it. The default merge id of -1 keeps the step apart from its
    // neighbours.
    bool push(const char* key, const char* value, const char* name, int mergeId = -1) {
        std::optional<ByteEdit> edit = document.planGeneral(key, value);
        return edit && history.push(document, EditCommand{name, *edit, mergeId, {}, 0});
    }
    // The same path for the class line with index n, counted from 0.
    bool pushClass(std::size_t n, const char* line, const char* name, int mergeId = -1) {
        std::optional<ByteEdit> edit = document.planClassLine(n, line);
        return edit && history.push(document, EditCommand{name, *edit, mergeId, {}, 0});
    }
};

TEST_F(HistoryTest, UndoAndRedoWalkThroughEveryStepExactly) {
    ASSERT_TRUE(push("maxplayers", "16", "Max players"));
    // The bytes after the first two steps are kept so that redo can be checked against each state,
    // not just against the last one.
    const std::string afterFirst = document.bytes();
    ASSERT_TRUE(push("gamename", "New", "Server name"));
    const std::string afterSecond = document.bytes();
    ASSERT_TRUE(pushClass(0, "0 7 1 2 3", "Model of Class #0, Team 0"));
    // The one key here that the file lacks, so this step inserts a whole line while the others
    // replace values. Undo has to handle both kinds.
    ASSERT_TRUE(push("teams", "1", "Teams"));
    const std::string last = document.bytes();
    EXPECT_EQ(last, "maxplayers = 16 ; slots\r\ngamename = \"New\"\r\nclass = 0 7 1 2 3\r\n"
                    "Teams = 1\r\n");
    EXPECT_EQ(history.count(), 4u);
    EXPECT_FALSE(history.isClean());

    // Newest first, the order in which undo meets them.
    const std::vector<std::string> names = {"Teams", "Model of Class #0, Team 0", "Server name",
                                            "Max players"};
    for (const std::string& name : names) {
        // The name has to be read before the undo, as it belongs to the step about to be taken
        // back.
        EXPECT_EQ(history.undoName(), name);
        ASSERT_TRUE(history.undo(document));
        ExpectSameEntriesAsReader(document);
    }
    EXPECT_EQ(document.bytes(), original);
    EXPECT_TRUE(history.isClean());
    // With nothing left to undo the call returns false; the cleanup loop in
    // StepsStayApartWhenTheyShould relies on this to end.
    EXPECT_FALSE(history.undo(document));

    ASSERT_TRUE(history.redo(document));
    EXPECT_EQ(document.bytes(), afterFirst);
    ASSERT_TRUE(history.redo(document));
    EXPECT_EQ(document.bytes(), afterSecond);
    EXPECT_EQ(history.redoName(), "Model of Class #0, Team 0");
    ASSERT_TRUE(history.redo(document));
    ASSERT_TRUE(history.redo(document));
    EXPECT_EQ(document.bytes(), last);
    EXPECT_FALSE(history.redo(document));
    ExpectSameEntriesAsReader(document);
}

TEST_F(HistoryTest, TypingInOneBoxIsOneStep) {
    // Each push is planned on the text left by the one before, so the merged step must join the
    // first removed bytes with the last inserted ones: 8 to 1, 1 to 16, 16 to 160 and 160 to 16
    // become 8 to 16.
    for (const char* typed : {"1", "16", "160", "16"})
        ASSERT_TRUE(push("maxplayers", typed, "Max players", 1));
    // A new key typed in: the added line and what follows it are one step too.
    for (const char* typed : {"5", "51", "519"})
        ASSERT_TRUE(push("listenport", typed, "Listen port", 2));
    // Seven pushes end as two steps, one for each merge id.
    EXPECT_EQ(history.count(), 2u);
    EXPECT_EQ(document.bytes(), "maxplayers = 16 ; slots\r\ngamename = \"Old\"\r\n"
                                "class = 0 5 1 2 3\r\nListenPort = 519\r\n");
    // The first push inserted the whole ListenPort line and the later ones touched its value
    // alone. The merged step must still cover the whole line, or undo would leave part of it
    // behind.
    ASSERT_TRUE(history.undo(document));
    EXPECT_EQ(document.bytes(), "maxplayers = 16 ; slots\r\ngamename = \"Old\"\r\n"
                                "class = 0 5 1 2 3\r\n");
    ASSERT_TRUE(history.undo(document));
    EXPECT_EQ(document.bytes(), original);
    EXPECT_TRUE(history.isClean());
}

TEST_F(HistoryTest, StepsStayApartWhenTheyShould) {
    struct Case {
        const char* name;
        int firstId;
        int secondId;
        bool closeBetween;
        bool undoBetween;
        std::size_t steps;
    };
    // The undo row ends with one step for a different reason than the last row: the first step is
    // undone and then dropped by the new push, so there is nothing to merge with.
    const std::vector<Case> cases = {
        {"no merge id", -1, -1, false, false, 2},     {"different boxes", 1, 2, false, false, 2},
        {"focus left the box", 1, 1, true, false, 2}, {"undo in between", 1, 1, false, true, 1},
        {"same box", 1, 1, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Document and history are reset together, because recorded edits refer to places in the
        // document they were made on.
        document = IniDocument(original);
        history.clear();
        ASSERT_TRUE(push("maxplayers", "1", "Max players", c.firstId));
        if (c.closeBetween)
            history.closeStep();
        if (c.undoBetween) {
            ASSERT_TRUE(history.undo(document));
        }
        ASSERT_TRUE(push("maxplayers", "12", "Max players", c.secondId));
        EXPECT_EQ(history.count(), c.steps);
        // Undoes until nothing is left, whatever the number of steps, so the check below holds for
        // merged and separate steps alike.
        while (history.undo(document)) {
        }
        EXPECT_EQ(document.bytes(), original);
    }
}

TEST_F(HistoryTest, TheSavedStateStaysReachable) {
    ASSERT_TRUE(push("maxplayers", "1", "Max players", 1));
    // Marks the current position as saved; from here isClean tells whether undo and redo have led
    // back to it, in either direction.
    history.setClean();
    // Not merged into the saved step, or undo could not return to what is on disk.
    ASSERT_TRUE(push("maxplayers", "12", "Max players", 1));
    EXPECT_EQ(history.count(), 2u);
    EXPECT_FALSE(history.isClean());
    ASSERT_TRUE(history.undo(document));
    EXPECT_TRUE(history.isClean());
    ASSERT_TRUE(history.undo(document));
    EXPECT_FALSE(history.isClean());
    ASSERT_TRUE(history.redo(document));
    EXPECT_TRUE(history.isClean());

    // A new edit after undoing past the save drops the saved state for good.
    ASSERT_TRUE(history.undo(document));
    // Pushing here discards both undone steps, among them the one that leads to the saved state.
    // That is why the count is 1 and not 3.
    ASSERT_TRUE(push("gamename", "X", "Server name"));
    EXPECT_EQ(history.count(), 1u);
    EXPECT_FALSE(history.isClean());
    // Brings back the original bytes, yet the history is not clean: the file was saved with
    // maxplayers at 1, and no step leads there any more.
    ASSERT_TRUE(history.undo(document));
    EXPECT_FALSE(history.isClean());
    EXPECT_EQ(document.bytes(), original);
}

TEST_F(HistoryTest, TypingBackToTheStartLeavesNoStep) {
    // Both pushes need the same merge id. Joined, they take out Old and put Old back, which
    // changes nothing, so the step is removed rather than kept as an undo with no effect.
    ASSERT_TRUE(push("gamename", "Old!", "Server name", 3));
    ASSERT_TRUE(push("gamename", "Old", "Server name", 3));
    EXPECT_EQ(document.bytes(), original);
    EXPECT_EQ(history.count(), 0u);
    EXPECT_TRUE(history.isClean());
    EXPECT_FALSE(history.canUndo());
}

} // namespace
} // namespace brindle
