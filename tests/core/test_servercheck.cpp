// What the server makes of an INI: one case a rule, each with the findings it must give (line,
// severity, code) and no others; the nodes the findings name; the edit guard of the document.

#include "core/edit/serverdocument.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servercheck.h"
#include "core/ini/treebuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace brindle {
namespace {

using Seen = std::tuple<int, std::string, std::string>; // line, severity, code

// The keys the server needs, then `middle` from line 6, a class line after it, and a last
// comment without a line end (so nothing is read twice): no finding of its own.
std::string Ini(const std::string& middle,
                const std::string& classLine = "class = 0 1 0 0 0 0 0 0 0 0 0 0\r\n") {
    return "AdminPassword = secret\r\n"
           "PlayerPos = 1 2 3\r\n"
           "CamPos = 1 2 3\r\n"
           "CamLook = 1 2 3\r\n"
           "WorldBounds = 100 -100 100 -100\r\n" +
           middle + classLine + "; end";
}

std::string Repeat(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// Only the first match is changed, and a text without `what` comes back as it was, with no
// failure. The fragments the cases pass must therefore stay in step with Ini's wording, or a case
// would quietly run on the unchanged base file. "1 2 3" stands on three lines of it, which is why
// those cases pass the key along with the value.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

std::vector<Seen> Findings(const std::string& text) {
    std::vector<Seen> seen;
    for (const CheckFinding& f : CheckServerIni(text))
        seen.emplace_back(f.line, SeverityName(f.severity), f.code);
    std::sort(seen.begin(), seen.end());
    return seen;
}

// Puts a hand-written list in the same order as Findings does: by line, then by severity as text
// ("error", "note", "warning"), then by code. A row of the table may thus list its findings in
// whatever order reads best.
std::vector<Seen> Sorted(std::vector<Seen> seen) {
    std::sort(seen.begin(), seen.end());
    return seen;
}

// The other cases build on this one: a finding on the base file would turn up in almost every row
// of the table, so look here first when many rows fail together.
TEST(ServerCheck, TheBaseFileHasNoFinding) {
    EXPECT_EQ(Findings(Ini("")), std::vector<Seen>{});
    // Sections, comments, blank lines and a line starting with "=" are skipped; a key counts
    // under any section.
    EXPECT_EQ(Findings(Ini("[general]\r\n; a comment\r\n   \r\n\t\r\n= nothing\r\n[x]\r\n")),
              std::vector<Seen>{});
}

// One row of the table: `name` labels a failure, `text` is the whole INI, and an empty `findings`
// demands that the check reports nothing.
struct Case {
    const char* name;
    std::string text;
    std::vector<Seen> findings;
};

// Each row must match in full, so a new rule that also fires on another row's text breaks that
// row. Either the row's text or its list then has to follow.
TEST(ServerCheck, EachRuleGivesItsFindings) {
    // 11 characters of key and "=", 300 of value and 2 of line end make 313, well past the limit.
    // GameName also brings its own note, key-not-read, which is why that row lists two findings.
    const std::string longValue = "GameName = " + std::string(300, 'x') + "\r\n";
    // 2 + 252 + 2 = 256 characters: one too many for a single read, but what is left over is only
    // the line end, hence a warning and not an error.
    const std::string atTheLimit = "; " + std::string(252, 'c') + "\r\n"; // 256 with CR LF
    // One character less, 2 + 251 + 2 = 255, is the longest line that is read whole.
    const std::string belowTheLimit = "; " + std::string(251, 'c') + "\r\n";
    const Case cases[] = {
        // How the server reads a line
        {"blank inside a key", Ini("Max Players = 16\r\n"), {{6, "error", "blank-in-key"}}},
        {"no =", Ini("just some words\r\n"), {{6, "error", "no-equals"}}},
        {"a key and nothing", Ini("MaxPlayers\r\n"), {{6, "error", "no-equals"}}},
        {"# comment", Ini("# a comment\r\n"), {{6, "error", "not-a-comment"}}},
        {"// comment", Ini("  // a comment\r\n"), {{6, "error", "not-a-comment"}}},
        {"empty value", Ini("MaxPlayers =\r\n"), {{6, "error", "empty-value"}}},
        {"value cut by ;", Ini("MaxPlayers = ; none\r\n"), {{6, "error", "empty-value"}}},
        {"empty quotes", Ini("MaxPlayers = \"\"\r\n"), {{6, "error", "empty-value"}}},
        {"quoted blanks", Ini("MaxPlayers = \" \"\r\n"), {{6, "error", "blank-value"}}},
        {"; ends the value inside quotes, quotes dropped",
         Ini("MaxPlayers = \"40 ; 16\"\r\n"),
         {{6, "warning", "maxplayers-range"}}},
        {"a cut line's rest is a parse error",
         Ini(longValue),
         {{6, "error", "line-too-long"}, {6, "note", "key-not-read"}}},
        {"a comment is cut too",
         Ini("; " + std::string(300, 'c') + "\r\n"),
         {{6, "error", "line-too-long"}}},
        {"256 with its line end: the rest is the line end",
         Ini(atTheLimit),
         {{6, "warning", "line-too-long"}}},
        {"255 with its line end is read whole", Ini(belowTheLimit), {}},
        {"the last line without a line end: 256 is cut",
         "; end\r\n; " + std::string(254, 'c'),
         {{1, "error", "admin-password-missing"},
          {1, "error", "required-key-missing"},
          {1, "error", "required-key-missing"},
          {1, "error", "required-key-missing"},
          {1, "error", "required-key-missing"},
          {1, "warning", "no-classes"},
          {2, "error", "line-too-long"}}},
        {"entry 1025 overwrites",
         Ini(Repeat("MaxPlayers = 16\r\n", 1030)),
         {{1025, "error", "too-many-entries"}}},
        {"a class line last is read twice",
         Replace(Ini(""), "; end", ""),
         {{6, "warning", "last-line-twice"}}},
        {"a vehicle line last is read twice",
         Replace(Ini(""), "; end", "vehicle = 130 1 2 3 0 1 1\n"),
         {{7, "warning", "last-line-twice"}}},
        {"another last line read twice does no harm", Ini("") + "\r\n", {}},
        {"a lone CR joins two lines",
         Ini("MaxPlayers = 16\rListenPort = 9000\r\n"),
         {{6, "warning", "cr-only-line-ends"}, {6, "warning", "not-a-number"}}},
        {"a byte order mark before a comment",
         "\xEF\xBB\xBF; made on Windows\r\n" + Ini(""),
         {{1, "error", "bom"}}},
        {"a byte order mark before a key",
         "\xEF\xBB\xBF" + Ini(""),
         {{1, "error", "admin-password-missing"}, {1, "warning", "bom"}}},
        // What the server takes from the values
        {"no AdminPassword",
         Replace(Ini(""), "AdminPassword = secret\r\n", "; no password\r\n"),
         {{1, "error", "admin-password-missing"}}},
        {"AdminPassword invalid",
         Replace(Ini(""), "secret", "invalid"),
         {{1, "error", "admin-password-invalid"}}},
        {"AdminPassword \"invalid\" as the sample has it",
         Replace(Ini(""), "secret", "\"invalid\""),
         {{1, "error", "admin-password-invalid"}}},
        {"AdminPassword Invalid is a password", Replace(Ini(""), "secret", "Invalid"), {}},
        {"the first AdminPassword counts",
         Ini("AdminPassword = invalid\r\n"),
         {{6, "warning", "key-repeated"}}},
        {"no CamLook",
         Replace(Ini(""), "CamLook = 1 2 3\r\n", ""),
         {{1, "error", "required-key-missing"}}},
        {"no WorldBounds",
         Replace(Ini(""), "WorldBounds = 100 -100 100 -100\r\n", ""),
         {{1, "error", "required-key-missing"}}},
        {"PlayerPos of two numbers",
         Replace(Ini(""), "PlayerPos = 1 2 3", "PlayerPos = 1 2"),
         {{2, "warning", "short-vector"}}},
        {"CamPos with commas",
         Replace(Ini(""), "CamPos = 1 2 3", "CamPos = 1,2,3"),
         {{3, "warning", "short-vector"}}},
        {"WorldBounds of three",
         Replace(Ini(""), "100 -100 100 -100", "100 -100 100"),
         {{5, "warning", "short-vector"}}},
        {"WorldBounds min before max",
         Replace(Ini(""), "100 -100 100 -100", "-100 100 100 -100"),
         {{5, "warning", "bounds-order"}}},
        {"WorldBounds of no area",
         Replace(Ini(""), "100 -100 100 -100", "100 -100 5 5"),
         {{5, "warning", "bounds-order"}}},
        {"MaxPlayers above 32", Ini("MaxPlayers = 33\r\n"), {{6, "warning", "maxplayers-range"}}},
        {"MaxPlayers 0", Ini("MaxPlayers = 0\r\n"), {{6, "warning", "maxplayers-range"}}},
        {"MaxPlayers -1 means missing", Ini("MaxPlayers = -1\r\n"), {}},
        {"MaxPlayers 32", Ini("MaxPlayers = 32\r\n"), {}},
        {"MaxPlayers 16abc reads 16",
         Ini("MaxPlayers = 16abc\r\n"),
         {{6, "warning", "not-a-number"}}},
        {"MaxPlayers 0x10 reads 0",
         Ini("MaxPlayers = 0x10\r\n"),
         {{6, "warning", "maxplayers-range"}, {6, "warning", "not-a-number"}}},
        {"ListenPort on the missing RconPort's 8190",
         Ini("ListenPort = 8190\r\n"),
         {{6, "warning", "port-clash"}}},
        {"RconPort on the missing ListenPort's 8192",
         Ini("RconPort = 8192\r\n"),
         {{6, "warning", "port-clash"}}},
        {"the same two ports",
         Ini("ListenPort = 5000\r\nRconPort = 5000\r\n"),
         {{7, "warning", "port-clash"}}},
        {"a port past 16 bits",
         Ini("ListenPort = 73726\r\n"),
         {{6, "warning", "port-clash"}, {6, "warning", "port-range"}}},
        {"RconMaxUsers 0", Ini("RconMaxUsers = 0\r\n"), {{6, "warning", "rconmaxusers-range"}}},
        {"RconMaxUsers 4", Ini("RconMaxUsers = 4\r\n"), {}},
        {"NeedPassword without Password",
         Ini("NeedPassword = true\r\n"),
         {{6, "warning", "needpassword-without-password"}}},
        {"NeedPassword with Password", Ini("NeedPassword = TRUE\r\nPassword = door\r\n"), {}},
        {"Password without NeedPassword",
         Ini("Password = door\r\n"),
         {{6, "note", "password-not-read"}}},
        {"NeedPassword yes",
         Ini("NeedPassword = yes\r\nPassword = door\r\n"),
         {{6, "warning", "yes-no-not-true"}, {7, "note", "password-not-read"}}},
        {"ShowOnRadar 1", Ini("ShowOnRadar = 1\r\n"), {{6, "warning", "yes-no-not-true"}}},
        {"FriendlyFire on", Ini("FriendlyFire = on\r\n"), {{6, "warning", "yes-no-not-true"}}},
        {"FriendlyFire False", Ini("FriendlyFire = False\r\nShowOnRadar = TRUE\r\n"), {}},
        {"a repeated key with another value",
         Ini("MaxPlayers = 16\r\nmaxplayers = 20\r\n"),
         {{7, "warning", "key-repeated"}}},
        {"a repeated key with the same value",
         Ini("MaxPlayers = 16\r\nMAXPLAYERS = \"16\"\r\n"),
         {}},
        // Class lines
        {"a class line of four numbers",
         Ini("", "class = 0 1 5 5\r\n"),
         {{6, "warning", "class-line-short"}}},
        {"a class line with commas",
         Ini("", "class = 0,1,0,0,0,0,0,0,0,0,0,0\r\n"),
         {{6, "warning", "class-line-short"}}},
        {"a decimal team stops the reading",
         Ini("", "class = 1.5 1 0 0 0 0 0 0 0 0 0 0\r\n"),
         {{6, "warning", "class-line-short"}}},
        {"a decimal skin moves the numbers",
         Ini("", "class = 0 1.5 0 0 0 0 0 0 0 0 0 0\r\n"),
         {{6, "warning", "class-line-misread"}}},
        {"a decimal weapon stops the reading",
         Ini("", "class = 0 1 0 0 0 0 1.5 0 0 0 0 0\r\n"),
         {{6, "warning", "class-line-short"}}},
        {"extra words are ignored", Ini("", "class = 0 1 0 0 0 0 0 0 0 0 0 0 guard 7\r\n"), {}},
        {"team 256 is team 0",
         Ini("", "class = 256 1 0 0 0 0 0 0 0 0 0 0\r\n"),
         {{6, "warning", "class-number-wraps"}}},
        {"team -1 is no team", Ini("", "class = -1 1 0 0 0 0 0 0 0 0 0 0\r\n"), {}},
        {"101 classes",
         Ini("", Repeat("class = 0 1 0 0 0 0 0 0 0 0 0 0\r\n", 101)),
         {{106, "error", "classes-too-many"}}},
        {"100 classes", Ini("", Repeat("class = 0 1 0 0 0 0 0 0 0 0 0 0\r\n", 100)), {}},
        {"no class", Ini("", ""), {{1, "warning", "no-classes"}}},
        {"a spawn outside the bounds",
         Ini("", "class = 0 1 500 0 0 0 0 0 0 0 0 0\r\n"),
         {{6, "warning", "spawn-outside-bounds"}}},
        // Vehicle lines
        {"a vehicle line of three numbers",
         Ini("vehicle = 130 1 2\r\n"),
         {{6, "warning", "vehicle-line-short"}}},
        {"a decimal model moves the numbers",
         Ini("vehicle = 145.5 1 2 3 0 1 1\r\n"),
         {{6, "warning", "vehicle-line-misread"}}},
        {"model 386 is model 130",
         Ini("vehicle = 386 1 2 3 0 1 1\r\n"),
         {{6, "warning", "vehicle-model-wraps"}}},
        {"colour -1 is a random colour", Ini("vehicle = 130 1 2 3 0 -1 -1\r\n"), {}},
        {"199 vehicles", Ini(Repeat("vehicle = 130 1 2 3 0 1 1\r\n", 199)), {}},
        {"200 vehicles",
         Ini(Repeat("vehicle = 130 1 2 3 0 1 1\r\n", 200)),
         {{205, "error", "vehicles-too-many"}}},
        {"255 vehicles",
         Ini(Repeat("vehicle = 130 1 2 3 0 1 1\r\n", 255)),
         {{205, "error", "vehicles-too-many"}, {260, "error", "vehicles-loop"}}},
        // Keys the server never reads
        {"keys never read",
         Ini("GameName = x\r\nhostname = y\r\nScript = z\r\nTeams = 2\r\n"),
         {{6, "note", "key-not-read"},
          {7, "note", "key-not-read"},
          {8, "note", "key-not-read"},
          {9, "note", "key-not-read"}}},
        {"a key nobody knows", Ini("MaxPlayer = 16\r\n"), {{6, "note", "key-unknown"}}},
    };
    // EXPECT and not ASSERT, so a failing row does not hide the rows after it. The trace adds the
    // row's name to the failure, since all rows fail at the same source line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Findings(c.text), Sorted(c.findings));
    }
}

TEST(ServerCheck, ACrOnlyFileIsOneLineToTheServer) {
    std::string text = Ini("");
    // Every line end in the base text is CR LF, so taking out each LF leaves lone CRs as the only
    // line ends.
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    const std::vector<CheckFinding> findings = CheckServerIni(text);
    // front() on an empty vector is undefined, so the test has to stop here if nothing was found.
    ASSERT_FALSE(findings.empty());
    // This reads the findings as the check returns them, unsorted, so it also pins that this one
    // comes first. It is an error here, while the table expects a warning for a single lone CR
    // among CR LF line ends.
    EXPECT_EQ(findings.front().code, "cr-only-line-ends");
    EXPECT_EQ(findings.front().line, 1);
    EXPECT_EQ(findings.front().severity, CheckSeverity::Error);
    // The text holds six lone CRs, yet the finding is given once for the file and not once for
    // each of them.
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                            [](const CheckFinding& f) { return f.code == "cr-only-line-ends"; }),
              1);
    // Its first 255 characters are one entry, so every other key the server needs is missing.
    EXPECT_TRUE(HasError(findings));
}

