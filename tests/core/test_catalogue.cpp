/*
 * Checks how a catalogue's text becomes a list of entries, how that list is cleaned, and which ids
 * it then offers. ReadCatalogueEntries splits text at commas and line ends but keeps headings and
 * empty entries; FixList then removes both in place, and IdFromListEntry takes the id from what is
 * left. LoadCatalogue appends a file's entries to the caller's list without cleaning it, so
 * FixList has to run after loading. The last tests hold the files under BRINDLE_ASSETS to the
 * format these steps rely on.
 */
#include "core/edit/catalogue.h"
#include "core/text/textutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using brindle::FixList;
using brindle::IdFromListEntry;
using brindle::LoadCatalogue;
using brindle::ReadCatalogueEntries;
using Entries = std::vector<std::string>;

// One id per entry, in the same order and with duplicates kept. An entry like "Sailor" still takes
// its place, as 0.
std::vector<std::int32_t> IdsOf(const Entries& entries) {
    std::vector<std::int32_t> ids;
    for (const std::string& entry : entries)
        ids.push_back(IdFromListEntry(entry));
    return ids;
}

// ---- Reading entries ---------------------------------------------------------------------

struct ReadCase {
    const char* name;
    // Built from a literal, so the view ends at the first NUL. Text with a NUL inside cannot be
    // tried from this table; LargeFileLoadsEveryEntry does that with a std::string.
    std::string_view text;
    Entries expected;
};

