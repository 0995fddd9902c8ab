// Where catalogues and pictures are looked for: beside the program, then in the data folder
// of an install, whatever shape the program folder's name has.

#include "core/platform/datafolder.h"
#include "core/text/textfile.h"
#include "realfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace brindle {
namespace {

#ifndef _WIN32
struct FoldersCase {
    const char* programFolder;
    const char* installed;
};

TEST(DataFolders, BesideTheProgramThenTheInstalledDataFolder) {
    const FoldersCase cases[] = {
        {"/usr/bin", "/usr/share/brindle"},
        {"/usr/local/bin", "/usr/local/share/brindle"},
        {"/tmp/stage/usr/bin", "/tmp/stage/usr/share/brindle"},
        {"/opt/brindle/bin/", "/opt/brindle/share/brindle"},
        {"/usr//bin", "/usr/share/brindle"},
        {"/home/me/My Games/bin", "/home/me/My Games/share/brindle"},
        {"/srv/caf\xE9/bin", "/srv/caf\xE9/share/brindle"},
        {"/bin", "/share/brindle"},
        {"//bin", "/share/brindle"},
        // No last part to drop: the folder above is named with "..".
        {"/", "/../share/brindle"},
        {"bin", "bin/../share/brindle"},
        {"/a/b/..", "/a/b/../../share/brindle"},
        {"/a/b/.", "/a/b/./../share/brindle"},
        // A backslash is part of a Linux name, not a separator.
        {"/x/a\\bin", "/x/share/brindle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programFolder);
        const std::vector<std::string> expected{c.programFolder, c.installed};
        EXPECT_EQ(DataFolders(c.programFolder), expected);
    }
}

struct LookupCase {
    const char* name;
    std::set<std::string> present;
    const char* expected;
};

TEST(DataFolderFor, TheFirstFolderHoldingTheNameElseTheLastLooked) {
    const LookupCase cases[] = {
        {"both", {"/p/bin/peds.txt", "/p/share/brindle/peds.txt"}, "/p/bin"},
        {"beside only", {"/p/bin/peds.txt"}, "/p/bin"},
        {"installed only", {"/p/share/brindle/peds.txt"}, "/p/share/brindle"},
        {"neither", {}, "/p/share/brindle"},
        {"another file beside", {"/p/bin/weapons.txt"}, "/p/share/brindle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> asked;
        const std::string found = DataFolderFor("/p/bin", "peds.txt", [&](const std::string& path) {
            asked.push_back(path);
            return c.present.count(path) > 0;
        });
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(asked.front(), "/p/bin/peds.txt"); // beside the program comes first
    }
}
#endif

// The picture folders are folders: a file of that name beside the program does not hide the
// installed ones.
TEST(DataFolderFor, PictureFoldersOnDisk) {
    testing::TempFolder temp("brindle-datafolder");
    ASSERT_FALSE(temp.path().empty());
    const auto root = temp.path();
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share" / "brindle" / "images" / "weapons");
    testing::WriteAll(root / "bin" / "images", "not a folder");
    const std::string program = (root / "bin").string();
    const std::string installed = (root / "share" / "brindle").string();

    EXPECT_EQ(DataFolderFor(program, "images", FolderExists), installed);
    std::filesystem::remove(root / "bin" / "images");
    std::filesystem::create_directories(root / "bin" / "images");
    EXPECT_EQ(DataFolderFor(program, "images", FolderExists), program);
    // An empty catalogue counts as none.
    testing::WriteAll(root / "bin" / "peds.txt", "");
    EXPECT_EQ(DataFolderFor(program, "peds.txt", FileExists), installed);
}

} // namespace
} // namespace brindle