// Gives the first finding with this code, or null. The pointer leads into the caller's vector: a
// result that is kept needs a named vector, while a temporary one lasts just to the end of the
// full expression that made it.
const CheckFinding* Find(const std::vector<CheckFinding>& findings, const std::string& code) {
    for (const CheckFinding& f : findings)
        if (f.code == code)
            return &f;
    return nullptr;
}

TEST(ServerCheck, MessagesQuoteTheServerWithItsOwnLineCount) {
    // A cut line counts twice for the server, so its line 8 is the file's line 7.
    const std::vector<CheckFinding> findings =
        CheckServerIni(Ini("; " + std::string(300, 'c') + "\r\nMax Players = 4\r\n"));
    const CheckFinding* blank = Find(findings, "blank-in-key");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->line, 7);
    EXPECT_NE(blank->message.find("\"Parse error on line 8. No value for config entry.\""),
              std::string::npos)
        << blank->message;
    EXPECT_NE(blank->message.find("its line 8"), std::string::npos) << blank->message;
    EXPECT_NE(blank->message.find("\"Max\" is not followed by \"=\""), std::string::npos)
        << blank->message;
    const CheckFinding* cut = Find(findings, "line-too-long");
    ASSERT_NE(cut, nullptr);
    EXPECT_NE(cut->message.find("\"Parse error on line 7. No value for config entry.\""),
              std::string::npos)
        << cut->message;

    // Nothing is cut before this line, so both counts are 6 and the message leaves out the remark
    // about the server's own count.
    const std::vector<CheckFinding> empty = CheckServerIni(Ini("GameName =\r\n"));
    const CheckFinding* data = Find(empty, "empty-value");
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->message.find("\"Parse error on line 6. No data for config entry.\""),
              std::string::npos)
        << data->message;
    EXPECT_EQ(data->message.find("its line"), std::string::npos) << data->message;
}

