// The safe save on a real file system, in a folder of its own: what lands on disk, what the
// backup holds, which permissions stay, and that every failure leaves the file as it was.

#include "config/safesave.h"
#include "realfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brindle {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;
using testing::WriteAll;

class SafeSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        fs::permissions(folder, fs::perms(0755));
        file = folder / "server.ini";
        WriteAll(file, old);
        fs::permissions(file, fs::perms(0640));
        std::string error;
        ASSERT_TRUE(StampFile(file, stamp, error)) << error;
    }
    // A test may leave the folder read-only; it must still go.
    void TearDown() override { fs::permissions(folder, fs::perms(0755)); }
    // Nothing but the file itself (and no temporary) is left in the folder.
    int filesInFolder() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
            ++count;
        return count;
    }

    const std::string old = "maxplayers = 8\r\n; \xe9t\xe9\r\n";
    const std::string edited = "maxplayers = 16\r\n; \xe9t\xe9\r\n";
    testing::TempFolder temporary{"brindle-safesave"};
    fs::path folder;
    fs::path file;
    FileStamp stamp;
};

TEST_F(SafeSaveTest, WritesTheFileKeepsItsPermissionsAndBacksUpWhatWasThere) {
    std::string error;
    FileStamp saved;
    ASSERT_EQ(SafeSave(file, edited, stamp, error, &saved), SaveStatus::Saved) << error;
    EXPECT_EQ(ReadAll(file), edited);
    EXPECT_EQ(ReadAll(folder / "server.ini.bak"), old);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status(folder / "server.ini.bak").permissions(), fs::perms(0640));
    EXPECT_EQ(filesInFolder(), 2);

    // The next save compares with what this one wrote; the backup moves on with it.
    FileStamp now;
    ASSERT_TRUE(StampFile(file, now, error));
    EXPECT_EQ(saved, now);
    ASSERT_EQ(SafeSave(file, "x", saved, error), SaveStatus::Saved) << error;
    EXPECT_EQ(ReadAll(folder / "server.ini.bak"), edited);
}

TEST_F(SafeSaveTest, ANewFileOrACopyNeedsNoStampAndMakesNoBackupWhenAskedNot) {
    std::string error;
    const fs::path copy = folder / "copy.ini";
    ASSERT_EQ(SafeSave(copy, edited, FileStamp{}, error, nullptr, {false, false, {}}),
              SaveStatus::Saved)
        << error;
    EXPECT_EQ(ReadAll(copy), edited);
    EXPECT_FALSE(fs::exists(folder / "copy.ini.bak"));
    EXPECT_EQ(ReadAll(file), old);
}

TEST_F(SafeSaveTest, AFileChangedOnDiskIsNotOverwrittenUnasked) {
    WriteAll(file, "someone else's edit, longer than before\r\n");
    std::string error;
    EXPECT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::ChangedOnDisk);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(ReadAll(file), "someone else's edit, longer than before\r\n");
    EXPECT_EQ(filesInFolder(), 1);

    // Asked and agreed: saved, and the other edit is in the backup.
    ASSERT_EQ(SafeSave(file, edited, stamp, error, nullptr, {true, true, {}}), SaveStatus::Saved);
    EXPECT_EQ(ReadAll(file), edited);
    EXPECT_EQ(ReadAll(folder / "server.ini.bak"), "someone else's edit, longer than before\r\n");
}

TEST_F(SafeSaveTest, AFileGoneSinceItWasReadIsReported) {
    fs::remove(file);
    std::string error;
    EXPECT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::Failed);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("gone"), std::string::npos) << error;
    EXPECT_EQ(filesInFolder(), 0);
}

TEST_F(SafeSaveTest, ALinkIsWrittenThroughAndStaysALink) {
    const fs::path real = folder / "real.ini";
    fs::rename(file, real);
    fs::create_symlink("real.ini", file);
    std::string error;
    ASSERT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::Saved) << error;
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(ReadAll(real), edited);
    EXPECT_EQ(ReadAll(folder / "real.ini.bak"), old);

    fs::remove(real);
    EXPECT_EQ(SafeSave(file, old, FileStamp{}, error), SaveStatus::Failed);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

// Runs `save` as a user the folder's permissions apply to: root writes anywhere.
SaveStatus SaveAsUnprivileged(const std::function<SaveStatus()>& save) {
    if (::geteuid() != 0)
        return save();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(save()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) < 3
               ? static_cast<SaveStatus>(WEXITSTATUS(status))
               : SaveStatus::Saved; // the child could not run: fail the expectation below
}

TEST_F(SafeSaveTest, AReadOnlyFolderFailsAndLeavesTheFileAsItWas) {
    // The file itself may be written: only the folder stands in the way.
    fs::permissions(file, fs::perms(0666));
    std::string error;
    ASSERT_TRUE(StampFile(file, stamp, error));
    fs::permissions(folder, fs::perms(0555));
    const SaveStatus status = SaveAsUnprivileged([&] {
        std::string reason;
        const SaveStatus result = SafeSave(file, edited, stamp, reason);
        // The reason must name the file; the child reports it through its status.
        return result == SaveStatus::Failed && reason.find(file.string()) == std::string::npos
                   ? SaveStatus::Saved
                   : result;
    });
    EXPECT_EQ(status, SaveStatus::Failed);
    EXPECT_EQ(ReadAll(file), old);
    EXPECT_EQ(filesInFolder(), 1);
}

TEST_F(SafeSaveTest, ReadingForEditGivesTheBytesAndTheStampTheSaveChecks) {
    std::string bytes;
    std::string error;
    FileStamp read;
    ASSERT_TRUE(ReadFileForEdit(file, bytes, read, error)) << error;
    EXPECT_EQ(bytes, old);
    EXPECT_EQ(read, stamp);
    EXPECT_FALSE(ReadFileForEdit(folder / "missing.ini", bytes, read, error));
}

} // namespace
} // namespace brindle
