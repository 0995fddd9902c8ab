// The edit command on a real file system, in a folder of its own: each kind of key lands where
// the reader reads it, the output leaves the file alone, the in-place save keeps a backup, and
// every refused argument, unreadable file or failed write leaves every file as it was.

#include "core/app/editcommand.h"
#include "core/ini/inidocument.h"
#include "realfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brindle {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;
using testing::WriteAll;

// General keys present, spelled with blanks, quoted, repeated and with an inline comment; one
// key absent; two class lines, the second short; a Latin-1 byte; CR LF line ends.
const std::string Original = "[general]\r\n"
                             "MaxPlayers = 32 ; players\r\n"
                             "Listen Port=5192\r\n"
                             "GameName = \"Old\"\r\n"
                             "rconport = 1\r\n"
                             "RconPort = 2\r\n"
                             "; caf\xe9\r\n"
                             "[classes]\r\n"
                             "class = 0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0\r\n"
                             "class = 1 96 95.4\r\n";

// The original with each `from` replaced by its `to`, once, in order.
std::string Edited(std::initializer_list<std::pair<std::string, std::string>> changes) {
    // Works on a copy of `Original`, so the constant keeps its bytes for the cases after it.
    std::string bytes = Original;
    for (const auto& [from, to] : changes) {
        // The search starts at the front of the bytes as already changed, and only the first match
        // is replaced. A `from` must therefore carry enough text to hit the right place: "0 23
        // -378.5" can only be the first class line, while a bare "0" would match earlier digits.
        const std::size_t at = bytes.find(from);
        // A non-fatal check, because the ASSERT macros return without a value and cannot be used
        // in a function that returns a string. The `if` after it is what keeps `replace` from
        // throwing on `npos`.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            bytes.replace(at, from.size(), to);
    }
    return bytes;
}

// GoogleTest builds a new fixture object for each TEST_F, so each test starts in its own folder
// holding just `server.ini` with the bytes of `Original`.
class EditCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. Without it an empty path
        // would make `file` the relative name "server.ini", and the tests would write in the
        // working directory.
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        file = folder / "server.ini";
        WriteAll(file, Original);
    }

    // The tests compare this whole set, not single names, so a leftover working file, an
    // unexpected backup or an unwanted output fails them as well.
    std::set<std::string> namesInFolder() const { return testing::NamesIn(folder); }

    testing::TempFolder temporary{"brindle-editcommand"};
    fs::path folder;
    fs::path file;
};

// `sets` holds KEY=VALUE texts in the order they are applied. `expected` is the complete file,
// byte for byte, so a change outside the edited value shows up too.
struct EditCase {
    const char* name;
    std::vector<std::string> sets;
    std::string expected;
};

