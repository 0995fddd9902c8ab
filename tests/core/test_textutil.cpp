// Text and number helpers: every reader and panel depends on these reading the INI the way
// server operators write it, so each helper gets a table of the cases that matter.

#include "core/text/textutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace brindle {
namespace {

// One row of a Val table: text goes in as written, and expected is the number it must read as,
// with 0 standing for text that holds no number.
struct ValCase {
    const char* text;
    double expected;
};

// Blank, tab and line feed are dropped even between digits, so "1 2" reads as 12 and "\t4\n2" as
// 42, but a carriage return ends the number: "1\r2" gives 1. D works as an exponent letter just
// like E, and an exponent without digits is dropped, so "1e+" gives 1. A digit outside the base
// also ends the number: "&H1G" gives 1 and "&o8" gives 0.
TEST(Val, ReadsTheLeadingNumber) {
    const ValCase cases[] = {
        {"12abc", 12},  {"1 2", 12},
        {"-3.5", -3.5}, {"abc", 0},
        {".5", 0.5},    {"-.5", -0.5},
        {"1e3", 1000},  {"1E-2", 0.01},
        {"1D2", 100},   {"1d2", 100},
        {"1e", 1},      {"1e+", 1},
        {"1e 2", 100},  {"&HFF", 255},
        {"&hff", 255},  {"&H1G", 1},
        {"&H", 0},      {"&O17", 15},
        {"&o8", 0},     {"- 3", -3},
        {"\t4\n2", 42}, {"  -12.5e1x", -125},
        {"3 . 5", 3.5}, {"1.2.3", 1.2},
        {"", 0},        {"+7", 7},
        {"-", 0},       {".", 0},
        {"+-3", 0},     {"2-3", 2},
        {"1,5", 1},     {"1\r2", 1},
        {"0042", 42},   {"-1653.571", -1653.571},
    };
    for (const ValCase& c : cases) {
        // The expectation below does not stop the loop when it fails, so the trace is what tells
        // which row went wrong.
        SCOPED_TRACE(std::string("Val(\"") + c.text + "\")");
        // This comparison allows a few units in the last place and takes 0 and -0 as equal, so "-"
        // may yield either zero.
        EXPECT_DOUBLE_EQ(Val(c.text), c.expected);
    }
}

// Blanks are skipped wherever they stand, the "&H" and "&O" prefixes included.
TEST(Val, BlanksInsideTheHexAndOctalPrefixAreSkipped) {
    // In " & h ff" blanks stand before the prefix, inside it and after it, and the digits still
    // read as 15 * 16 + 15 = 255.
    const ValCase cases[] = {
        {"& H1F", 31},
        {"&\tO17", 15},
        {" & h ff", 255},
    };
    for (const ValCase& c : cases) {
        SCOPED_TRACE(std::string("Val(\"") + c.text + "\")");
        EXPECT_DOUBLE_EQ(Val(c.text), c.expected);
    }
}

struct NumericCase {
    const char* text;
    bool numeric;
};

// IsNumeric is stricter than Val: the whole text has to be one number. "12abc" is refused here
// although Val reads 12 from it, and "1e" is refused although Val drops the unfinished exponent.
TEST(IsNumeric, AcceptsOneNumberWithBlanksAround) {
    const NumericCase cases[] = {
        {"12", true},     {" 12 ", true}, {"\t7\t", true}, {"-3.5", true}, {".5", true},
        {"1e3", true},    {"&H1F", true}, {"&O17", true},  {"0", true},    {"12abc", false},
        {"", false},      {" ", false},   {"abc", false},  {"-", false},   {".", false},
        {"1.2.3", false}, {"&H", false},  {"1e", false},   {"x1", false},  {"1-", false},
    };
    for (const NumericCase& c : cases) {
        SCOPED_TRACE(std::string("IsNumeric(\"") + c.text + "\")");
        EXPECT_EQ(IsNumeric(c.text), c.numeric);
    }
}

struct RoundCase {
    double value;
    std::optional<std::int32_t> expected;
};

// The range is judged after rounding, not before. 2147483647.4 lies above the largest value but
// rounds down into range, while -2147483648.5 lies below the smallest and rounds to its even
// neighbour -2147483648, which fits.
TEST(RoundToInt32, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    const double inf = std::numeric_limits<double>::infinity();
    const RoundCase cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.49, 2},
        {2.51, 3},
        {-7.0, -7},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483647.5, std::nullopt}, // even neighbour is 2^31
        {-2147483648.5, std::numeric_limits<std::int32_t>::min()},
        {-2147483649.0, std::nullopt},
        {1e20, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE("RoundToInt32(" + std::to_string(c.value) + ")");
        EXPECT_EQ(RoundToInt32(c.value), c.expected);
        // The Or0 form folds a refusal into 0, so its caller cannot tell 1e20 from 0.5; both give
        // 0.
        EXPECT_EQ(RoundToInt32Or0(c.value), c.expected.value_or(0));
    }
}

