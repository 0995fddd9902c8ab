// Golden dumps: every folder under the test data with an input.ini is read through the same
// code as `brindle --dump`, and the JSON must match its expected.json byte for byte.

#include "core/app/dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace brindle {
namespace {

namespace fs = std::filesystem;

fs::path DataDir() {
    return fs::path(BRINDLE_TEST_DATA);
}

// The suite below is filled from this list while the tests are being registered, before a test
// body runs. The error_code overload is used so that a data folder that cannot be opened yields an
// empty list instead of an exception at that point; AreFound then reports the emptiness as an
// ordinary failure.
std::vector<std::string> GoldenCases() {
    std::vector<std::string> cases;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(DataDir(), ec))
        if (entry.is_directory() && fs::exists(entry.path() / "input.ini"))
            cases.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so sorting keeps the order of the cases the same
    // from one machine to the next.
    std::sort(cases.begin(), cases.end());
    return cases;
}

// Binary mode keeps CR LF pairs untranslated, which a byte-for-byte comparison needs. An empty
// file counts as read; false means it could not be opened.
bool ReadFile(const fs::path& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// getline drops the LF but keeps a CR, and a final LF adds no extra line: "a\n" and "a" both give
// the single line "a". DiffHint has a branch for that case.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Where two texts first part, with a little context, so a failure says what changed.
std::string DiffHint(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> e = Lines(expected);
    const std::vector<std::string> a = Lines(actual);
    std::size_t line = 0;
    // Stops at the first differing line or at the end of the shorter text, so afterwards line is a
    // valid index into at most the longer one.
    while (line < e.size() && line < a.size() && e[line] == a[line])
        ++line;
    std::ostringstream out;
    if (line == e.size() && line == a.size()) {
        out << "the lines agree; the texts differ in their line ends or final line break";
        return out.str();
    }
    out << "first difference at line " << line + 1 << " (expected " << e.size() << " lines, got "
        << a.size() << ")\n";
    // The subtraction is unsigned and would wrap for 0 or 1, hence the test. With line at 5, the
    // context is indexes 3 and 4.
    const std::size_t from = line >= 2 ? line - 2 : 0;
    for (std::size_t i = from; i < line; ++i)
        out << "    " << e[i] << "\n";
    for (std::size_t i = line; i < std::min(line + 3, e.size()); ++i)
        out << "  - " << e[i] << "\n";
    for (std::size_t i = line; i < std::min(line + 3, a.size()); ++i)
        out << "  + " << a[i] << "\n";
    return out.str();
}

class GoldenDump : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenDump, MatchesExpectedJson) {
    const fs::path folder = DataDir() / GetParam();
    std::string expected;
    // This also holds when goldens are being updated: a new case needs an expected.json, even an
    // empty one, before the rewrite below can be reached.
    ASSERT_TRUE(ReadFile(folder / "expected.json", expected))
        << "no expected.json in " << folder.string();

    DumpResult result = DumpIni((folder / "input.ini").string(), DumpOptions{});
    ASSERT_TRUE(result.ok) << result.error;
    // A dump changed on purpose: BRINDLE_UPDATE_GOLDEN=1 writes what it is now, for review
    // in the diff, and still reports the case as failing so no run passes by rewriting.
    if (result.json != expected && std::getenv("BRINDLE_UPDATE_GOLDEN") != nullptr) {
        std::ofstream out(folder / "expected.json", std::ios::binary | std::ios::trunc);
        out << result.json;
        ADD_FAILURE() << "rewrote " << (folder / "expected.json").string() << ": review the diff";
        return;
    }
    // Comparing inside EXPECT_TRUE keeps gtest from printing both whole dumps on a failure; the
    // hint shows the few lines that matter.
    EXPECT_TRUE(result.json == expected) << DiffHint(expected, result.json);
}

// gtest takes only letters, digits and underscores in these names, and they must be unique.
// Folders "a-b" and "a_b" would both become "a_b" and clash.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenDump, ::testing::ValuesIn(GoldenCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(JsonString, EscapesAndConvertsLatin1ToUtf8) {
    // Bytes from 0x80 up become two UTF-8 bytes: 0xe9 gives 0xc0 | 0xe9 >> 6 = 0xc3 and 0x80 |
    // (0xe9 & 0x3f) = 0xa9. 0x7f is no longer in the escaped control range and passes through
    // unchanged.
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"", "\"\""},
        {"plain / text", "\"plain / text\""},
        {"a\"b", "\"a\\\"b\""},
        {"C:\\dir", "\"C:\\\\dir\""},
        {"\r\n\t", "\"\\r\\n\\t\""},
        {"\x01\x1f", "\"\\u0001\\u001f\""},
        {"\x7f", "\"\x7f\""},
        {"caf\xe9", "\"caf\xc3\xa9\""},
        {"\x80\xff", "\"\xc2\x80\xc3\xbf\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonString(c.text), c.json);
    }
}

TEST(GoldenDumpCases, AreFound) {
    // An empty list would pass silently; the basic case is always there.
    const std::vector<std::string> cases = GoldenCases();
    EXPECT_NE(std::find(cases.begin(), cases.end(), "basic"), cases.end())
        << "no golden cases under " << DataDir().string();
}

TEST(GoldenDumpCases, DumpNamesOnlyTheFile) {
    // Goldens must not depend on where the checkout lives.
    DumpResult result = DumpIni((DataDir() / "basic" / "input.ini").string(), DumpOptions{});
    ASSERT_TRUE(result.ok) << result.error;
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not search the rest of the dump.
    EXPECT_EQ(result.json.rfind("{\"file\":\"input.ini\"\n", 0), 0u) << result.json.substr(0, 80);
}

TEST(GoldenDumpCases, SecretsAreMaskedUnlessRevealed) {
    const std::string path = (DataDir() / "basic" / "input.ini").string();
    DumpResult masked = DumpIni(path, DumpOptions{});
    DumpResult revealed = DumpIni(path, DumpOptions{true});
    ASSERT_TRUE(masked.ok && revealed.ok);
    for (const char* member :
         {"\"Password\":", "\"AdminPassword\":", "\"txtPass\":", "\"txtAdminPass\":"}) {
        SCOPED_TRACE(member);
        EXPECT_NE(masked.json.find(std::string(member) + "\"********\""), std::string::npos);
        EXPECT_EQ(revealed.json.find(std::string(member) + "\"********\""), std::string::npos);
        // An empty value would make the masking check meaningless, so the basic input has to give
        // these members some text.
        EXPECT_EQ(revealed.json.find(std::string(member) + "\"\""), std::string::npos);
    }
}

TEST(GoldenDumpCases, UnreadableFileIsAnErrorNamingIt) {
    // The data folder itself serves as a path that exists but is not a file, beside one that does
    // not exist.
    for (const fs::path& path : {DataDir() / "no-such-case" / "input.ini", DataDir()}) {
        SCOPED_TRACE(path.string());
        DumpResult result = DumpIni(path.string(), DumpOptions{});
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(path.string()), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
}

} // namespace
} // namespace brindle
