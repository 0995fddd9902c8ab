// The Other lines table's core: which lines no panel shows (and the proof, for every INI of the
// test data, that every other line of content is shown by a panel), and its edits through the
// document: byte-exact, placed where their kind stands, one step each, undone to the bytes read.

#include "core/app/dump.h"
#include "core/edit/serverdocument.h"
#include "core/ini/generalcontrols.h"
#include "core/ini/inireader.h"
#include "core/ini/otherlines.h"
#include "core/ini/recordinghost.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace brindle {
namespace {

namespace fs = std::filesystem;
using Why = OtherLine::Why;

// Binary mode hands over the bytes as they stand in the file, so CR LF stays two characters where
// a text stream might fold them into one. Line counts and byte-exact comparisons rest on that. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadData(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The comparable part of an OtherLine, without its entry index, which Rows checks on the way.
// shownLine stays 0 unless the row is a repeated key, where it names the later line whose value
// the panel shows instead.
struct Row {
    std::size_t line;
    std::string key;
    std::string value;
    Why why;
    std::size_t shownLine = 0;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print the rows readably. The reason comes out as the number of its enum
// value, so read it against the order in Why.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "{" << r.line << ", '" << r.key << "', '" << r.value << "', "
               << static_cast<int>(r.why) << ", " << r.shownLine << "}";
}

// Turns the list into Rows and checks each entry index as it goes. The checks are EXPECT, not
// ASSERT, because ASSERT returns without a value and so cannot stand in a function that returns
// one.
std::vector<Row> Rows(const IniDocument& document) {
    std::vector<Row> rows;
    for (const OtherLine& o : ListOtherLines(document)) {
        rows.push_back({o.line, o.key, o.value, o.why, o.shownLine});
        // A row of an entry names the entry on its line; a row without one has no value.
        if (o.entry) {
            // EntryLines is indexed by entry and gives the line each stands on, counted from 1.
            // The index in the row and its line number must therefore lead to the same place,
            // since edits go by the index and the table shows the line.
            EXPECT_EQ(EntryLines(document)[*o.entry], o.line) << o.key;
        } else {
            EXPECT_EQ(o.why, Why::NotRead);
            EXPECT_TRUE(o.value.empty());
        }
    }
    return rows;
}

TEST(OtherLines, ListsWhatNoPanelShowsInFileOrder) {
    const IniDocument document(ReadData(fs::path(BRINDLE_TEST_DATA) / "other-lines/input.ini"));
    const std::vector<Row> expected = {
        {3, "Hostname", "Harbour Nights", Why::Unknown},
        {4, "MaxPlayers", "16", Why::Repeated, 7},
        {12, "SCRIPT", "freeroam.amx", Why::Unknown},
        {13, "SCRIPT", "admin.amx", Why::Unknown},
        {14, "PLUGIN", "streamer", Why::Unknown},
        {15, "rconpassword", "letmein", Why::Unknown},
        {16, "remember to ask about the port", "", Why::NotRead},
        // Team 0 comes back after team 1: its new run starts at slot 0 again, over this line.
        {19, "class", "0 7 -100.5 200 10 0 21 50 26 100 0 0", Why::ClassNotShown},
        {22, "class", "20 1 0 0 0 0 0 0 0 0 0 0", Why::ClassNotShown},
        {25, "vehicle", "", Why::EmptyVehicle},
        {26, "", "orphan value", Why::Unknown},
    };
    EXPECT_EQ(Rows(document), expected);
}

TEST(OtherLines, CountsLinesAsTheReaderSplitsThemAndKeepsKeysAsWritten) {
    // CR LF, a bare LF and a bare CR each end one line; a comment or a section header after
    // text without "=" leaves that text, which is listed without them.
    const IniDocument document(std::string("; head\r\n\tHost Name\t= a  b \rfoo [bar]\n"
                                           "[x]\r\n   \r\nmaxplayers=1\r\nMax Players = 2\n"
                                           "tail ; gone\r\nlast = x"));
    const std::vector<Row> expected = {
        {2, "Host Name", "a b ", Why::Unknown},
        {3, "foo", "", Why::NotRead},
        {6, "maxplayers", "1", Why::Repeated, 7},
        {8, "tail", "", Why::NotRead},
        // The reader ends the whole text with a blank.
        {9, "last", "x ", Why::Unknown},
    };
    EXPECT_EQ(Rows(document), expected);
    // A last line without a line end counts as a line, which makes "last = x" the ninth. A line
    // end at the very end starts no further line, so "a\r\n" is one line, and an empty text has
    // none.
    EXPECT_EQ(LineCount(document.bytes()), 9u);
    EXPECT_EQ(LineCount("a\r\n"), 1u);
    EXPECT_EQ(LineCount(""), 0u);
}

TEST(OtherLines, ShowsTheClassLinesOfTeamsBeyondAGapAndOfFullRuns) {
    const struct {
        const char* folder;
        std::vector<std::size_t> lines; // the class lines listed
    } cases[] = {
        // Teams 0 and 2: the tree stops at the gap, team 2's class has no node.
        {"teams-with-gap", {6}},
        // Not a number, out of range, empty, and the 34th of a run.
        {"bad-class-lines", {3, 4, 5, 6, 40}},
        {"basic", {}},
    };
    // Only the class rows are compared, so a folder may hold other unlisted keys without changing
    // what is expected here. For "basic" the list must come out empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const IniDocument document(ReadData(fs::path(BRINDLE_TEST_DATA) / c.folder / "input.ini"));
        std::vector<std::size_t> lines;
        for (const OtherLine& o : ListOtherLines(document))
            if (o.why == Why::ClassNotShown)
                lines.push_back(o.line);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(OtherLines, TheDumpListsThemAndMasksPasswordsUnlessAskedNotTo) {
    const std::string path = (fs::path(BRINDLE_TEST_DATA) / "other-lines/input.ini").string();
    DumpOptions options;
    const DumpResult masked = DumpIni(path, options);
    ASSERT_TRUE(masked.ok) << masked.error;
    // The mask is eight stars for a password of seven letters, so it does not give away the
    // length.
    EXPECT_NE(masked.json.find("{\"line\":15,\"key\":\"rconpassword\",\"value\":\"********\"}"),
              std::string::npos);
    // The password must be missing from the whole dump, not just from its own row: another part of
    // the JSON could repeat it.
    EXPECT_EQ(masked.json.find("letmein"), std::string::npos);
    options.revealSecrets = true;
    const DumpResult revealed = DumpIni(path, options);
    ASSERT_TRUE(revealed.ok) << revealed.error;
    EXPECT_NE(revealed.json.find("{\"line\":15,\"key\":\"rconpassword\",\"value\":\"letmein\"}"),
              std::string::npos);
}

TEST(OtherLines, TheGeneralKeysAreThoseTheReaderTakes) {
    // Pins the size of the list, so a general key added or dropped has to be changed here too. The
    // loop after it checks the other half: each listed name must be one for which the document
    // knows a spelling.
    EXPECT_EQ(GeneralKeyNames().size(), 18u);
    for (std::string_view key : GeneralKeyNames())
        EXPECT_FALSE(IniDocument::generalKeySpelling(key).empty()) << key;
    // Case and blanks inside the key do not matter, and "pwd" counts as well as "password".
    // NeedPassword has the word in it but is still not secret, so a plain search for "password"
    // would mask too much.
    EXPECT_TRUE(IsSecretKey("RCON Password"));
    EXPECT_TRUE(IsSecretKey("adminpwd"));
    EXPECT_FALSE(IsSecretKey("NeedPassword"));
    EXPECT_FALSE(IsSecretKey("Hostname"));
}

// What the panels, the map and the tree's class and vehicle nodes show after a read.
std::map<std::string, std::string> Shown(const std::string& bytes) {
    // Each call starts with an empty model, tree and host, so nothing of an earlier read can leak
    // into the result. The outcome is one flat map from a label to the text shown, which lets two
    // reads be compared with a single ==.
    ServerModel model;
    ConfigTree tree;
    AddFixedNodes(tree);
    RecordingHost host;
    ParseINIText("shown.ini", bytes, model, tree, host);
    std::map<std::string, std::string> shown;
    for (std::size_t i = 0; i < PanelControlCount; ++i) {
        const PanelControl control = static_cast<PanelControl>(i);
        const PanelValue& value = host.panel(control);
        shown[std::string("panel ") + Info(control).name] =
            Info(control).isOption ? (value.checked ? "on" : "off") : value.text;
    }
    // Messages and map calls are keyed by their position, so one more, one fewer or a changed
    // order makes the maps differ, not only a changed text.
    for (std::size_t i = 0; i < host.messages.size(); ++i)
        shown["message " + std::to_string(i)] = host.messages[i].text;
    for (std::size_t i = 0; i < host.arrangeTestsCalls.size(); ++i)
        shown["map " + std::to_string(i)] = host.arrangeTestsCalls[i];
    for (int t = 0; t < TeamCount; ++t)
        for (int s = 0; s < SlotsPerTeam; ++s) {
            // The key is built as slot number, then team letter, and must match how the tree names
            // its class nodes. A slot counts as shown only if its node exists: a class kept in the
            // model without a node is left out, which is how a team beyond a gap goes missing.
            const std::string key = "class" + std::to_string(s) + IndexToLetter(t);
            if (tree.positionOf(key) > 0)
                shown[key] =
                    model.ClassSlots[static_cast<std::size_t>(t)][static_cast<std::size_t>(s)];
        }
    // The number after the seven letters of "vehicle" counts from 1, so node "vehicle3" shows
    // Vehicles[2]. A node whose key has no number there, or one beyond the list, throws and fails
    // the test instead of passing unseen.
    for (const TreeNode& node : tree.nodes())
        if (node.key.starts_with("vehicle"))
            shown[node.key] =
                node.text + " " + model.Vehicles.at(std::stoul(node.key.substr(7)) - 1);
    return shown;
}

// The proof that the table reaches every line: a line of content that is not listed changes
// what a panel shows when its value changes, and taking out a listed line changes nothing a
// panel shows. Comments, section headers and blank lines are layout.
TEST(OtherLines, EveryLineOfEveryTestIniIsShownByAPanelOrTheTable) {
    std::size_t files = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(BRINDLE_TEST_DATA)) {
        const fs::path path = folder.path() / "input.ini";
        if (!fs::exists(path))
            continue;
        ++files;
        SCOPED_TRACE(folder.path().filename().string());
        const IniDocument document(ReadData(path));
        const std::map<std::string, std::string> before = Shown(document.bytes());
        // The map holds pointers into the vector others, so that vector must stay unchanged for as
        // long as the map is used.
        std::map<std::size_t, const OtherLine*> listed;
        const std::vector<OtherLine> others = ListOtherLines(document);
        for (const OtherLine& o : others)
            listed[o.line] = &o;
        const std::vector<std::size_t> entryLines = EntryLines(document);
        // Counts the lines that were put to the test, listed or shown. It is compared at the end
        // with a count made straight from the bytes.
        std::size_t content = 0;
        for (std::size_t line = 1; line <= LineCount(document.bytes()); ++line) {
            SCOPED_TRACE("line " + std::to_string(line));
            if (listed.count(line)) {
                ++content;
                // Each line is taken out of its own copy, so every result is compared with the
                // same untouched read. The plan is made from document and fits the copy because
                // both hold the same bytes.
                IniDocument without = document;
                ASSERT_TRUE(without.apply(*PlanRemoveFileLines(document, {line})));
                EXPECT_EQ(Shown(without.bytes()), before);
                continue;
            }
            const auto entry = std::find(entryLines.begin(), entryLines.end(), line);
            if (entry == entryLines.end())
                continue; // layout: checked below to hold no content
            ++content;
            // The position in entryLines is also the index in entries(), since both run over the
            // entries in the same order.
            const std::size_t at = static_cast<std::size_t>(entry - entryLines.begin());
            // Shown: some value of the line shows differently (an option pair shows only
            // which of its two values the line holds).
            const std::string value = document.readValue(document.entries()[at]);
            // One new value is not enough, because it may show the same as the old one: an option
            // that is on stays on with "true" and changes only with "false", while a text box
            // already differs with a 9 appended. One visible difference among the four is enough.
            bool differs = false;
            for (const std::string& other :
                 {value + "9", std::string("true"), std::string("false"), std::string("-1")}) {
                IniDocument changed = document;
                ASSERT_TRUE(changed.apply(*PlanEntryValue(document, at, other)));
                differs = differs || Shown(changed.bytes()) != before;
            }
            EXPECT_TRUE(differs);
        }
        // Every line the reader could take something from was looked at.
        std::size_t withText = 0;
        // Splits the bytes by hand instead of using LineCount or EntryLines, so a mistake in those
        // cannot hide itself.
        std::size_t begin = 0;
        const std::string& b = document.bytes();
        while (begin < b.size()) {
            std::size_t end = begin;
            while (end < b.size() && b[end] != '\r' && b[end] != '\n')
                ++end;
            const std::string text = b.substr(begin, end - begin);
            // Keeps what stands before the first ";" or "[", or the whole line if there is
            // neither. "foo [bar]" leaves "foo " and counts, while "; head" leaves nothing and
            // does not.
            const std::string read = text.substr(0, text.find_first_of(";["));
            if (read.find_first_not_of(" \t") != std::string::npos)
                ++withText;
            // Steps over CR LF as one line end and over a lone CR or LF as one character. In
            // "a\r\nb" end is 1 and begin becomes 3. On a last line without a line end begin lands
            // one past the size, which ends the loop. The size is tested first so that b[end + 1]
            // is not read beyond the text.
            begin = end + (end + 1 < b.size() && b[end] == '\r' && b[end + 1] == '\n' ? 2 : 1);
        }
        // A line with text that is neither listed nor an entry was passed over above as layout. It
        // would make withText larger than content, so this is where a line lost by both the panels
        // and the table comes to light.
        EXPECT_EQ(content, withText);
    }
    // Keeps the proof from passing on a folder that holds too few INIs to prove anything.
    EXPECT_GE(files, 7u);
}

TEST(OtherLines, EndOfContentStandsBeforeAClosingCommentBlock) {
    // The offset is where a new line would go in. With "a = 1\r\n" before the closing block it is
    // 7, just after that line end, and blank lines around the comment belong to the block. A text
    // of comments alone has no content to close, so the answer is its end, 17, and not 0.
    const struct {
        const char* bytes;
        std::size_t offset;
    } cases[] = {
        {"a = 1\r\n; THE END\r\n", 7}, {"a = 1\r\n\r\n; THE END\r\n\r\n", 7},
        {"a = 1\n[End]", 6},           {"a = 1\r\n\r\n", 9}, // blank lines close nothing
        {"a = 1 ; the end", 15}, // a comment on the last line of content is that line's
        {"; only comments\r\n", 17},   {"", 0},
        {"text\r\n;x\r", 6}, // text without "=" is content too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(EndOfContent(c.bytes), c.offset);
    }
}

// The document's funnel, with the changes it tells.
struct OtherEdits : ::testing::Test {
    // Clears the list after opening, so that a test sees only what its own edits tell.
    void open(const std::string& bytes) {
        document.open("server.ini", bytes, FileStamp{});
        told.clear();
    }
    OtherEdits() {
        // The observer writes into this fixture, so the subscription is kept as a member and lives
        // as long as the fixture does. Any kind of change other than the two named is recorded as
        // "other", which makes an unexpected notice fail the comparison.
        subscription = document.addObserver([this](const DocumentChange& c) {
            told.push_back(c.kind == DocumentChange::Kind::Entries   ? "entries"
                           : c.kind == DocumentChange::Kind::General ? "general " + c.key
                                                                     : "other");
        });
    }
    // Goes from a line, counted from 1, to an entry index, counted from 0. If no entry stands on
    // the line, the result is the number of entries, one past the last index. The refusal test
    // uses this to ask for an entry that does not exist.
    std::size_t entryOnLine(std::size_t line) {
        const std::vector<std::size_t> lines = EntryLines(document.ini());
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) -
                                        lines.begin());
    }
    // Members are destroyed from the last to the first, so the subscription goes while the
    // document and the list it writes to are still there. Keep it below both.
    ServerDocument document;
    std::vector<std::string> told;
    DocumentSubscription subscription;
};