// The same rule at 16 bits: 32766.5 goes to the even 32766, while 32767.5 would become 32768 and
// is refused. A value such as 40000 must come back empty and not wrap round to a negative number.
TEST(RoundToInt16, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        std::optional<std::int16_t> expected;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-2.5, -2},
        {32767.0, 32767},
        {32766.5, 32766},
        {32767.5, std::nullopt},
        {-32768.5, -32768},
        {-32769.0, std::nullopt},
        {40000.0, std::nullopt},
        {inf, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("RoundToInt16(" + std::to_string(c.value) + ")");
        EXPECT_EQ(RoundToInt16(c.value), c.expected);
    }
}

// Seven significant digits are kept. 1234567 fits and stays plain, while 12345678 needs eight, so
// it is rounded to 1.234568 and written with an exponent of at least two digits. Negative zero
// loses its sign.
TEST(FormatFloat, WritesTheGeneralFormatOfASingle) {
    const struct {
        float value;
        const char* expected;
    } cases[] = {
        {-1653.571f, "-1653.571"},
        {208.9286f, "208.9286"},
        {850.0f, "850"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {-17.25f, "-17.25"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.00001f, "1E-05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatFloat(c.value), c.expected);
    }
}

// Padding is to two digits and zero is the exception: 5 becomes "05" but 0 stays "0". Longer
// numbers pass through unchanged.
TEST(FormatZeroHash, PadsOneDigitNumbersButNotZero) {
    const struct {
        std::int64_t value;
        const char* expected;
    } cases[] = {
        {0, "0"}, {1, "01"}, {5, "05"}, {9, "09"}, {10, "10"}, {12, "12"}, {100, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatZeroHash(c.value), c.expected);
    }
}

using Pieces = std::vector<std::string>;

// Text that is not empty gives one piece more than it has delimiters, so a trailing delimiter
// leaves an empty last piece. The delimiter matches only as a whole: with "\r\n", a lone CR or LF
// does not split.
TEST(Split, KeepsEmptyPiecesButGivesNoneForEmptyText) {
    const struct {
        const char* text;
        const char* delimiter;
        Pieces expected;
    } cases[] = {
        {"", "|", {}},
        {"ab", "|", {"ab"}},
        {"a|b|", "|", {"a", "b", ""}},
        {"|", "|", {"", ""}},
        {"a||b", "|", {"a", "", "b"}},
        {"a\r\nb\r\n", "\r\n", {"a", "b", ""}},
        {"a\rb\nc", "\r\n", {"a\rb\nc"}},
        {"1 2  3", " ", {"1", "2", "", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Split(\"") + c.text + "\", \"" + c.delimiter + "\")");
        EXPECT_EQ(Split(c.text, c.delimiter), c.expected);
    }
}

// A CR directly followed by LF counts as one line end, and any other CR or LF counts as one by
// itself. "a\r\r\nb" is therefore a lone CR and then a pair, which makes two line ends and not
// three.
TEST(NormaliseLineEnds, TurnsEveryLineEndIntoCrLf) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"a", "a"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\n\nb", "a\r\n\r\nb"},
        {"a\r\rb", "a\r\n\r\nb"},
        {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},
        // Mostly CR LF, with one odd end at the edges or in between.
        {"\r\n", "\r\n"},
        {"\na\r\n", "\r\na\r\n"},
        {"a\r\n\r", "a\r\n\r\n"},
        {"a\r\r\nb", "a\r\n\r\nb"},
        {"a\n\r\nb", "a\r\n\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NormaliseLineEnds(c.text), c.expected);
    }
}

// Input and expected output for the helpers that turn one text into another; several tables below
// share it.
struct TextCase {
    const char* text;
    const char* expected;
};

// Leading blanks go entirely, inner runs shrink to one, and one blank closes any text that has
// something left: "  x" becomes "x ". Text of blanks alone ends up empty, without the closing
// blank. A line break does not count as a blank, so those on either side of it are kept, one each.
TEST(FixSpaces, CollapsesBlanksAndEndsWithOne) {
    const TextCase cases[] = {
        {"", ""},
        {"a", "a "},
        {"a  b", "a b "},
        {"  x", "x "},
        {"   ", ""},
        {"a\tb", "a b "},
        // Tabs become blanks only after the runs were collapsed.
        {"a\t\tb", "a  b "},
        {"a \tb", "a  b "},
        {"k = v \r\n  w", "k = v \r\n w "},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FixSpaces(c.text), c.expected);
    }
}

// Only the space character is skipped; a tab in front stops the trimming at once, so "\tx" comes
// back whole.
TEST(TrimLeadingSpaces, SkipsOnlyLeadingBlanks) {
    const TextCase cases[] = {
        {"   x y", "x y"}, {"   ", ""}, {"", ""}, {"\tx", "\tx"}, {"x  ", "x  "}, {" a b ", "a b "},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TrimLeadingSpaces(c.text), c.expected);
    }
}