// A comma promises another entry while a line end only closes one: "1 - A," gives "1 - A" and "",
// but "1 - A\r\n" gives just "1 - A". Blanks after the last line end do count as a further empty
// entry. Quotes matter only at the start of an entry, where they protect commas but not line ends.
const ReadCase kReadCases[] = {
    {"Empty", "", {}},
    {"OneEntryWithoutLineEnd", "12 - Sailor", {"12 - Sailor"}},
    {"CrLfLines", "1 - A\r\n2 - B\r\n", {"1 - A", "2 - B"}},
    {"LfOnlyLines", "1 - A\n2 - B\n", {"1 - A", "2 - B"}},
    {"CrOnlyLines", "1 - A\r2 - B\r", {"1 - A", "2 - B"}},
    {"MixedLineEnds", "1 - A\r\n2 - B\n3 - C\r4 - D", {"1 - A", "2 - B", "3 - C", "4 - D"}},
    {"LoneCrThenCrLfIsTwoLineEnds", "1 - A\r\r\n2 - B", {"1 - A", "", "2 - B"}},
    {"LfThenCrIsTwoLineEnds", "1 - A\n\r2 - B", {"1 - A", "", "2 - B"}},
    {"CommaSplitsAndBlanksAfterItAreSkipped", "a, b", {"a", "b"}},
    {"SeveralEntriesOnOneLine",
     "1 - A,2 - B,   3 - C\r\n4 - D",
     {"1 - A", "2 - B", "3 - C", "4 - D"}},
    {"TrailingBlanksStay", "1 - A  ,2 - B \r\n", {"1 - A  ", "2 - B "}},
    {"LeadingBlanksAndTabsSkipped", " \t 1 - A\r\n\t2 - B", {"1 - A", "2 - B"}},
    {"QuotedEntryHoldsComma", "\"5 - Smith, John\",6 - X\r\n", {"5 - Smith, John", "6 - X"}},
    {"QuotedEntryKeepsInnerBlanks", "  \"  9 - Z  \"\r\n", {"  9 - Z  "}},
    {"TextAfterClosingQuoteDroppedToComma",
     "\"7 - Q\" junk, more\r\n8 - R",
     {"7 - Q", "more", "8 - R"}},
    {"TextAfterClosingQuoteDroppedToLineEnd", "\"7 - Q\"tail\r\n8 - R", {"7 - Q", "8 - R"}},
    {"UnclosedQuoteEndsAtLineEnd", "\"1 - Open, still\r\n2 - B\r\n", {"1 - Open, still", "2 - B"}},
    {"EmptyQuotes", "\"\"\r\n1 - A", {"", "1 - A"}},
    {"QuoteInsideUnquotedEntryKept", "4 - The \"Big\" One", {"4 - The \"Big\" One"}},
    {"EmptyLineGivesOneEmptyEntry", "1 - A\r\n\r\n2 - B\r\n", {"1 - A", "", "2 - B"}},
    {"LineOfBlanksGivesOneEmptyEntry", "1 - A\r\n   \r\n2 - B", {"1 - A", "", "2 - B"}},
    {"OnlyALineBreak", "\r\n", {""}},
    {"TwoFinalLineBreaksGiveOneEmptyEntry", "1 - A\r\n\r\n", {"1 - A", ""}},
    {"BlanksAfterLastLineBreak", "1 - A\r\n  ", {"1 - A", ""}},
    {"CommaBeforeLineEndGivesEmptyEntry", "1 - A,\r\n2 - B", {"1 - A", "", "2 - B"}},
    {"CommaAtEndOfTextGivesEmptyEntry", "1 - A,", {"1 - A", ""}},
    {"HeadingsAreReadLikeAnyEntry",
     "** Police **\r\n** Army **\r\n1 - Cop",
     {"** Police **", "** Army **", "1 - Cop"}},
    {"EightBitBytesKept", "3 - Caf\xe9\r\n4 - \xa0x", {"3 - Caf\xe9", "4 - \xa0x"}},
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class CatalogueReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(CatalogueReadTest, GivesEntriesInFileOrder) {
    EXPECT_EQ(ReadCatalogueEntries(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             // GoogleTest builds the test name from this, so each case name must
                             // be unique and hold only letters and digits.
                             return std::string(info.param.name);
                         });

// ---- Cleaning the list -------------------------------------------------------------------

struct FixCase {
    const char* name;
    Entries input;
    Entries expected;
};

// Two stars side by side mark a heading wherever they stand, so "2 - B ** C" goes in spite of its
// id, while "* 2 - B *" stays. Blanks decide only whether an entry is empty; they are not trimmed
// from one that is kept.
const FixCase kFixCases[] = {
    {"NothingToRemove", {"1 - A", "2 - B"}, {"1 - A", "2 - B"}},
    {"HeadingRemoved", {"** Police **", "1 - Cop", "2 - Swat"}, {"1 - Cop", "2 - Swat"}},
    {"TwoHeadingsInARow", {"1 - A", "** X **", "** Y **", "2 - B"}, {"1 - A", "2 - B"}},
    {"StarsAnywhereMakeAHeading", {"1 - A**", "**", "2 - B ** C", "3 - C"}, {"3 - C"}},
    {"SingleStarsStay", {"1 - A*", "* 2 - B *"}, {"1 - A*", "* 2 - B *"}},
    {"EmptyAndBlankEntriesRemoved",
     {"", "1 - A", "   ", "\t", " \t ", "2 - B", ""},
     {"1 - A", "2 - B"}},
    {"TextOfKeptEntriesUnchanged", {"  1 - A  ", "2-B", " x "}, {"  1 - A  ", "2-B", " x "}},
    {"EntriesWithoutDashKept", {"Sailor", "** H **", "12 - Sailor"}, {"Sailor", "12 - Sailor"}},
    {"EverythingRemoved", {"** A **", "", "** B **", "  "}, {}},
    {"EmptyList", {}, {}},
};

TEST(CatalogueFixList, RemovesHeadingsAndBlankEntriesKeepingOrder) {
    for (const FixCase& c : kFixCases) {
        SCOPED_TRACE(c.name);
        Entries list = c.input;
        FixList(list);
        EXPECT_EQ(list, c.expected);
    }
}

// Reading and cleaning together, as the program uses them, down to the ids the lists offer.
TEST(CatalogueFixList, ReadAndCleanGiveTheExpectedIds) {
    struct Case {
        const char* name;
        std::string_view text;
        std::vector<std::int32_t> ids;
    };
    const Case cases[] = {
        {"HeadingsAndBlankLines",
         "** Police **\r\n1 - Cop\r\n\r\n   \r\n** Army **\r\n4 - Soldier\r\n",
         {1, 4}},
        {"TwoHeadingsInARow", "** A **\n** B **\n12 - Sailor\n", {12}},
        {"QuotedNameWithComma", "\"5 - Smith, John\", 6 - Jones\r\n", {5, 6}},
        {"EntryWithoutDashGivesZero", "Sailor\r\n7 - Diver\r\n", {0, 7}},
        {"CommaSplitsUnquotedName", "5 - Smith, John\r\n", {5, 0}},
        {"LfOnlyFile", "** H **\n2 - B\n3 - C\n", {2, 3}},
    };
    // An unquoted comma costs a name its tail: "5 - Smith, John" reads as "5 - Smith" and "John",
    // and cleaning keeps both, so the ids are 5 and 0. In quotes the same text is one entry with
    // id 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries list = ReadCatalogueEntries(c.text);
        FixList(list);
        EXPECT_EQ(IdsOf(list), c.ids);
    }
}

// ---- Loading files -----------------------------------------------------------------------

class CatalogueLoadTest : public testing::Test {
  protected:
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's files.
    void SetUp() override {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() /
               ("brindle_catalogue_" + std::to_string(random()) + "_" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Binary mode keeps line ends as given; in text mode Windows would write each LF as CR LF. The
    // stream closes when the function returns, so the bytes are flushed before the caller loads
    // the path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        std::filesystem::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(CatalogueLoadTest, AppendsEntriesToTheList) {
    const std::string_view text = "** H **\r\n1 - A\r\n\"2 - B, C\"\n3 - D\r";
    std::string path = Write("list.txt", text);
    // An entry already in the list shows that loading appends; the heading in the result shows
    // that it does not clean.
    Entries list = {"0 - Existing"};
    ASSERT_TRUE(LoadCatalogue(path, list));
    EXPECT_EQ(list, (Entries{"0 - Existing", "** H **", "1 - A", "2 - B, C", "3 - D"}));
}

TEST_F(CatalogueLoadTest, EmptyFileLoadsNothing) {
    std::string path = Write("empty.txt", "");
    Entries list = {"0 - Existing"};
    EXPECT_TRUE(LoadCatalogue(path, list));
    EXPECT_EQ(list, Entries{"0 - Existing"});
}

TEST_F(CatalogueLoadTest, UnreadablePathFailsAndLeavesListAlone) {
    // The second path is the test's own directory, which exists but cannot be read as a file, so a
    // check for existence alone would not do.
    const std::string paths[] = {(dir_ / "missing.txt").string(), dir_.string()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Entries list = {"0 - Existing"};
        EXPECT_FALSE(LoadCatalogue(path, list));
        EXPECT_EQ(list, Entries{"0 - Existing"});
    }
}

// Big enough to cross any read buffer, with NUL bytes that must not end the text early.
TEST_F(CatalogueLoadTest, LargeFileLoadsEveryEntry) {
    std::string text;
    Entries expected;
    for (int id = 0; id < 1000; ++id) {
        if (id % 10 == 0) {
            text += "** Group " + std::to_string(id / 10) + " **\r\n";
        }
        std::string entry = std::to_string(id) + " - Name " + std::to_string(id);
        // The NUL is added as a one-character std::string, because a plain literal "\0" would be
        // taken as an empty C string. The "x" after it shows whether reading went on past the NUL.
        if (id == 500)
            entry += std::string(1, '\0') + "x";
        expected.push_back(entry);
        text += entry + "\r\n";
    }
    std::string path = Write("large.txt", text);
    Entries list;
    ASSERT_TRUE(LoadCatalogue(path, list));
    EXPECT_EQ(list.size(), 1100u);
    FixList(list);
    EXPECT_EQ(list, expected);
}

// ---- The shipped catalogues --------------------------------------------------------------

struct ShippedCase {
    const char* file;
    std::int32_t highestId;
    std::set<std::int32_t> missingIds;
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Id 8 has no ped model, so the peds list leaves it out rather than offer an invalid skin.
const ShippedCase kShippedCases[] = {
    {"peds.txt", 159, {8}},
    {"weapons.txt", 33, {}},
};

TEST(CatalogueShipped, FilesAreCrLfLinesTheReaderKeepsWhole) {
    for (const ShippedCase& c : kShippedCases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = ReadBytes(std::string(BRINDLE_ASSETS) + "/" + c.file);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(bytes.ends_with("\r\n"));

        Entries lines;
        std::size_t start = 0;
        for (std::size_t at = bytes.find('\n'); at != std::string::npos;
             at = bytes.find('\n', start)) {
            // The first half keeps at - 1 inside the current line, so a CR before the line's start
            // cannot count. For "ab\r\n" from 0, LF is at 3 and the line is two bytes, without the
            // CR.
            ASSERT_TRUE(at > start && bytes[at - 1] == '\r') << "LF without CR at byte " << at;
            lines.push_back(bytes.substr(start, at - 1 - start));
            start = at + 1;
        }
        for (const std::string& line : lines)
            EXPECT_EQ(line.find('\r'), std::string::npos) << line;

        // No comma or quote may split or change a line: every line is one entry as written.
        EXPECT_EQ(ReadCatalogueEntries(bytes), lines);
    }
}

TEST(CatalogueShipped, CleanIntoOneEntryPerIdAscendingWithinGroups) {
    for (const ShippedCase& c : kShippedCases) {
        SCOPED_TRACE(c.file);
        Entries raw;
        ASSERT_TRUE(LoadCatalogue(std::string(BRINDLE_ASSETS) + "/" + c.file, raw));

        std::size_t headings = 0;
        // Starts below 0 so that id 0 can come first, and goes back to -1 at each heading because
        // ids ascend only within a group.
        std::int32_t previous = -1;
        for (const std::string& entry : raw) {
            if (entry.find("**") != std::string::npos) {
                ++headings;
                previous = -1;
                continue;
            }
            ASSERT_NE(entry.find(" - "), std::string::npos) << entry;
            // Something has to follow the three characters of " - ": "12 - " has size 5 and 2 + 3
            // is 5, so it fails.
            EXPECT_GT(entry.size(), entry.find(" - ") + 3) << "no name: " << entry;
            std::int32_t id = IdFromListEntry(entry);
            EXPECT_GT(id, previous) << "out of order: " << entry;
            previous = id;
        }
        EXPECT_GT(headings, 1u);
        EXPECT_NE(raw.front().find("**"), std::string::npos) << "first entry is not a heading";

        Entries list = raw;
        FixList(list);
        EXPECT_EQ(list.size(), raw.size() - headings);

        // Counts rather than a set, so an id offered twice in different groups shows as 2 instead
        // of 1.
        std::map<std::int32_t, int> seen;
        for (const std::string& entry : list)
            ++seen[IdFromListEntry(entry)];
        for (std::int32_t id = 0; id <= c.highestId; ++id) {
            const int expected = c.missingIds.contains(id) ? 0 : 1;
            EXPECT_EQ(seen.contains(id) ? seen[id] : 0, expected) << "id " << id;
        }
        // With every id up to the highest already counted, an equal total leaves no room for one
        // above it. For the peds list that is 160 ids less the missing one, 159 entries.
        EXPECT_EQ(list.size(), static_cast<std::size_t>(c.highestId + 1) - c.missingIds.size());
    }
}

} // namespace