TEST(ServerCheck, MessagesNeverShowAPassword) {
    const std::vector<CheckFinding> findings = CheckServerIni(
        Ini("AdminPassword = hushhush\r\nPassword = s3cr3t\r\nPassword = other\r\n"));
    // The rule for repeated keys compares two values, so its message is a likely place for a
    // password to slip in. Without this the loop could pass merely because the rule did not fire.
    ASSERT_NE(Find(findings, "key-repeated"), nullptr);
    for (const CheckFinding& f : findings) {
        EXPECT_EQ(f.message.find("hushhush"), std::string::npos) << f.message;
        EXPECT_EQ(f.message.find("s3cr3t"), std::string::npos) << f.message;
        // "secret" is the password of Ini's own first line, the one that the AdminPassword in
        // `middle` repeats.
        EXPECT_EQ(f.message.find("secret"), std::string::npos) << f.message;
    }
}

TEST(ServerCheck, FindingsNameTheNodeAWindowSelects) {
    const std::string text =
        Ini("MaxPlayers = 40\r\nvehicle = 130 1 2 3 0 1 1\r\nvehicle = 131 1\r\n"
            "Max Players = 2\r\nShowOnRadar = 1\r\nWorldBounds = 1 2 3 4\r\n",
            "class = 0 1 0 0 0 0 0 0 0 0 0 0\r\n"
            "class = 1 1 900 0 0 0 0 0 0 0 0 0\r\n"
            "class = 1 1 0 0 0\r\n");
    const std::vector<CheckFinding> findings = CheckServerIni(text);
    // "(none)" marks a code that was not reported, which an empty node name could not be told
    // apart from.
    auto nodeOf = [&](const std::string& code) {
        const CheckFinding* f = Find(findings, code);
        return f ? f->node : std::string("(none)");
    };
    EXPECT_EQ(nodeOf("maxplayers-range"), "maxplayers");
    // Vehicle nodes are numbered from 01 in the order of their lines; the short line is the second
    // one.
    EXPECT_EQ(nodeOf("vehicle-line-short"), "vehicle02");
    EXPECT_EQ(nodeOf("blank-in-key"), "maxplayers"); // the key as Brindle reads it
    EXPECT_EQ(nodeOf("yes-no-not-true"), "showonradar");
    // The second class line is the first of team 1 and the third is the second of that team. The
    // suffixes are therefore 0b and 1b: the place in the team, counted from 0, then the letter of
    // the team.
    EXPECT_EQ(nodeOf("spawn-outside-bounds"), "stat_position0b");
    EXPECT_EQ(nodeOf("class-line-short"), "class1b");
    EXPECT_EQ(nodeOf("key-repeated"), "worldbounds");
    // This INI has an AdminPassword and class lines, so neither finding may be there at all.
    EXPECT_EQ(nodeOf("admin-password-missing"), "(none)");
    EXPECT_EQ(nodeOf("no-classes"), "(none)");
    // A finding about something absent still names a node, the place where a user would add what
    // is missing. The temporary vector lives until the end of this statement, long enough to read
    // `node` through the pointer.
    EXPECT_EQ(Find(CheckServerIni(Ini("", "")), "no-classes")->node, "teams");
    EXPECT_EQ(
        Find(CheckServerIni(Replace(Ini(""), "CamLook = 1 2 3\r\n", "")), "required-key-missing")
            ->node,
        "camlook");
    EXPECT_EQ(
        Find(CheckServerIni(Replace(Ini(""), "100 -100 100 -100", "-1 1 1 -1")), "bounds-order")
            ->node,
        "worldbounds");
}