// Runs each case twice, once to a separate output and once in place, against the same expected
// bytes: where the result is written must not influence what is written.
TEST_F(EditCommandTest, EachKindOfKeyChangesOnlyItsValueInACopyAndInPlace) {
    // Class numbers count from 1 and fields go by position: team, model, x, y, z, angle, weapon1,
    // ammo1 and so on. The second class line, "1 96 95.4", stops after x, so setting ammo1, the
    // eighth field, first fills y, z, angle and weapon1 with four zeros: "1 96 95.4 0 0 0 0 5".
    // Setting angle, the sixth, needs only two.
    const EditCase cases[] = {
        {"no assignment: the bytes as read", {}, Original},
        {"a key with an inline comment keeps the comment",
         {"maxplayers=16"},
         Edited({{"MaxPlayers = 32 ; players", "MaxPlayers = 16 ; players"}})},
        {"blanks and case of the key do not matter",
         {" Max Players =16"},
         Edited({{"MaxPlayers = 32 ; players", "MaxPlayers = 16 ; players"}})},
        {"the key keeps its spelling in the file",
         {"LISTENPORT=6000"},
         Edited({{"Listen Port=5192", "Listen Port=6000"}})},
        {"a quoted value stays quoted",
         {"gamename=New Name"},
         Edited({{"\"Old\"", "\"New Name\""}})},
        {"a repeated key: the last one, which the reader uses",
         {"rconport=9"},
         Edited({{"RconPort = 2", "RconPort = 9"}})},
        {"an absent key is added at the end in the file's line ends",
         {"WorldBounds=1000 -1000 800 -800"},
         Original + "WorldBounds = 1000 -1000 800 -800\r\n"},
        {"an empty value", {"gamename="}, Edited({{"\"Old\"", "\"\""}})},
        {"a class field by name", {"class.1.weapon1=30"}, Edited({{"0 17 150 25", "0 30 150 25"}})},
        {"class key and field in any case",
         {"Class.1.Model=99"},
         Edited({{"0 23 -378.5", "0 99 -378.5"}})},
        {"a field past a short line's end pads it with zeros",
         {"class.2.ammo1=5"},
         Edited({{"1 96 95.4\r\n", "1 96 95.4 0 0 0 0 5\r\n"}})},
        {"the angle field, which the reader does not interpret",
         {"class.2.angle=90"},
         Edited({{"1 96 95.4\r\n", "1 96 95.4 0 0 90\r\n"}})},
        {"assignments apply in order: the last one stands",
         {"maxplayers=10", "class.1.team=1", "maxplayers=12"},
         Edited({{"MaxPlayers = 32 ; players", "MaxPlayers = 12 ; players"},
                 {"0 23 -378.5", "1 23 -378.5"}})},
        {"UTF-8 text becomes the file's 8-bit text",
         {"gamename=Caf\xc3\xa9"},
         Edited({{"\"Old\"", "\"Caf\xe9\""}})},
        {"a byte that is no UTF-8 is kept as typed",
         {"gamename=Caf\xe9"},
         Edited({{"\"Old\"", "\"Caf\xe9\""}})},
    };
    for (const EditCase& c : cases) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inPlace ? ", in place" : ", to an output"));
            // The in-place run before this one left an edited file and a backup, and the output
            // run left `out.ini`. All three are reset, or the name sets below would not match.
            // `fs::remove` just returns false when there is nothing to remove.
            WriteAll(file, Original);
            fs::remove(folder / "server.ini.bak");
            fs::remove(folder / "out.ini");
            const fs::path out = folder / "out.ini";
            std::string errorLine;
            // The third argument picks the mode: `nullopt` edits the file in place, a path writes
            // there instead.
            const int code = RunSetCommand(
                file, c.sets, inPlace ? std::nullopt : std::optional(out.string()), errorLine);
            // Fatal, since after a failed run the files compared below may not exist; the error
            // line is printed as the reason.
            ASSERT_EQ(code, 0) << errorLine;
            EXPECT_EQ(errorLine, "");
            if (inPlace) {
                EXPECT_EQ(ReadAll(file), c.expected);
                // The backup must hold the bytes from before the edit. Even the case without
                // assignments is expected to make one.
                EXPECT_EQ(ReadAll(folder / "server.ini.bak"), Original);
                EXPECT_EQ(namesInFolder(), (std::set<std::string>{"server.ini", "server.ini.bak"}));
            } else {
                EXPECT_EQ(ReadAll(out), c.expected);
                EXPECT_EQ(ReadAll(file), Original);
                // No `server.ini.bak` in this set: the source is not touched when the output is
                // another file, so there is nothing to back up.
                EXPECT_EQ(namesInFolder(), (std::set<std::string>{"server.ini", "out.ini"}));
            }
        }
    }
}

// Compares through `IniDocument` instead of raw bytes, with several kinds of edit in one run. An
// edit that looks right in the file but that the reader would take from another place fails here.
TEST_F(EditCommandTest, TheReaderFindsEachEditWhereItWasSet) {
    const fs::path out = folder / "out.ini";
    std::string errorLine;
    ASSERT_EQ(RunSetCommand(file,
                            {"maxplayers=16", "worldbounds=1 -1 2 -2", "class.2.weapon3=33",
                             "gamename=Caf\xc3\xa9"},
                            out.string(), errorLine),
              0)
        << errorLine;
    // `classLine` counts from 0 while the command's class numbers count from 1, so `class.2` is
    // read back as `classLine(1)`.
    const IniDocument saved(ReadAll(out));
    EXPECT_EQ(saved.general("MaxPlayers"), "16 "); // the blank before its comment stays
    EXPECT_EQ(saved.general("WorldBounds"), "1 -1 2 -2");
    // The reader hands back the value with its quotes, and the two UTF-8 bytes of the accented
    // letter have become the single byte E9.
    EXPECT_EQ(saved.general("GameName"), "\"Caf\xe9\"");
    // weapon3 is the eleventh field. The line had three, so seven zeros stand between 95.4 and 33.
    EXPECT_EQ(saved.classLine(1), "1 96 95.4 0 0 0 0 0 0 0 33");
    // The other class line keeps its text: padding one line must not spill over to its neighbour.
    EXPECT_EQ(saved.classLine(0), "0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0");
}