// One row of the edit table. The edit is a function because the document is opened only when the
// row is run, and stepName is what undo must call the step. Rows that leave told out expect the
// single notice "entries".
struct EditCase {
    const char* name;
    std::string input;
    std::function<bool(OtherEdits&, std::string*)> edit;
    std::string expected;
    std::string stepName;
    std::vector<std::string> told = {"entries"};
};

// The maker of a delayed edit: the arguments are copied into the function, and the entry is looked
// up when it runs, after open has read the row's input. Looking it up earlier would search the
// wrong document.
std::function<bool(OtherEdits&, std::string*)> Key(std::size_t line, std::string key) {
    return [=](OtherEdits& t, std::string* e) {
        return t.document.setEntryKey(t.entryOnLine(line), key, e);
    };
}
std::function<bool(OtherEdits&, std::string*)> Value(std::size_t line, std::string value) {
    return [=](OtherEdits& t, std::string* e) {
        return t.document.setEntryValue(t.entryOnLine(line), value, e);
    };
}
std::function<bool(OtherEdits&, std::string*)> Add(std::string key, std::string value) {
    return [=](OtherEdits& t, std::string* e) { return t.document.addEntry(key, value, e); };
}
// Takes file lines, not entries, so that text without "=" can be removed too.
std::function<bool(OtherEdits&, std::string*)> Remove(std::vector<std::size_t> lines) {
    return [=](OtherEdits& t, std::string* e) { return t.document.removeFileLines(lines, e); };
}