// The keys the check gives class lines are the tree's own, for every kind of placement: runs,
// a team seen again, skipped lines, a gap in the team numbers.
TEST(ServerCheck, ClassNodeKeysAreTheNodesAReadAdds) {
    // Each string is the value of one class line, team first. The last two lists cover a file
    // whose only team is 1 and a file without class lines.
    const std::vector<std::vector<std::string>> lists = {
        {"0 1", "0 2", "1 3", "1 4"},
        {"0 1", "1 2", "0 3", "0 4"},
        {"abc 1", "", "16 2", "0 3", "-1 4", "0 5"},
        {"0 1", "2 2", "2 3"},
        {"1 1", "1 2"},
        {},
    };
    for (const std::vector<std::string>& classes : lists) {
        std::string text;
        for (const std::string& line : classes)
            text += "class = " + line + "\r\n";
        SCOPED_TRACE(text);
        ServerModel model;
        ConfigTree tree;
        // The fixed nodes go in first, as the read then adds its class nodes to the same tree.
        AddFixedNodes(tree);
        RecordingHost host;
        ParseINIText("x.ini", text, model, tree, host);
        const std::vector<std::string> keys = ClassNodeKeys(model.Classes);
        // The keys run parallel to model.Classes, one for each line, and a line that gets no node
        // has an empty key. The loop uses the same index for both, so the sizes must agree before
        // it starts.
        ASSERT_EQ(keys.size(), model.Classes.size());
        std::size_t named = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].empty())
                continue;
            ++named;
            // A position of 0 is taken as "not in the tree".
            EXPECT_NE(tree.positionOf(keys[i]), 0) << keys[i];
            // Dropping the five letters of "class" leaves the suffix: "class1b" gives "1b", which
            // decodes to a team and a class number.
            const std::optional<ClassRef> ref = DecodeClassSuffix(keys[i].substr(5));
            ASSERT_TRUE(ref) << keys[i];
            // The way back: the slot that the key names must hold the index of the line the key
            // was made for. As a slot holds one index, two lines with the same key would fail
            // here.
            EXPECT_EQ(model.ClassSource[static_cast<std::size_t>(ref->team)]
                                       [static_cast<std::size_t>(ref->cls)],
                      static_cast<std::int32_t>(i))
                << keys[i];
        }
        // The loop above shows that each key has its node and that no two lines share one. Equal
        // counts then show the reverse, that no class node is left without a line that names it.
        std::size_t classNodes = 0;
        for (const TreeNode& node : tree.nodes())
            classNodes += ClassifyNodeKey(node.key).Tag == "class" ? 1 : 0;
        EXPECT_EQ(named, classNodes);
    }
}