// Spaces inside words go too, so "T r u E" matches "true", but a tab is kept: "a\tB" becomes
// "a\tb".
TEST(StripSpacesLower, RemovesEveryBlankAndLowerCases) {
    const TextCase cases[] = {
        {" Max Players ", "maxplayers"},
        {"MAXPLAYERS", "maxplayers"},
        {"T r u E", "true"},
        {"a\tB", "a\tb"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripSpacesLower(c.text), c.expected);
    }
}

// Slash and backslash both separate, and whichever comes last decides, so mixed paths work in
// either order. A path ending in a separator gives an empty name.
TEST(FileNameFromPath, TakesThePartAfterTheLastSeparator) {
    const TextCase cases[] = {
        {"C:\\servers\\my.ini", "my.ini"},
        {"my.ini", "my.ini"},
        {"C:\\dir\\", ""},
        {"/home/op/server.ini", "server.ini"},
        {"conf/", ""},
        {"a\\b/c.ini", "c.ini"},
        {"a/b\\c.ini", "c.ini"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FileNameFromPath(c.text), c.expected);
    }
}

// Quotes are removed wherever they stand, paired or not; single quotes are left alone.
TEST(StripQuotes, RemovesEveryDoubleQuote) {
    const TextCase cases[] = {
        {"\"My Server\"", "My Server"},
        {"a\"b\"\"c", "abc"},
        {"'single'", "'single'"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripQuotes(c.text), c.expected);
    }
}

// The text before the first dash is read as a number and halves round to even, so "2.5-x" gives 2
// and "3.5-x" gives 4. In "-5 x" the dash comes first, nothing is left to read, and the result is
// 0, the same as for an entry without a dash.
TEST(IdFromListEntry, ReadsTheNumberBeforeTheDash) {
    const struct {
        const char* entry;
        std::int32_t expected;
    } cases[] = {
        {"12 - Sailor", 12}, {"Sailor", 0},  {"2.5-x", 2}, {"3.5-x", 4}, {"-5 x", 0},
        {"1 2 - x", 12},     {"abc - d", 0}, {"7-", 7},    {"", 0},      {"104 - Cop-Car", 104},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(IdFromListEntry(c.entry), c.expected);
    }
}

// Entries are compared as text, not as numbers, so "0" and "00" both stay, as do "a" and "A".
// Empty entries are dropped. As the last entry gets a bar too, splitting the result at "|" gives
// one empty piece at the end.
TEST(UniqueJoin, KeepsFirstOccurrencesEachFollowedByABar) {
    const struct {
        Pieces entries;
        const char* expected;
    } cases[] = {
        {{"2", "0", "2", "", "1"}, "2|0|1|"},
        {{}, ""},
        {{"", ""}, ""},
        {{"a", "A"}, "a|A|"},
        {{"0", "00", "0"}, "0|00|"},
        {{"3", "3", "3"}, "3|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(UniqueJoin(c.entries), c.expected);
    }
}

// Zero is kept for text that is not a single letter from A to P, which is why valid letters start
// at 1. The backtick is the character just before "a", and "!" is what IndexToLetter gives for a
// team out of range.
TEST(TeamLetters, LetterToIndexIsOneMoreThanTheTeam) {
    const struct {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"A", 1}, {"a", 1},  {"p", 16}, {"P", 16}, {"f", 6}, {"q", 0},
        {"", 0},  {"ab", 0}, {"1", 0},  {"`", 0},  {"!", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LetterToIndex(c.text), c.expected);
    }
}

TEST(TeamLetters, IndexToLetterCoversTheSixteenTeams) {
    const struct {
        std::int32_t index;
        const char* expected;
    } cases[] = {
        {0, "a"}, {5, "f"}, {15, "p"}, {16, "!"}, {-1, "!"}, {1000, "!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(IndexToLetter(c.index), c.expected);
    }
    // The two functions are not exact inverses: team 5 becomes "f", and "f" reads back as 6.
    // Callers that want the team again must subtract one.
    for (std::int32_t team = 0; team < 16; ++team) {
        SCOPED_TRACE(team);
        EXPECT_EQ(LetterToIndex(IndexToLetter(team)), team + 1);
    }
}

} // namespace
} // namespace brindle