// `argument` is kept apart from `sets` because a case may pass several assignments and only the
// refused one is to be named. `reason` is a fragment to search for, not the full message.
struct RefusedCase {
    const char* name;
    std::vector<std::string> sets;
    std::string argument; // the argument the line must name
    std::string reason;   // and a part of its reason
};

// The files are not reset between cases, which works only because a refusal writes nothing. The
// last case puts a good assignment first: `maxplayers=16` must not reach the disk when
// `class.1.ammo4=1` is refused after it, so saving has to wait until the whole list has been
// accepted.
TEST_F(EditCommandTest, ARefusedArgumentNamesItselfAndWritesNothing) {
    const RefusedCase cases[] = {
        {"unknown key", {"maxplayer=16"}, "maxplayer=16", "unknown key \"maxplayer\""},
        {"a class line is no general key", {"class=0 1 2"}, "class=0 1 2", "unknown key"},
        {"a vehicle line is no general key", {"vehicle=1"}, "vehicle=1", "unknown key"},
        {"an empty key", {"=16"}, "=16", "unknown key \"\""},
        {"no \"=\"", {"maxplayers"}, "maxplayers", "no \"=\""},
        {"class number 0", {"class.0.x=1"}, "class.0.x=1", "there is no class 0"},
        {"class number past the last line", {"class.3.x=1"}, "class.3.x=1", "there is no class 3"},
        {"a class number beyond any count",
         {"class.99999999999999999999999.x=1"},
         "class.99999999999999999999999.x=1",
         "there is no class 99999999999999999999999"},
        {"a class number that is no number", {"class.one.x=1"}, "class.one.x=1", "class.N.FIELD"},
        {"a class key without a field", {"class.1=5"}, "class.1=5", "class.N.FIELD"},
        {"unknown class field", {"class.1.gun=1"}, "class.1.gun=1", "no class field \"gun\""},
        {"a field with something after it",
         {"class.1.x.y=1"},
         "class.1.x.y=1",
         "no class field \"x.y\""},
        {"a class field of two words", {"class.1.x=1 2"}, "class.1.x=1 2", "one word"},
        {"an empty class field", {"class.1.x="}, "class.1.x=", "one word"},
        {"\";\" in a value", {"gamename=a;b"}, "gamename=a;b", "\";\""},
        {"\"[\" in a value", {"gamename=a[b"}, "gamename=a[b", "\"[\""},
        {"\"=\" in a value", {"gamename=a=b"}, "gamename=a=b", "\"=\""},
        {"a line end in a value", {"gamename=a\nb"}, "gamename=a\nb", "line end"},
        {"a character the 8-bit file cannot hold",
         {"gamename=\xe2\x82\xac"},
         "gamename=\xe2\x82\xac",
         "8-bit"},
        {"a good assignment before a refused one writes nothing either",
         {"maxplayers=16", "class.1.ammo4=1"},
         "class.1.ammo4=1",
         "no class field"},
    };
    for (const RefusedCase& c : cases) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inPlace ? ", in place" : ", to an output"));
            const fs::path out = folder / "out.ini";
            std::string errorLine;
            const int code = RunSetCommand(
                file, c.sets, inPlace ? std::nullopt : std::optional(out.string()), errorLine);
            EXPECT_EQ(code, 2);
            // The ": " straight after the argument proves that it is named in full and not cut.
            // The argument appears as given, so in the case with a line end the error text itself
            // contains one; escaping for display is tested separately with `TerminalSafe`.
            EXPECT_TRUE(errorLine.starts_with("cannot apply --set " + c.argument + ": "))
                << errorLine;
            EXPECT_NE(errorLine.find(c.reason), std::string::npos) << errorLine;
            EXPECT_EQ(ReadAll(file), Original);
            // Neither an output nor a backup may appear, whichever mode was asked for.
            EXPECT_EQ(namesInFolder(), std::set<std::string>{"server.ini"});
        }
    }
}