TEST(ServerCheck, CheckFormatIsTheCompilers) {
    const std::vector<CheckFinding> findings = CheckServerIni(Ini("MaxPlayers = 40\r\n"));
    // ASSERT, because findings[0] is used right below.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(FormatFinding("a/server.ini", findings[0]),
              "a/server.ini:6: warning: " + findings[0].message);
    // A warning alone does not count as an error, while an empty file does have errors, as the
    // needed keys are missing from it.
    EXPECT_FALSE(HasError(findings));
    EXPECT_TRUE(HasError(CheckServerIni("")));
    EXPECT_STREQ(SeverityName(CheckSeverity::Note), "note");
    // A value quoted from the file keeps the message on one line, a lone CR in it or not.
    const std::string unruly =
        Ini("Max Players = 2\r\nShowOnRadar = on\rTRUE\r\n" + std::string(300, 'x'));
    // Makes sure the value with the CR in it is really reported, so that the loop below tests a
    // message that had something to tidy.
    ASSERT_NE(Find(CheckServerIni(unruly), "yes-no-not-true"), nullptr);
    for (const CheckFinding& f : CheckServerIni(unruly))
        EXPECT_EQ(f.message.find_first_of("\r\n"), std::string::npos) << f.message;
}

// --- the guard of the document's edits --------------------------------------------------------