TEST_F(OtherEdits, EachEditChangesOnlyItsBytesAndIsOneStepBackToTheBytesRead) {
    // New text takes its form from the file. Adding "Script" finds the last line with that key in
    // any case, "  SCRIPT  =  b", and copies its spelling, indent and spacing, while the step
    // keeps the name as it was typed. The line end follows the file, or is CR LF in an empty one.
    // Removing a last line that has no line end takes the one before it, so "a = 1\nb = 2" becomes
    // "a = 1".
    const EditCase cases[] = {
        {"key, CR LF", "SCRIPT = a.amx ; main\r\nb = 1\r\n", Key(1, "PLUGIN"),
         "PLUGIN = a.amx ; main\r\nb = 1\r\n", "Key on line 1"},
        {"key with blanks around it and inside", "\tx\t=\t1\n", Key(1, "  Host Name "),
         "\tHost Name\t=\t1\n", "Key on line 1"},
        {"key of an entry without one", "a = 1\r\n= orphan", Key(2, "b"), "a = 1\r\nb= orphan",
         "Key on line 2"},
        {"value, LF, blanks before a comment stay", "x = 1\nHostname = old   ; c\n",
         Value(2, "new name  "), "x = 1\nHostname = new name   ; c\n", "Value on line 2"},
        {"value, no final line end", "a = 1\r\nHostname = old", Value(2, "\"quoted\""),
         "a = 1\r\nHostname = \"quoted\"", "Value on line 2"},
        {"value: no quotes added where the file had them", "Hostname = \"old\"\r\n",
         Value(1, "new"), "Hostname = new\r\n", "Value on line 1"},
        {"value emptied", "SCRIPT = a\r\nb = 2\r\n", Value(1, ""), "SCRIPT = \r\nb = 2\r\n",
         "Value on line 1"},
        {"add after the last line of the same key, spelled and indented as it",
         "  script  =  a\r\nb = 1\r\n  SCRIPT  =  b\r\nc = 2\r\n", Add("Script", "c"),
         "  script  =  a\r\nb = 1\r\n  SCRIPT  =  b\r\n  SCRIPT  =  c\r\nc = 2\r\n",
         "New line Script"},
        {"add a general key after the last general key",
         "MaxPlayers = 8\nListenPort = 1\nSCRIPT = a\n",
         Add("GameName", "x"),
         "MaxPlayers = 8\nListenPort = 1\nGameName = x\nSCRIPT = a\n",
         "New line GameName",
         {"entries", "general gamename"}},
        {"add another key after the last key no panel knows",
         "SCRIPT = a\r\nmaxplayers = 2\r\nclass = 0 1\r\n", Add("PLUGIN", "p"),
         "SCRIPT = a\r\nPLUGIN = p\r\nmaxplayers = 2\r\nclass = 0 1\r\n", "New line PLUGIN"},
        {"add with nothing of its kind: before the closing comment",
         "class = 0 1\r\n\r\n; THE END\r\n", Add("Hostname", "h"),
         "class = 0 1\r\nHostname = h\r\n\r\n; THE END\r\n", "New line Hostname"},
        {"add after a last line without a line end: the new line is last", "a = 1\nSCRIPT = x",
         Add("SCRIPT", "y"), "a = 1\nSCRIPT = x\nSCRIPT = y", "New line SCRIPT"},
        {"add after a line without a key: its spacing is not copied", "b = 1\r\n= x\r\n",
         Add("PLUGIN", "p"), "b = 1\r\n= x\r\nPLUGIN = p\r\n", "New line PLUGIN"},
        {"add to an empty file", "", Add("Hostname", "h"), "Hostname = h\r\n", "New line Hostname"},
        {"remove lines, text without = too", "a = 1\r\ngarbage\r\nb = 2\r\nc = 3\r\n",
         Remove({4, 2}), "a = 1\r\nb = 2\r\n", "Delete 2 lines"},
        {"remove the last line without a line end", "a = 1\nb = 2", Remove({2}), "a = 1",
         "Delete line 2"},
        {"remove neighbours at once", "a\rb = 1\rc\r", Remove({1, 2}), "c\r", "Delete 2 lines"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.input);
        std::string error;
        ASSERT_TRUE(c.edit(*this, &error)) << error;
        EXPECT_EQ(document.ini().bytes(), c.expected);
        EXPECT_EQ(document.undoName(), c.stepName);
        // Compared before undo and redo, which send notices of their own into the same list.
        EXPECT_EQ(told, c.told);
        EXPECT_TRUE(document.isModified());
        // After one undo the bytes must be those read, the document unmodified and no step left.
        // Together these show that the edit was a single step, even where it removed several
        // lines.
        ASSERT_TRUE(document.undo());
        EXPECT_EQ(document.ini().bytes(), c.input);
        EXPECT_FALSE(document.isModified());
        EXPECT_FALSE(document.canUndo());
        ASSERT_TRUE(document.redo());
        EXPECT_EQ(document.ini().bytes(), c.expected);
        // The document reads as a fresh read of its bytes does.
        const IniDocument fresh(document.ini().bytes());
        // An edited document keeps its entries up to date, and they must agree with a new read of
        // the same bytes, or the next edit by index would land in the wrong place. The sizes are
        // asserted first because the loop indexes both lists.
        ASSERT_EQ(fresh.entries().size(), document.ini().entries().size());
        for (std::size_t i = 0; i < fresh.entries().size(); ++i)
            EXPECT_EQ(fresh.readValue(fresh.entries()[i]),
                      document.ini().readValue(document.ini().entries()[i]));
    }
}