// The checks the window runs before a save: a value that fails one is refused with why,
// unless forced; forced, it is written and each step that wrote one is told.
TEST_F(EditCommandTest, AValueThatFailsItsCheckIsRefusedUnlessForced) {
    // `shown` is the option with its argument, as both the refusal and the forced report print it.
    // `written` is the whole file expected when the same step is forced.
    struct CheckCase {
        const char* name;
        std::vector<EditStep> steps;
        std::string shown; // the step as the line names it
        std::string why;
        std::string written; // the bytes forced
    };
    using K = EditStep::Kind;
    // Each value here can be stored in the file but has no valid meaning there, which is why force
    // can write it. `Teams` and `vehicle` are absent from `Original`, so their forced lines are
    // appended at the end; the other values replace text in place, and `rconport` again changes
    // the last of its two lines.
    const CheckCase cases[] = {
        {"a port that is no number",
         {{K::Set, "listenport=abc"}},
         "--set listenport=abc",
         "Listen port must be a port number from 1 to 65535, not 'abc'",
         Edited({{"Listen Port=5192", "Listen Port=abc"}})},
        {"a port past 65535",
         {{K::Set, "listenport=99999"}},
         "--set listenport=99999",
         "Listen port must be a port number from 1 to 65535, not '99999'",
         Edited({{"Listen Port=5192", "Listen Port=99999"}})},
        {"a port below 1",
         {{K::Set, "rconport=-1"}},
         "--set rconport=-1",
         "Remote console port must be a port number from 1 to 65535, not '-1'",
         Edited({{"RconPort = 2", "RconPort = -1"}})},
        {"players beyond the markers",
         {{K::Set, "maxplayers=1000000"}},
         "--set maxplayers=1000000",
         "Maximum players must be a number from 1 to 50, not '1000000'",
         Edited({{"MaxPlayers = 32 ;", "MaxPlayers = 1000000 ;"}})},
        {"teams that are no number",
         {{K::Set, "teams=abc"}},
         "--set teams=abc",
         "Gameplay must be a number (0 or more: teams, -1: FFA), not 'abc'",
         Original + "Teams = abc\r\n"},
        {"a team past 15",
         {{K::Set, "class.1.team=99"}},
         "--set class.1.team=99",
         "Team must be a team number from 0 to 15, not '99'",
         Edited({{"class = 0 23", "class = 99 23"}})},
        {"a model that is no number",
         {{K::Set, "class.1.model=abc"}},
         "--set class.1.model=abc",
         "Model must be a model number, 0 or more, not 'abc'",
         Edited({{"class = 0 23", "class = 0 abc"}})},
        {"a vehicle line that names no vehicle",
         {{K::AddVehicle, "abc"}},
         "--add-vehicle abc",
         "Model must be a vehicle model from 130 to 236, not 'abc'",
         Original + "vehicle = abc\r\n"},
    };
    for (const CheckCase& c : cases) {
        // The refused run comes first and the forced one second, both from a freshly written file
        // without a backup, so the backup checked after forcing comes from that run.
        for (const bool force : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (force ? ", forced" : ""));
            WriteAll(file, Original);
            fs::remove(folder / "server.ini.bak");
            std::string errorLine;
            std::vector<std::string> forced;
            // `forced` is filled by the call with one text for each step whose value failed its
            // check but was written anyway. It is declared inside the loop, so nothing carries
            // over from the run before.
            const int code = RunEditCommand(file, c.steps, std::nullopt, force, errorLine, forced);
            if (!force) {
                EXPECT_EQ(code, 2);
                // The full line is compared, including the hint at the end that names the option
                // to get past the check.
                EXPECT_EQ(errorLine,
                          "cannot apply " + c.shown + ": " + c.why + " (--force writes it anyway)");
                EXPECT_TRUE(forced.empty());
                EXPECT_EQ(ReadAll(file), Original);
                EXPECT_EQ(namesInFolder(), std::set<std::string>{"server.ini"});
                continue;
            }
            EXPECT_EQ(code, 0) << errorLine;
            // Exactly one entry, giving the same step and the same reason as the refusal but in
            // the wording of a report.
            EXPECT_EQ(forced, std::vector<std::string>{c.shown + " fails its check: " + c.why});
            EXPECT_EQ(ReadAll(file), c.written);
            EXPECT_EQ(ReadAll(folder / "server.ini.bak"), Original);
        }
    }
    // Values that pass are written without a word, forced or not.
    std::string errorLine;
    // A new list, empty before the call, so that it is still empty afterwards shows that passing
    // values are not reported even with force on.
    std::vector<std::string> forced;
    // 65535 and 1 are the two ends of the accepted port range. The file still holds what the last
    // forced case left, which does not matter because only the exit code and the list are checked.
    EXPECT_EQ(RunEditCommand(file, {{K::Set, "listenport=65535"}, {K::Set, "rconport=1"}},
                             std::nullopt, true, errorLine, forced),
              0);
    EXPECT_TRUE(forced.empty());
}