struct Guard : ::testing::Test {
    Guard() { document.open("server.ini", Ini("GameName = Mine\r\n"), FileStamp{}); }
    ServerDocument document;
    std::string error;
};

TEST_F(Guard, AnEditThatWouldCutTheLineIsRefusedWithTheReason) {
    const std::string before = document.ini().bytes();
    // "GameName = " and CR LF are 13: 243 characters make 256.
    EXPECT_FALSE(document.setGeneral("gamename", std::string(243, 'n'), "Name", -1, &error));
    EXPECT_NE(error.find("256 characters"), std::string::npos) << error;
    // A refused edit must leave no trace: the bytes are the same and there is no undo step that
    // would do nothing.
    EXPECT_EQ(document.ini().bytes(), before);
    EXPECT_FALSE(document.canUndo());
    // 11 + 242 + 2 = 255 characters, the longest line that still passes.
    EXPECT_TRUE(document.setGeneral("gamename", std::string(242, 'n'), "Name", -1, &error))
        << error;
    // A new line at the end, a class field and a new vehicle line are held to it too.
    EXPECT_FALSE(document.setGeneral("password", std::string(300, 'p'), "Password", -1, &error));
    // The class line has 31 characters; one digit replaced by 240 makes 270, and 272 with CR LF.
    EXPECT_FALSE(document.setClassField(0, 11, std::string(240, '9'), "Ammo", -1, &error));
    EXPECT_FALSE(document.addVehicleLine("130 " + std::string(260, '1'), &error));
    // After all these refusals a line of normal length still goes in, so a refusal does not block
    // later edits.
    EXPECT_TRUE(document.addVehicleLine("130 1 2 3 0 1 1", &error)) << error;
}

