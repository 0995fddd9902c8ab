// Launch parameters are Windows command-line text. On Linux they are split into arguments and
// Wine builds the game's command line from them again, so the split and Wine's join must agree:
// whatever the user typed reaches the game with the same meaning, and plain texts unchanged.

#include "core/platform/commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindle {
namespace {

using Args = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string text;
    Args arguments;
};

const SplitCase SplitCases[] = {
    {"nothing", "", {}},
    {"blanks only", "  \t  ", {}},
    {"plain words", "-skipmenu -nopeds -boundaries", {"-skipmenu", "-nopeds", "-boundaries"}},
    {"quoted words", "-skipmenu -custom \"two words\"", {"-skipmenu", "-custom", "two words"}},
    {"tabs and runs of blanks separate", "  a \t\t b  ", {"a", "b"}},
    {"empty quotes are an empty argument", "a \"\" b", {"a", "", "b"}},
    {"quotes inside a word group only their part", "ab\"c d\"ef", {"abc def"}},
    {"a group without its end runs to the end", "\"open group", {"open group"}},
    {"backslashes without a quote are literal",
     "C:\\games\\vc a\\\\b",
     {"C:\\games\\vc", "a\\\\b"}},
    {"a backslash at the end is literal", "a\\", {"a\\"}},
    {"one backslash makes the quote literal", "a\\\"b", {"a\"b"}},
    {"three backslashes: one and a literal quote", "a\\\\\\\"b", {"a\\\"b"}},
    {"two backslashes: one, and the quote groups", "a\\\\\"b c\"", {"a\\b c"}},
    {"two backslashes before a closing quote", "\"a b\\\\\" c", {"a b\\", "c"}},
    {"an escaped quote inside a group", "\"say \\\"hi\\\"\"", {"say \"hi\""}},
    // The runtime of 2008 and later: "" inside a group is a quote and the group goes on.
    {"doubled quote inside a group", "\"a\"\"b c\"", {"a\"b c"}},
    {"three quotes", "\"\"\"", {"\""}},
    {"8-bit bytes are kept", "caf\xe9 \"na\xefve x\"", {"caf\xe9", "na\xefve x"}},
};

TEST(SplitWindowsCommandLine, FollowsTheWindowsRules) {
    for (const SplitCase& c : SplitCases) {
        SCOPED_TRACE(std::string(c.name) + ": [" + c.text + "]");
        EXPECT_EQ(SplitWindowsCommandLine(c.text), c.arguments);
    }
}

struct JoinCase {
    const char* name;
    Args arguments;
    std::string line;
};

TEST(JoinWindowsCommandLine, QuotesOnlyWhatNeedsIt) {
    const JoinCase cases[] = {
        {"nothing", {}, ""},
        {"plain words", {"-skipmenu", "-nopeds"}, "-skipmenu -nopeds"},
        {"a blank", {"-custom", "two words"}, "-custom \"two words\""},
        {"a tab", {"a\tb"}, "\"a\tb\""},
        {"empty", {"", "x"}, "\"\" x"},
        {"a quote is escaped, not grouped", {"a\"b"}, "a\\\"b"},
        {"backslashes before a quote are doubled", {"a\\\"b"}, "a\\\\\\\"b"},
        {"other backslashes stay", {"C:\\games\\vc"}, "C:\\games\\vc"},
        {"backslashes before the closing quote are doubled", {"a b\\"}, "\"a b\\\\\""},
        {"quotes inside a group", {"say \"hi\""}, "\"say \\\"hi\\\"\""},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JoinWindowsCommandLine(c.arguments), c.line);
        EXPECT_EQ(SplitWindowsCommandLine(c.line), c.arguments) << "the join reads back";
    }
}

// What the game reads is the join of the split: it must mean what the user typed.
TEST(WindowsCommandLine, TheRebuiltLineMeansWhatWasTyped) {
    for (const SplitCase& c : SplitCases) {
        SCOPED_TRACE(std::string(c.name) + ": [" + c.text + "]");
        const Args arguments = SplitWindowsCommandLine(c.text);
        EXPECT_EQ(SplitWindowsCommandLine(JoinWindowsCommandLine(arguments)), arguments);
    }
}

TEST(WindowsCommandLine, TypicalParametersReachTheGameUnchanged) {
    const std::string texts[] = {
        "-skipmenu -nopeds -boundaries",
        "-skipmenu -custom \"two words\"",
        "-custom \"C:\\Program Files\\game\" -x",
        "-name \"\" -mode 2",
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE("[" + text + "]");
        EXPECT_EQ(JoinWindowsCommandLine(SplitWindowsCommandLine(text)), text);
    }
}

} // namespace
} // namespace brindle