// A password's value is never printed back, whatever was wrong with it; its key is named.
TEST_F(EditCommandTest, ARefusedPasswordNamesItsKeyButNotItsValue) {
    // The mask is eight asterisks whatever the length of the value, so it does not give the length
    // away. The key stays as typed. The reason says only "a character", where an ordinary key's
    // message names it. Without a "=" nothing separates key from value, so the whole argument is
    // masked. The third literal is split because "c" is a hex digit and would otherwise be read as
    // part of the escape `\xac`.
    const std::pair<std::string, std::string> cases[] = {
        {"AdminPassword=se;cret", "cannot apply --set AdminPassword=********: the password "
                                  "holds a character the file cannot hold"},
        {"password=se\r\ncret", "cannot apply --set password=********: the password holds a "
                                "character the file cannot hold"},
        {"Admin Password=s\xe2\x82\xac"
         "cret",
         "cannot apply --set Admin Password=********: the "
         "password holds a character the file cannot hold"},
        {"RconPassword=secret", "cannot apply --set RconPassword=********: unknown key "
                                "\"RconPassword\": a general key (such as MaxPlayers) or "
                                "class.N.FIELD"},
        {"adminpasswordsecret", "cannot apply --set ********: no \"=\" between the key and the "
                                "value"},
    };
    for (const auto& [argument, line] : cases) {
        SCOPED_TRACE(argument);
        std::string errorLine;
        EXPECT_EQ(RunSetCommand(file, {argument}, std::nullopt, errorLine), 2);
        EXPECT_EQ(errorLine, line);
        // "cret" is the tail of the secret in each argument, including those where a refused
        // character splits it, so this also catches a message that would print only the part after
        // that character.
        EXPECT_EQ(errorLine.find("cret"), std::string::npos);
        EXPECT_EQ(ReadAll(file), Original);
    }
    // The key is recognised in any case and with blanks in it. It is not a search for the word
    // "password": `NeedPassword` is an ordinary key, and a value that reads "password" does not
    // count. "pass", without a "=", is secret too, whereas the refusal test above expects a plain
    // `maxplayers` without one to be shown in full.
    EXPECT_TRUE(IsSecretArgument("adminpassword=x"));
    EXPECT_TRUE(IsSecretArgument(" Rcon Password =x"));
    EXPECT_TRUE(IsSecretArgument("pass"));
    EXPECT_FALSE(IsSecretArgument("NeedPassword=true"));
    EXPECT_FALSE(IsSecretArgument("gamename=password"));
}