TEST_F(Guard, ALineTheFileHadTooLongMayBeMadeShorter) {
    // Opening again replaces the fixture's text. The GameName line now has 313 characters, a
    // length no edit could have given it.
    document.open("server.ini", Ini("GameName = " + std::string(300, 'n') + "\r\n"), FileStamp{});
    // 293 characters is still over the limit, but less than the 313 there were. Refusing it would
    // keep a user from shortening the line step by step.
    EXPECT_TRUE(document.setGeneral("gamename", std::string(280, 'n'), "Name", -1, &error))
        << error;
    // The measure is the line as it stands now, not as it was opened: 303 characters is less than
    // the first 313 but more than the present 293.
    EXPECT_FALSE(document.setGeneral("gamename", std::string(290, 'n'), "Name", -1, &error));
    EXPECT_TRUE(document.setGeneral("gamename", "short", "Name", -1, &error)) << error;
}

TEST_F(Guard, AValueOfBlanksOnlyIsRefused) {
    const std::string before = document.ini().bytes();
    // The quoted forms and the blanks after a closing quote matter here: the value has to be
    // judged as it is once the quotes are gone.
    for (const std::string value : {"   ", "\t", "\" \"", "\"  \"  "}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(document.setGeneral("gamename", value, "Name", -1, &error));
        EXPECT_NE(error.find("blanks only"), std::string::npos) << error;
        EXPECT_EQ(document.ini().bytes(), before);
    }
    // An emptied box is no value of blanks: typing anew goes through it.
    EXPECT_TRUE(document.setGeneral("gamename", "", "Name", -1, &error)) << error;
    // Blanks inside the quotes are fine as long as something else stands between them.
    EXPECT_TRUE(document.setGeneral("gamename", "\" a \"", "Name", -1, &error)) << error;
}