TEST_F(OtherEdits, RefusesWhatWouldChangeMoreThanItsText) {
    const struct {
        const char* name;
        std::function<bool(OtherEdits&, std::string*)> edit;
        const char* reason;
    } cases[] = {
        {"empty key", Key(1, "  "), "a key cannot be empty"},
        {"key with =", Key(1, "a=b"), "a key cannot hold \"=\": the reader ends it there"},
        {"key with ;", Key(1, "a;"), "a key cannot hold \";\": the reader ends it there"},
        {"value with a line end", Value(1, "a\nb"), "a value cannot hold a line end"},
        {"value with [", Value(1, "[x]"), "a value cannot hold \"[\": the reader ends it there"},
        {"new key empty", Add("", "v"), "a key cannot be empty"},
        {"new value with =", Add("k", "a=b"),
         "a value cannot hold \"=\": the reader ends it there"},
        {"no such entry", Value(9, "x"), "there is no entry 3"},
        {"no such line", Remove({4}), "there is no such line"},
        {"line 0", Remove({0}), "there is no such line"},
    };
    const std::string input = "SCRIPT = a\r\nb = 1\r\nc\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(input);
        std::string error;
        EXPECT_FALSE(c.edit(*this, &error));
        EXPECT_EQ(error, c.reason);
        // A refused edit leaves no trace: the bytes are as they were, there is no step to undo and
        // no observer was told.
        EXPECT_EQ(document.ini().bytes(), input);
        EXPECT_FALSE(document.canUndo());
        EXPECT_TRUE(told.empty());
    }
}