// A plain TEST, as the function works on text alone and needs no folder.
TEST(TerminalSafe, ControlCharactersAndBytesThatAreNoUtf8AreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, caf\xc3\xa9 and \xe2\x82\xac", "plain text, caf\xc3\xa9 and \xe2\x82\xac"},
        {"a\rb\nc\td", "a\\rb\\nc\\td"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"bell\a del\x7f", "bell\\x07 del\\x7f"},
        {"csi \xc2\x9b"
         "31m and nel \xc2\x85",
         "csi \\u009b31m and nel \\u0085"},
        {"latin-1 caf\xe9", "latin-1 caf\\xe9"},
        {"a cut sequence \xe2\x82", "a cut sequence \\xe2\\x82"},
        {"a backslash \\ stays", "a backslash \\ stays"},
        {"\xc2\xa0 no-break space is text", "\xc2\xa0 no-break space is text"},
    };
    for (const auto& [text, safe] : cases) {
        // Traces the escaped form, so that a failure does not send the raw control characters to
        // the terminal through the trace.
        SCOPED_TRACE(safe);
        EXPECT_EQ(TerminalSafe(text), safe);
    }
}

// Both paths fail before an edit is tried. An output is named so that the test can also see that
// none was created.
TEST_F(EditCommandTest, AFileThatCannotBeReadIsNamedWithTheReason) {
    struct ReadCase {
        const char* name;
        fs::path path;
        std::string reason;
    };
    // A folder can exist and even be opened for reading, so it needs a refusal of its own and not
    // just the system's message for a missing file.
    fs::create_directory(folder / "folder.ini");
    const ReadCase cases[] = {
        {"missing", folder / "missing.ini", "No such file or directory"},
        {"a folder", folder / "folder.ini", "not a regular file"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = folder / "out.ini";
        std::string errorLine;
        EXPECT_EQ(RunSetCommand(c.path, {"maxplayers=16"}, out.string(), errorLine), 2);
        // The whole line is pinned: the path as it was passed in, then the reason. For the missing
        // file that is the system's own text for the error.
        EXPECT_EQ(errorLine, "cannot read " + c.path.string() + ": " + c.reason);
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(EditCommandTest, AWriteThatFailsNamesTheOutputAndLeavesTheFileAsItWas) {
    // Paths no save can write, whoever runs the test: a folder that is not there, a "folder"
    // that is a file.
    const fs::path outputs[] = {folder / "no-such-folder" / "out.ini",
                                folder / "server.ini" / "out.ini"};
    // No reset is needed between the two outputs, since a failed save must leave the folder as it
    // was.
    for (const fs::path& out : outputs) {
        SCOPED_TRACE(out.string());
        std::string errorLine;
        EXPECT_EQ(RunSetCommand(file, {"maxplayers=16"}, out.string(), errorLine), 2);
        EXPECT_TRUE(errorLine.starts_with("cannot save " + out.string() + ": ")) << errorLine;
        // The prefix check alone would pass with nothing after the colon. The text itself comes
        // from the failing step and differs between the two paths, so only its presence is
        // required.
        EXPECT_GT(errorLine.size(), ("cannot save " + out.string() + ": ").size());
        EXPECT_EQ(ReadAll(file), Original);
        // Also shows that no backup was made for a save that could not happen.
        EXPECT_EQ(namesInFolder(), std::set<std::string>{"server.ini"});
    }
}

TEST_F(EditCommandTest, AnOutputThatIsTheFileItselfIsAnEditInPlaceWithItsBackup) {
    // The link sits in the same folder under another name, so comparing path texts would not
    // reveal that both lead to one file.
    fs::create_symlink(file, folder / "link.ini");
    for (const fs::path& out : {file, folder / "link.ini"}) {
        SCOPED_TRACE(out.string());
        WriteAll(file, Original);
        // Removed each time round, so the backup checked below was made by this very save and not
        // by the one before.
        fs::remove(folder / "server.ini.bak");
        std::string errorLine;
        ASSERT_EQ(RunSetCommand(file, {"rconport=7"}, out.string(), errorLine), 0) << errorLine;
        EXPECT_EQ(ReadAll(file), Edited({{"RconPort = 2", "RconPort = 7"}}));
        // The backup is named after the real file even when the output was given as the link.
        EXPECT_EQ(ReadAll(folder / "server.ini.bak"), Original);
        // Saving by renaming a new file over the given path would put a regular file in the link's
        // place and leave `server.ini` unedited; the link has to be followed first.
        EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
    }
}

// Mode 0444 has no write bit for anyone. Root could still open such a file for writing, so the
// expected refusal cannot depend on that open failing.
TEST_F(EditCommandTest, AReadOnlyFileIsRefusedInOneLineAndNothingIsWritten) {
    // No one may write it: refused for root as well.
    fs::permissions(file, fs::perms(0444));
    std::string errorLine;
    EXPECT_EQ(RunSetCommand(file, {"maxplayers=16"}, std::nullopt, errorLine), 2);
    EXPECT_EQ(errorLine, "cannot save " + file.string() + ": the file is read-only");
    EXPECT_EQ(ReadAll(file), Original);
    // No backup either: the refusal has to come before the first file is created.
    EXPECT_EQ(namesInFolder(), std::set<std::string>{"server.ini"});
}

// A hard link has no target to resolve, so following links does not show that the two names are
// one file; only its identity on disk does.
TEST_F(EditCommandTest, AnOutputThatIsAHardLinkOfTheFileEditsTheOneFileInPlace) {
    const fs::path out = folder / "other-name.ini";
    fs::create_hard_link(file, out);
    struct stat before;
    // Taken before the save, as the inode to compare with afterwards.
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    std::string errorLine;
    ASSERT_EQ(RunSetCommand(file, {"rconport=7"}, out.string(), errorLine), 0) << errorLine;
    const std::string edited = Edited({{"RconPort = 2", "RconPort = 7"}});
    // Both names are read because replacing one of them with a new file would leave the other with
    // the old bytes.
    EXPECT_EQ(ReadAll(file), edited);
    EXPECT_EQ(ReadAll(out), edited);
    struct stat after;
    ASSERT_EQ(::stat(out.c_str(), &after), 0);
    // The same inode shows that the bytes were written into the existing file and not into a new
    // one renamed over a name.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Two links, as before the save. A backup made as a third hard link would raise the count, and
    // would also show the edited bytes instead of the old ones.
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ReadAll(folder / "server.ini.bak"), Original);
}

TEST_F(EditCommandTest, ANewOutputIsAsPrivateAsTheFile) {
    // With mask 022 a file created in the usual way gets 0644, which differs from the 0600
    // expected below. Under a stricter mask, such as 077, the test would pass without the command
    // doing anything. The old mask is kept because the setting belongs to the whole process.
    const mode_t mask = ::umask(022);
    fs::permissions(file, fs::perms(0600));
    const fs::path out = folder / "copy.ini";
    std::string errorLine;
    // Not an ASSERT: returning here would skip the line that restores the mask and leave later
    // tests running under this one.
    EXPECT_EQ(RunSetCommand(file, {"maxplayers=16"}, out.string(), errorLine), 0) << errorLine;
    ::umask(mask);
    EXPECT_EQ(fs::status(out).permissions(), fs::perms(0600));
    EXPECT_EQ(ReadAll(file), Original);
}

// Only root may give a link to another user, hence the skip for everyone else.
TEST_F(EditCommandTest, AnOutputLinkOfAnotherUserInASharedStickyFolderIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant a link as another user";
    // A folder like /tmp, owned by root; the link is uid 4000's, aimed at this user's file.
    const fs::path shared = folder / "shared";
    fs::create_directories(shared);
    // Set as a separate step because the mode of a newly created folder is cut down by the umask,
    // while `permissions` applies the bits as given: writable by everyone, with the sticky bit.
    fs::permissions(shared, fs::perms(01777));
    const fs::path victim = folder / "victim.ini";
    WriteAll(victim, "mine\n");
    const fs::path link = shared / "out.ini";
    fs::create_symlink(victim, link);
    // `lchown` changes the owner of the link itself. `chown` would follow it and give away
    // `victim.ini` instead, and the link would still belong to root.
    ASSERT_EQ(::lchown(link.c_str(), 4000, 4000), 0);
    std::string errorLine;
    EXPECT_EQ(RunSetCommand(file, {"maxplayers=16"}, link.string(), errorLine), 2);
    EXPECT_EQ(errorLine, "cannot save " + link.string() +
                             ": it is a link owned by another user in a folder everyone may write");
    // Checks both ways the save could go wrong: writing through the link would change this file,
    // and replacing the link would make the next check fail.
    EXPECT_EQ(ReadAll(victim), "mine\n");
    EXPECT_TRUE(fs::is_symlink(link));
}

} // namespace
} // namespace brindle