// The steps use ASSERT because each needs the one before. After the redo the text must hold the
// 200 characters again, not merely report success.
TEST_F(Guard, UndoAndRedoAreNotHeldBack) {
    ASSERT_TRUE(document.setGeneral("gamename", std::string(200, 'n'), "Name", -1, &error));
    ASSERT_TRUE(document.undo());
    ASSERT_TRUE(document.redo());
    EXPECT_NE(document.ini().bytes().find(std::string(200, 'n')), std::string::npos);
}

TEST(ServerCheckLine, TheServerCutsAt256WithTheLineEnd) {
    // The limit counts the line end, CR as well as LF: 254 + LF is 255 and whole, 255 + LF and 254
    // + CR LF are 256 and cut. Without a line end the text alone counts, so 255 is whole and 256
    // is cut.
    EXPECT_FALSE(ServerSplitsLine(std::string(254, 'a') + "\n"));
    EXPECT_TRUE(ServerSplitsLine(std::string(255, 'a') + "\n"));
    EXPECT_TRUE(ServerSplitsLine(std::string(254, 'a') + "\r\n"));
    EXPECT_FALSE(ServerSplitsLine(std::string(255, 'a')));
    EXPECT_TRUE(ServerSplitsLine(std::string(256, 'a')));
}

// --- the real INIs keep their verdicts --------------------------------------------------------

namespace fs = std::filesystem;

// Binary mode keeps CR and LF as they are in the file, which the findings on line ends and line
// lengths depend on. A file that cannot be opened reads as an empty text.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ServerCheckGolden, EachTestInputKeepsItsFindings) {
    std::size_t cases = 0;
    // The order of a directory walk is not fixed, so no case may depend on another. Entries
    // without an input.ini are passed over and not counted.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(BRINDLE_TEST_DATA))) {
        const fs::path input = entry.path() / "input.ini";
        if (!fs::exists(input))
            continue;
        ++cases;
        SCOPED_TRACE(entry.path().filename().string());
        std::string report;
        // Unlike the table, the golden file holds the full messages in the order the check returns
        // them, so a change of wording or order shows up here. The fixed name "input.ini" keeps
        // the path of the machine out of it.
        for (const CheckFinding& f : CheckServerIni(ReadAll(input)))
            report += FormatFinding("input.ini", f) + "\n";
        const fs::path golden = entry.path() / "checks.txt";
        // As for the dumps: BRINDLE_UPDATE_GOLDEN=1 rewrites for review and still fails.
        if (std::getenv("BRINDLE_UPDATE_GOLDEN") != nullptr && ReadAll(golden) != report) {
            std::ofstream(golden, std::ios::binary | std::ios::trunc) << report;
            ADD_FAILURE() << "rewrote " << golden.string() << ": review the diff";
            continue;
        }
        // Needed because a missing golden file would read as empty and match a report without
        // findings.
        ASSERT_TRUE(fs::exists(golden)) << golden.string();
        EXPECT_EQ(report, ReadAll(golden));
    }
    // A wrong or empty data directory would otherwise pass with nothing compared. Raise the number
    // when inputs are added, or losing a few of them goes unnoticed.
    EXPECT_GE(cases, 6u);
}

} // namespace
} // namespace brindle