TEST_F(OtherEdits, AnEditThatMovesAGeneralValueTellsTheGeneralKeyToo) {
    open("maxplayers = 8\r\nHostname = x\r\nSCRIPT = y\r\n");
    // The later occurrence is the one the reader ends with: the panels show 12 now.
    ASSERT_TRUE(document.setEntryKey(1, "Max Players"));
    EXPECT_EQ(told, (std::vector<std::string>{"entries", "general maxplayers"}));
    // The renamed line held x, so that is the general value now, in place of the 8 on the first
    // line. Hostname is no general key, so losing it sends no notice.
    EXPECT_EQ(document.ini().general("maxplayers"), "x");
    told.clear();
    // An earlier occurrence's value is nobody's.
    ASSERT_TRUE(document.setEntryValue(0, "9"));
    EXPECT_EQ(told, std::vector<std::string>{"entries"});
    told.clear();
    // Takes back the 9 on the first line, which no panel showed, so again only the entries are
    // told. The next undo takes back the new key, the shown value returns from x to 8, and the
    // general key is told as well.
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(told, std::vector<std::string>{"entries"});
    told.clear();
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(told, (std::vector<std::string>{"entries", "general maxplayers"}));
    EXPECT_EQ(document.ini().general("maxplayers"), "8");
    told.clear();
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(told, (std::vector<std::string>{"entries", "general maxplayers"}));
    // Each edit is a step of its own, even two of the same cell in a row.
    told.clear();
    ASSERT_TRUE(document.setEntryValue(2, "a"));
    ASSERT_TRUE(document.setEntryValue(2, "b"));
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.ini().readValue(document.ini().entries()[2]), "a");
    // Writing what the file holds is no step.
    const std::string undoName = document.undoName();
    ASSERT_TRUE(document.setEntryValue(2, "a"));
    EXPECT_EQ(document.undoName(), undoName);
}

TEST_F(OtherEdits, AKeyEditMakesALineAClassOrVehicleLineOrTakesItOut) {
    open("maxplayers = 8\r\nclas = 0 5 1 2 3 0 0 0 0 0 0 0\r\nvehicle = 130 1 2 3 0 1 1\r\n");
    EXPECT_EQ(document.ini().classCount(), 0u);
    ASSERT_TRUE(document.setEntryKey(1, "class"));
    EXPECT_EQ(document.ini().classCount(), 1u);
    // With the key spelled "class" the line gets a slot, and the other two are shown as well, so
    // nothing is left for the table.
    EXPECT_TRUE(ListOtherLines(document.ini()).empty());
    ASSERT_TRUE(document.setEntryKey(2, "car"));
    EXPECT_EQ(document.ini().vehicleCount(), 0u);
    const std::vector<OtherLine> others = ListOtherLines(document.ini());
    // Asserted, because the lines after it read the first element of the list.
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].key, "car");
    EXPECT_EQ(others[0].line, 3u);
}

} // namespace
} // namespace brindle
