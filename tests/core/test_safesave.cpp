// The safe save on a real file system, in a folder of its own: what lands on disk, what the
// backup holds, which permissions stay, and that every failure leaves the file as it was.

#include "core/edit/safesave.h"
#include "core/edit/safesaveparts.h"
#include "realfiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace brindle {
namespace {

namespace fs = std::filesystem;

using testing::ReadAll;
using testing::WriteAll;

// Runs real saves and checks three things after each: the returned status, the bytes and modes on
// disk, and which names are left in the folder. A test starts from one small INI and the stamp
// taken of it, then changes the file, the folder, the acting user or a test hook before calling
// SafeSave. Work that needs another user or a sudden death runs in a forked child, which can
// report back only through its exit status, so error texts are checked inside the child.
class SafeSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty path the lines below would write "server.ini" into the current directory.
        // A fatal failure in SetUp also keeps the test body from running.
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
        // Children that run as other users must be able to enter the folder, so the mode is set
        // here and not left to how the folder was made.
        fs::permissions(folder, fs::perms(0755));
        file = folder / "server.ini";
        WriteAll(file, old);
        fs::permissions(file, fs::perms(0640));
        std::string error;
        // Taken last, when content and mode are in place, so that a save using this stamp finds
        // the file unchanged. Tests that rewrite the file and still expect a save must stamp it
        // again.
        ASSERT_TRUE(StampFile(file, stamp, error)) << error;
    }
    // A test may leave the folder read-only; it must still go.
    void TearDown() override { fs::permissions(folder, fs::perms(0755)); }
    // Nothing but the file itself (and no temporary) is left in the folder.
    int filesInFolder() const {
        // Counts entries of each kind, hidden ones and links included, but does not go into
        // subfolders. A forgotten temporary, whose name begins with a dot, therefore raises the
        // count.
        int count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
            ++count;
        return count;
    }

    // The byte E9 followed by "t" is not valid UTF-8, and the lines end in CR LF. Comparing whole
    // strings thus shows that a save neither converts the text nor touches its line ends.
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
    // Two entries are the file and its backup, so the temporary has gone.
    EXPECT_EQ(filesInFolder(), 2);

    // The next save compares with what this one wrote; the backup moves on with it.
    FileStamp now;
    ASSERT_TRUE(StampFile(file, now, error));
    EXPECT_EQ(saved, now);
    // Passing the stamp the first save handed out proves that it describes the file as written.
    // The backup holds one generation: `old` is lost here and `edited` takes its place.
    ASSERT_EQ(SafeSave(file, "x", saved, error), SaveStatus::Saved) << error;
    EXPECT_EQ(ReadAll(folder / "server.ini.bak"), edited);
}

TEST_F(SafeSaveTest, ANewFileOrACopyNeedsNoStampAndMakesNoBackupWhenAskedNot) {
    std::string error;
    const fs::path copy = folder / "copy.ini";
    // An empty stamp means there is no earlier read to compare with. The same call with a real
    // stamp on a missing path fails, as the test of a file that has gone shows.
    ASSERT_EQ(SafeSave(copy, edited, FileStamp{}, error, nullptr, {false, false, {}}),
              SaveStatus::Saved)
        << error;
    EXPECT_EQ(ReadAll(copy), edited);
    EXPECT_FALSE(fs::exists(folder / "copy.ini.bak"));
    EXPECT_EQ(ReadAll(file), old);
}

TEST_F(SafeSaveTest, AFileChangedOnDiskIsNotOverwrittenUnasked) {
    // The other edit has 41 bytes against the 23 of `old`, so the two versions differ in length
    // and not only in time.
    WriteAll(file, "someone else's edit, longer than before\r\n");
    std::string error;
    EXPECT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::ChangedOnDisk);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(ReadAll(file), "someone else's edit, longer than before\r\n");
    // A refused save must leave neither a backup nor a temporary, so the file stands alone.
    EXPECT_EQ(filesInFolder(), 1);

    // Asked and agreed: saved, and the other edit is in the backup.
    ASSERT_EQ(SafeSave(file, edited, stamp, error, nullptr, {true, true, {}}), SaveStatus::Saved);
    EXPECT_EQ(ReadAll(file), edited);
    EXPECT_EQ(ReadAll(folder / "server.ini.bak"), "someone else's edit, longer than before\r\n");
}

TEST_F(SafeSaveTest, AFileGoneSinceItWasReadIsReported) {
    // The stamp says the file existed when it was read. The save must report the loss and not
    // quietly create the file again, hence the count of zero below.
    fs::remove(file);
    std::string error;
    EXPECT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::Failed);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("gone"), std::string::npos) << error;
    EXPECT_EQ(filesInFolder(), 0);
}

TEST_F(SafeSaveTest, ALinkIsWrittenThroughAndStaysALink) {
    const fs::path real = folder / "real.ini";
    // The stamp was taken under the old name. It must still match when the save reaches the same
    // file through the link.
    fs::rename(file, real);
    fs::create_symlink("real.ini", file);
    std::string error;
    ASSERT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::Saved) << error;
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(ReadAll(real), edited);
    // The backup is named after the link's target and lies beside it, so it is real.ini.bak and
    // not server.ini.bak.
    EXPECT_EQ(ReadAll(folder / "real.ini.bak"), old);

    // Now the link points at nothing. Even an empty stamp, which lets a plain missing path be
    // created, must not make the save create the target, and the message names the link, the path
    // the caller passed.
    fs::remove(real);
    EXPECT_EQ(SafeSave(file, old, FileStamp{}, error), SaveStatus::Failed);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

// Runs `save` as a user the folder's permissions apply to: root writes anywhere.
SaveStatus SaveAsUnprivileged(const std::function<SaveStatus()>& save) {
    if (::geteuid() != 0)
        return save();
    // Dropping root cannot be undone in this process, so it happens in a child. The child leaves
    // through _exit, which skips the exit handlers and buffered output it inherited from the test
    // program.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first: once the user id is dropped, the process no longer has
        // the right to change its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(save()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Codes below 4 are read as SaveStatus values. Code 100 or death by a signal becomes Saved,
    // which suits only callers that expect a failure, since for them it makes the check fail.
    return WIFEXITED(status) && WEXITSTATUS(status) < 4
               ? static_cast<SaveStatus>(WEXITSTATUS(status))
               : SaveStatus::Saved; // the child could not run: fail the expectation below
}

TEST_F(SafeSaveTest, AReadOnlyFolderFailsAndLeavesTheFileAsItWas) {
    // The file itself may be written: only the folder stands in the way.
    fs::permissions(file, fs::perms(0666));
    std::string error;
    ASSERT_TRUE(StampFile(file, stamp, error));
    // The folder is closed only after the file has its mode and stamp. In a 0555 folder the saver
    // can still open the 0666 file for writing, but can create neither a backup nor a temporary.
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
    // Nothing touched the file since SetUp, so two separate readings must give equal stamps.
    // Otherwise an ordinary save would be reported as changed on disk.
    EXPECT_EQ(read, stamp);
    EXPECT_FALSE(ReadFileForEdit(folder / "missing.ini", bytes, read, error));
}

// ---- Permissions, ownership and the users a save acts for ----

constexpr uid_t Server = 5000; // the account the server runs as, owner of its INI
// Only a supplementary group links this user to the file. It does not own the file, so without
// root it cannot give a new file back to the server's account.
constexpr uid_t Member = 4000; // an admin in the server's group
constexpr gid_t Group = 4100;

// Runs `work` in a child acting as `uid`/`gid` with `groups`; its result (0 to 99), or 200
// when the child could not become that user.
int AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
           const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The user id goes last because changing groups needs the privilege it gives up. Real,
        // effective and saved ids are all set, so `work` cannot switch back to root.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            ::_exit(200);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit code is at most 255, so 300 for a child that was killed cannot be mistaken for a
    // result of `work` or for the 200 above.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 300;
}

int SaveStatusAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const fs::path& file,
                 const std::string& bytes, const FileStamp& stamp) {
    // Only the status comes back. The error text is written in the child's memory and is lost with
    // it, so tests that check the wording call AsUser themselves.
    return AsUser(uid, gid, groups, [&] {
        std::string error;
        return static_cast<int>(SafeSave(file, bytes, stamp, error));
    });
}

std::string Attribute(const fs::path& file, const char* name) {
    // An attribute that is absent, unreadable or longer than 4096 bytes gives "(none)". The string
    // is built from the returned size because a binary value such as an ACL may hold zero bytes.
    char value[4096];
    const ssize_t size = ::getxattr(file.c_str(), name, value, sizeof value);
    return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
}

struct stat StatOf(const fs::path& file) {
    // lstat describes a link itself and not its target. If it fails, the test is marked as failed
    // and the caller gets a zeroed struct.
    struct stat st {};
    EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
    return st;
}

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// Ownership and other users need root; ./test runs as root, so there these always run.
#define NEEDS_ROOT()                                                                               \
    if (::geteuid() != 0)                                                                          \
    GTEST_SKIP() << "needs root to act as other users"

// A server's INI as it is deployed: owned by the server's account and group, readable by one
// more user through an ACL that keeps the rest of the group out, with a note of its own.
class SafeSaveOwnershipTest : public SafeSaveTest {
  protected:
    // The order matters: the ACL follows chmod, because on a file with an ACL chmod rewrites the
    // mask entry, and the stamp follows every change to owner, mode and attributes. The folder is
    // writable by the group so that a member can create the backup there.
    void deploy() {
        ASSERT_EQ(::chown(folder.c_str(), Server, Group), 0);
        fs::permissions(folder, fs::perms(0775));
        ASSERT_EQ(::chown(file.c_str(), Server, Group), 0);
        fs::permissions(file, fs::perms(0660));
        ASSERT_TRUE(Shell("setfacl -m u:6000:r,g::rw,m::rw '" + file.string() + "'"));
        // The length 7 covers "keep me" without its terminating zero, so the value read back
        // compares equal to that literal.
        ASSERT_EQ(::setxattr(file.c_str(), "user.note", "keep me", 7, 0), 0);
        acl = Attribute(file, "system.posix_acl_access");
        ASSERT_NE(acl, "(none)");
        before = StatOf(file);
        std::string error;
        ASSERT_TRUE(StampFile(file, stamp, error)) << error;
    }
    // Everything the server's account relies on is as it was.
    void expectKept(const fs::path& path) {
        // Compares with what deploy recorded, so deploy must have run first. Masking with 07777
        // drops the file type and keeps the permission, set-id and sticky bits.
        SCOPED_TRACE(path.string());
        const struct stat after = StatOf(path);
        EXPECT_EQ(after.st_uid, Server);
        EXPECT_EQ(after.st_gid, Group);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
        EXPECT_EQ(Attribute(path, "user.note"), "keep me");
    }
    std::string acl;
    struct stat before {};
};

TEST_F(SafeSaveOwnershipTest, AGroupMembersSaveWritesInPlaceAndKeepsOwnerModeAclAndAttributes) {
    // The skip returns from the function it stands in, so the macro belongs directly in the test
    // body, before the first chown.
    NEEDS_ROOT();
    deploy();
    ASSERT_EQ(SaveStatusAs(Member, Member, {Group}, file, edited, stamp),
              static_cast<int>(SaveStatus::Saved));
    EXPECT_EQ(ReadAll(file), edited);
    // The same inode number proves the file was written in place. A rename would have put a file
    // owned by the member there, and the member has no right to give it to the server's account.
    EXPECT_EQ(StatOf(file).st_ino, before.st_ino);
    expectKept(file);
    // The server's account still reads its INI.
    EXPECT_EQ(AsUser(Server, Group, {}, [&] { return ReadAll(file) == edited ? 0 : 1; }), 0);

    // The backup is the saver's, but in the file's group, and no wider open than the file.
    const fs::path backup = folder / "server.ini.bak";
    EXPECT_EQ(ReadAll(backup), old);
    // The backup is a new file, so it belongs to whoever saved. Handing it to the file's group is
    // possible because the member belongs to that group.
    EXPECT_EQ(StatOf(backup).st_uid, Member);
    EXPECT_EQ(StatOf(backup).st_gid, Group);
    EXPECT_EQ(StatOf(backup).st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(Attribute(backup, "system.posix_acl_access"), acl);
    EXPECT_EQ(testing::NamesIn(folder), (std::set<std::string>{"server.ini", "server.ini.bak"}));
}

TEST_F(SafeSaveOwnershipTest, RootsSaveRenamesAndTheNewFileKeepsOwnerModeAclAndAttributes) {
    NEEDS_ROOT();
    deploy();
    std::string error;
    // Root may set any owner, so a new file can be given everything the old one had before it is
    // renamed over it. This is why the route differs from the group member's save.
    ASSERT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::Saved) << error;
    EXPECT_EQ(ReadAll(file), edited);
    EXPECT_NE(StatOf(file).st_ino, before.st_ino); // renamed over, not written in place
    expectKept(file);
    EXPECT_EQ(ReadAll(folder / "server.ini.bak"), old);
    expectKept(folder / "server.ini.bak");
}

TEST_F(SafeSaveTest, AFileWithHardLinksIsWrittenInPlaceAndEveryNameSeesTheEdit) {
    const fs::path other = folder / "other-name.ini";
    fs::create_hard_link(file, other);
    // A rename would move only one name to the new content and leave the other on the old inode.
    // The unchanged inode number and the link count of 2 below show that both names still share
    // one file.
    const ino_t inode = StatOf(file).st_ino;
    std::string error;
    FileStamp saved;
    ASSERT_EQ(SafeSave(file, edited, stamp, error, &saved), SaveStatus::Saved) << error;
    EXPECT_EQ(ReadAll(file), edited);
    EXPECT_EQ(ReadAll(other), edited);
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(StatOf(file).st_nlink, 2u);
    EXPECT_EQ(ReadAll(folder / "server.ini.bak"), old);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    // The file, its second name and the backup make three. The backup must be a true copy: as
    // another link to the inode it would show the edit too.
    EXPECT_EQ(filesInFolder(), 3);

    // Shorter content is cut to its length, and the stamp serves the next save.
    ASSERT_EQ(SafeSave(file, "x", saved, error), SaveStatus::Saved) << error;
    EXPECT_EQ(ReadAll(other), "x");
    EXPECT_EQ(ReadAll(folder / "server.ini.bak"), edited);
}

TEST_F(SafeSaveTest, ANewFileTakesTheSourcesModeOrWhatTheUmaskAllows) {
    // A fixed umask makes the case without a source independent of the caller's environment: 0666
    // without 022 is 0644.
    const mode_t mask = ::umask(022);
    struct Case {
        const char* name;
        fs::perms source;
        bool fromSource;
        fs::perms expected;
    } cases[] = {
        {"private source", fs::perms(0600), true, fs::perms(0600)},
        {"group-readable source", fs::perms(0640), true, fs::perms(0640)},
        {"read-only source: the copy may be edited", fs::perms(0444), true, fs::perms(0644)},
        {"no source", fs::perms(0600), false, fs::perms(0644)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the case without a source the file gets 0600 all the same, so the expected 0644
        // shows that its mode was not used. With a source of 0444 the owner's write bit is added:
        // 0444 | 0200 = 0644.
        fs::permissions(file, c.source);
        const fs::path copy = folder / "copy.ini";
        // Each round must create the copy anew, since an existing file would bring its own mode
        // into the result.
        fs::remove(copy);
        SaveOptions options;
        options.keepBackup = false;
        if (c.fromSource)
            options.modeFrom = file;
        std::string error;
        ASSERT_EQ(SafeSave(copy, edited, FileStamp{}, error, nullptr, options), SaveStatus::Saved)
            << error;
        EXPECT_EQ(fs::status(copy).permissions(), c.expected);
        EXPECT_EQ(ReadAll(copy), edited);
    }
    ::umask(mask);
}

// ---- Read-only files ----

TEST_F(SafeSaveTest, AWriteProtectedFileIsRefusedAsReadOnlyAndNothingIsWritten) {
    NEEDS_ROOT();
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        fs::perms mode;
        uid_t saver; // 0: root itself
    } cases[] = {
        {"the saver's own file, 0444", Member, Member, fs::perms(0444), Member},
        {"the group may only read it, 0640", Server, Group, fs::perms(0640), Member},
        {"root, and a file no one may write", Server, Group, fs::perms(0444), 0},
        {"root, and its own file no one may write", 0, 0, fs::perms(0400), 0},
    };
    // Anyone may create and rename files here, so a refusal can only come from the INI's own mode.
    // Without the check, a rename could replace a file the saver may not write.
    fs::permissions(folder, fs::perms(0777));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(file, old);
        // Owner before mode, and the stamp after both. Root can rewrite the protected file of the
        // round before, because mode bits do not stop root; that is also why root's cases need the
        // save to look at the bits itself.
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        fs::permissions(file, c.mode);
        std::string error;
        ASSERT_TRUE(StampFile(file, stamp, error));
        // Root's cases run here and their message is checked below. The others check it in the
        // child and return 99 on a wrong text, which equals no status.
        const int status =
            c.saver == 0
                ? static_cast<int>(SafeSave(file, edited, stamp, error))
                : AsUser(c.saver, c.saver, {Group}, [&] {
                      std::string reason;
                      const SaveStatus result = SafeSave(file, edited, stamp, reason);
                      // The reason names the file and says why.
                      return reason == "Cannot save " + file.string() + ": the file is read-only"
                                 ? static_cast<int>(result)
                                 : 99;
                  });
        EXPECT_EQ(status, static_cast<int>(SaveStatus::ReadOnly));
        if (c.saver == 0) {
            EXPECT_EQ(error, "Cannot save " + file.string() + ": the file is read-only");
        }
        EXPECT_EQ(ReadAll(file), old);
        EXPECT_EQ(filesInFolder(), 1);
    }
    // Root may write a file its owner may write.
    ASSERT_EQ(::chown(file.c_str(), Server, Group), 0);
    // The boundary for root is whether some write bit is set and not who owns the file: 0644 owned
    // by the server's account is saved, while 0444 was refused.
    fs::permissions(file, fs::perms(0644));
    std::string error;
    ASSERT_TRUE(StampFile(file, stamp, error));
    EXPECT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::Saved) << error;
}

// ---- Temporary files: private while written, and cleared when left over ----

std::vector<fs::path> Temporaries(const fs::path& folder) {
    // Matches on the extension alone, so it finds leftovers of the file, of its backup and of
    // others alike.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            found.push_back(entry.path());
    return found;
}

TEST_F(SafeSaveTest, ASaveKilledMidWriteLeavesAPrivateTemporaryThatTheNextSaveRemoves) {
    fs::permissions(file, fs::perms(0600));
    std::string error;
    ASSERT_TRUE(StampFile(file, stamp, error));
    // The child is stopped by the file size limit part way through the new content, as a kill
    // would stop it: what it leaves is what another user could have read meanwhile.
    const std::string big(1 << 20, 'p');
    // The content is 1 MiB and the child's limit 64 KiB, so writing past the limit raises SIGXFSZ,
    // whose default action ends the process with no chance to clean up. The umask of 022 would let
    // a default file be read by others, so a private mode must come from the save itself.
    const pid_t child = ::fork();
    if (child == 0) {
        ::umask(022);
        // SIGXFSZ would otherwise also write a core file.
        const rlimit noCore{0, 0};
        const rlimit small{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::string reason;
        SafeSave(file, big, stamp, reason);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    const std::vector<fs::path> left = Temporaries(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(fs::status(left[0]).permissions(), fs::perms(0600));
    // A non-empty leftover proves that the child died while writing, so the mode was private
    // before the content arrived.
    EXPECT_GT(fs::file_size(left[0]), 0u);
    EXPECT_EQ(ReadAll(file), old);

    // The original stamp is still good because the killed save never touched the file. The folder
    // then holds just the file and its backup, so the leftover was cleared.
    ASSERT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::Saved) << error;
    EXPECT_EQ(testing::NamesIn(folder), (std::set<std::string>{"server.ini", "server.ini.bak"}));
}

TEST_F(SafeSaveTest, KillsDuringSavesLeaveTheFileWholeAndNoTemporaryOpenToOthers) {
    fs::permissions(file, fs::perms(0600));
    // The two versions differ in letter and in length, 2 MiB and 3 MiB, so a cut or mixed file
    // equals neither.
    const std::string first(2 << 20, 'a'), second(3 << 20, 'b');
    WriteAll(file, first);
    // The wait before the kill grows from 1.0 ms in round 0 to 1000 + 23 * 700 = 17100
    // microseconds in the last, so that kills land at different points of a save.
    for (int round = 0; round < 24; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::umask(022);
            // The loop has no end of its own; only SIGKILL stops it. The stamp is empty because
            // the content keeps changing and comparing it is not the point here.
            for (int i = 0;; ++i) {
                std::string reason;
                SafeSave(file, i % 2 ? first : second, FileStamp{}, reason);
            }
        }
        ::usleep(static_cast<useconds_t>(1000 + round * 700));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = ReadAll(file);
        ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now.size();
        for (const fs::path& temp : Temporaries(folder))
            EXPECT_EQ(fs::status(temp).permissions() & fs::perms(077), fs::perms::none) << temp;
    }
    std::string error;
    ASSERT_EQ(SafeSave(file, edited, FileStamp{}, error), SaveStatus::Saved) << error;
    EXPECT_TRUE(Temporaries(folder).empty());
}

TEST_F(SafeSaveTest, OnlyLeftoversProvablyOursAreRemoved) {
    NEEDS_ROOT();
    const fs::path elsewhere = folder / "elsewhere";
    WriteAll(elsewhere, "x");
    // The pattern is a dot, the name of the file or of its backup, a dot, eight lowercase hex
    // digits and ".tmp". Matching it is not enough: owner, file type and lock count as well, as
    // the last three names below show.
    const char* ours[] = {".server.ini.0123abcd.tmp", ".server.ini.bak.89abcdef.tmp"};
    const char* others[] = {
        ".server.ini.0123abc.tmp",  // not our pattern: seven digits
        ".server.ini.0123ABCD.tmp", // not our pattern: capitals
        ".server.ini.0123abcd.bak", // not a temporary
        ".other.ini.0123abcd.tmp",  // another file's
        ".server.ini.00000001.tmp", // another user's
        ".server.ini.00000002.tmp", // a link
        ".server.ini.00000003.tmp", // still being written: locked
    };
    for (const char* name : ours)
        WriteAll(folder / name, "left over");
    // The link's name is left out here because it is created as a symlink below, and its target
    // must survive unchanged.
    for (const char* name : others)
        if (std::string(name) != ".server.ini.00000002.tmp")
            WriteAll(folder / name, "not ours");
    ASSERT_EQ(::chown((folder / ".server.ini.00000001.tmp").c_str(), Member, Member), 0);
    fs::create_symlink("elsewhere", folder / ".server.ini.00000002.tmp");
    const int locked = ::open((folder / ".server.ini.00000003.tmp").c_str(), O_RDONLY);
    ASSERT_GE(locked, 0);
    // flock belongs to the open file description, so the save, which opens the file afresh, meets
    // this lock although it runs in the same process. The descriptor must stay open until the save
    // has returned.
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    std::string error;
    ASSERT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::Saved) << error;
    ::close(locked);
    std::set<std::string> expected{"server.ini", "server.ini.bak", "elsewhere"};
    expected.insert(std::begin(others), std::end(others));
    EXPECT_EQ(testing::NamesIn(folder), expected);
    EXPECT_EQ(ReadAll(elsewhere), "x");
}

// ---- A save that fails keeps the old backup ----

// Sets or clears chattr flags; the test folder cannot be removed while they stay.
bool SetFlags(const fs::path& path, int flags) {
    // Read-only, because an immutable file cannot be opened for writing and the flags have to be
    // cleared through this descriptor. The call sets the whole flag word, so 0 clears what a test
    // has set.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

struct FlagsCleared {
    std::vector<fs::path> paths;
    // Runs at the end of each round, also when an assertion leaves early. Flags that stayed would
    // block the next round's writes. A path that does not exist is passed over.
    ~FlagsCleared() {
        for (const fs::path& path : paths)
            SetFlags(path, 0);
    }
};

TEST_F(SafeSaveTest, AnImmutableOrAppendOnlyFileOrBackupFailsAndKeepsTheOldBackup) {
    NEEDS_ROOT();
    struct Case {
        const char* name;
        int flags;
        bool onBackup;
        bool hardLinked; // written in place
        SaveStatus expected;
    } cases[] = {
        {"append-only file", FS_APPEND_FL, false, false, SaveStatus::Failed},
        {"append-only file written in place", FS_APPEND_FL, false, true, SaveStatus::Failed},
        {"immutable file", FS_IMMUTABLE_FL, false, false, SaveStatus::ReadOnly},
        {"immutable backup", FS_IMMUTABLE_FL, true, false, SaveStatus::Failed},
        {"append-only backup, file written in place", FS_APPEND_FL, true, true, SaveStatus::Failed},
    };
    const fs::path backup = folder / "server.ini.bak";
    const fs::path link = folder / "link.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before any flag is set, so no way out of the round can miss it.
        FlagsCleared cleared{{file, backup}};
        // A link left from an earlier round would raise the link count and send a case meant for
        // the rename down the in-place route.
        fs::remove(link);
        WriteAll(file, old);
        WriteAll(backup, "the backup before");
        if (c.hardLinked)
            fs::create_hard_link(file, link);
        std::string error;
        ASSERT_TRUE(StampFile(file, stamp, error));
        ASSERT_TRUE(SetFlags(c.onBackup ? backup : file, c.flags))
            << "chattr flags are needed on the temporary folder's file system";
        EXPECT_EQ(SafeSave(file, edited, stamp, error), c.expected) << error;
        // The message names the file being saved even when the backup is what stands in the way.
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(ReadAll(file), old);
        EXPECT_EQ(ReadAll(backup), "the backup before");
        EXPECT_TRUE(Temporaries(folder).empty());
    }
}

TEST_F(SafeSaveTest, AChangeOnDiskJustBeforeTheReplaceStopsTheSave) {
    const fs::path backup = folder / "server.ini.bak";
    struct Seam {
        // The hook is shared by the whole process and holds references into this test, so it must
        // be gone before the test ends.
        ~Seam() { safesave::TestSeams().beforeReplace = nullptr; }
    } seam;
    // The renamed case comes first because the link made in the second round is not removed.
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "written in place" : "renamed over");
        WriteAll(file, old);
        WriteAll(backup, "the backup before");
        if (hardLinked)
            fs::create_hard_link(file, folder / "link.ini");
        std::string error;
        ASSERT_TRUE(StampFile(file, stamp, error));
        // The stamp still matches when the save begins; the other edit arrives only at this hook.
        // A single comparison at the start would miss it and overwrite the edit, so the save has
        // to compare once more here.
        safesave::TestSeams().beforeReplace = [&] { WriteAll(file, "another program's edit"); };
        EXPECT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::ChangedOnDisk);
        EXPECT_NE(error.find("changed on disk"), std::string::npos) << error;
        EXPECT_EQ(ReadAll(file), "another program's edit");
        // The backup must not have moved on either: a save that stops this late still owes the
        // user the older copy.
        EXPECT_EQ(ReadAll(backup), "the backup before");
        EXPECT_TRUE(Temporaries(folder).empty());
    }
}

// ---- File systems without modes, and long names ----

int g_modeError = 0;
// Stands in for the call that sets a mode: it ignores its arguments and fails the way a system
// call does, with -1 and errno.
int RefuseMode(int, unsigned) {
    errno = g_modeError;
    return -1;
}

TEST_F(SafeSaveTest, AFileSystemWithoutModesIsNoReasonToFail) {
    struct Seam {
        ~Seam() { safesave::TestSeams().setMode = nullptr; }
    } seam;
    safesave::TestSeams().setMode = RefuseMode;
    // As FUSE FAT, exFAT mounted by root and a system without the call answer fchmod.
    for (const int code : {ENOSYS, EPERM, EOPNOTSUPP}) {
        SCOPED_TRACE(code);
        // These three codes mean that modes cannot be set here, so both replacing a file and
        // creating one with a mode source must succeed without it.
        g_modeError = code;
        std::string error;
        ASSERT_TRUE(StampFile(file, stamp, error));
        ASSERT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::Saved) << error;
        EXPECT_EQ(ReadAll(file), edited);
        const fs::path copy = folder / "copy.ini";
        fs::remove(copy);
        SaveOptions options;
        options.modeFrom = file;
        ASSERT_EQ(SafeSave(copy, edited, FileStamp{}, error, nullptr, options), SaveStatus::Saved)
            << error;
        // Puts the old content back, so the next round's check of `edited` cannot pass on what
        // this round wrote.
        WriteAll(file, old);
    }
    // A real failure to set the mode: the rename could not keep it, so the file is written in
    // place; a new file that cannot get its mode is not made.
    g_modeError = EIO;
    std::string error;
    ASSERT_TRUE(StampFile(file, stamp, error));
    // The rounds above saved while modes could not be set, so the file may have another one by
    // now. This call does not go through the hook and gives the checks below a known start.
    fs::permissions(file, fs::perms(0640));
    const ino_t inode = StatOf(file).st_ino;
    ASSERT_EQ(SafeSave(file, edited, stamp, error), SaveStatus::Saved) << error;
    EXPECT_EQ(ReadAll(file), edited);
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    const fs::path copy = folder / "new.ini";
    SaveOptions options;
    options.modeFrom = file;
    EXPECT_EQ(SafeSave(copy, edited, FileStamp{}, error, nullptr, options), SaveStatus::Failed);
    EXPECT_NE(error.find(copy.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(Temporaries(folder).empty());
}

TEST(SafeSaveNames, TemporaryAndBackupNamesFitAndAreRecognised) {
    const std::string e = "\xc3\xa9"; // two bytes of UTF-8
    std::string accented;
    // Adds two bytes at a time up to 254, and the "x" appended below makes 255, so a cut at an odd
    // length falls inside a character.
    while (accented.size() < 254)
        accented += e;
    const std::string names[] = {"s.ini",
                                 std::string(240, 'n'),
                                 std::string(241, 'n'),
                                 std::string(251, 'n'),
                                 std::string(252, 'n'),
                                 std::string(255, 'n'),
                                 accented + "x"};
    // A temporary's name adds 14 bytes: the leading dot and 13 for ".deadbeef.tmp". With a limit
    // of 255 a name of 241 bytes just fits and longer ones are cut. ".bak" adds 4, so 251 is the
    // longest name whose backup keeps it whole.
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::string temp = safesave::TemporaryName("dir/" + name, 0xdeadbeef);
        const std::string tempName = safesave::NamePart(temp);
        EXPECT_EQ(safesave::FolderPart(temp), "dir/");
        EXPECT_LE(tempName.size(), safesave::NameMax);
        EXPECT_TRUE(tempName.ends_with(".deadbeef.tmp")) << tempName;
        EXPECT_TRUE(safesave::IsTemporaryOf(tempName, name));
        // Names cut to the same stem share their temporaries' pattern; shorter ones do not.
        if (name.size() < safesave::NameMax - 14) {
            // For 240 bytes the longer name has 241 and still fits, so the stems differ. From 241
            // on, name + "x" is cut back to the same stem and would match, which is why the check
            // stops there.
            EXPECT_FALSE(safesave::IsTemporaryOf(tempName, name + "x"));
        }
        // No character is cut in half.
        if (name == accented + "x") {
            // Without its 14 added bytes the name must consist of whole two-byte characters. The
            // 241 bytes of room would split one, so the stem has to end earlier, at an even
            // length.
            EXPECT_EQ((tempName.size() - 14) % 2, 0u) << tempName;
        }
        const std::string backup = safesave::NamePart(safesave::BackupName("dir/" + name));
        EXPECT_LE(backup.size(), safesave::NameMax);
        EXPECT_TRUE(backup.ends_with(".bak"));
        if (name.size() + 4 <= safesave::NameMax) {
            EXPECT_EQ(backup, name + ".bak");
        }
    }
    // Two long names that differ only past the cut get backups of their own.
    EXPECT_NE(safesave::BackupName(std::string(254, 'n') + "a"),
              safesave::BackupName(std::string(254, 'n') + "b"));
    // A cut name keeps 242 bytes and a tilde, 243 in all, so substr starts at 243. The tail is
    // taken from the result itself: only the stem and the tilde are fixed here.
    EXPECT_EQ(safesave::BackupName(std::string(255, 'n')),
              std::string(242, 'n') + "~" +
                  safesave::NamePart(safesave::BackupName(std::string(255, 'n'))).substr(243));
    // A "g" is no hex digit, and a byte after ".tmp" spoils the match, so the pattern has to cover
    // the whole name.
    EXPECT_FALSE(safesave::IsTemporaryOf(".s.ini.0000000g.tmp", "s.ini"));
    EXPECT_FALSE(safesave::IsTemporaryOf(".s.ini.00000000.tmp.", "s.ini"));
    EXPECT_TRUE(safesave::IsTemporaryOf(".s.ini.00000000.tmp", "s.ini"));
}

TEST_F(SafeSaveTest, NamesOfUpTo255BytesAreSavedWithTheirBackup) {
    // 240 leaves room for both added parts, 250 and 251 only for ".bak", and 252 and 255 for
    // neither. This covers each combination of whole and cut names on a real file system.
    for (const std::size_t length : {240, 250, 251, 252, 255}) {
        SCOPED_TRACE(length);
        const fs::path named = folder / std::string(length - 4, 'n').append(".ini");
        WriteAll(named, old);
        std::string error;
        FileStamp read;
        ASSERT_TRUE(StampFile(named, read, error)) << error;
        // `read` is both the stamp to compare and the place for the new one, so the second save
        // below works with the stamp of what this one wrote.
        ASSERT_EQ(SafeSave(named, edited, read, error, &read), SaveStatus::Saved) << error;
        ASSERT_EQ(SafeSave(named, "again", read, error), SaveStatus::Saved) << error;
        EXPECT_EQ(ReadAll(named), "again");
        EXPECT_EQ(ReadAll(safesave::BackupName(named)), edited);
        EXPECT_TRUE(Temporaries(folder).empty());
        fs::remove(named);
        fs::remove(safesave::BackupName(named));
    }
    EXPECT_EQ(filesInFolder(), 1);
}

// ---- Links in shared folders ----

TEST_F(SafeSaveTest, ALinkOfAnotherUserInAStickySharedFolderIsNotFollowed) {
    NEEDS_ROOT();
    // The victim's INI in a folder of its own; links to it in a folder like /tmp.
    const fs::path home = folder / "home";
    const fs::path shared = folder / "shared";
    fs::create_directories(home);
    fs::create_directories(shared);
    // The saver owns the folder of the target, so it can write there, and a failure can only come
    // from the link.
    ASSERT_EQ(::chown(home.c_str(), Server, Server), 0);
    fs::permissions(folder, fs::perms(0755));
    const fs::path victim = home / "server.ini";
    struct Case {
        const char* name;
        fs::perms folderMode;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky shared folder", fs::perms(01777), Member, false},
        {"the saver's own link there", fs::perms(01777), Server, true},
        {"the folder owner's link there", fs::perms(01777), 0, true},
        {"another user's link in a folder that is not sticky", fs::perms(0777), Member, true},
        {"another user's link in a sticky folder only its owner writes", fs::perms(01755), Member,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(victim, old);
        ASSERT_EQ(::chown(victim.c_str(), Server, Server), 0);
        fs::remove(home / "server.ini.bak");
        fs::permissions(shared, c.folderMode);
        const fs::path link = shared / "out.ini";
        fs::remove(link);
        fs::create_symlink(victim, link);
        // lchown changes the owner of the link itself; chown would follow it and give away the
        // victim's file.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        const int status = AsUser(Server, Server, {}, [&] {
            std::string error;
            const SaveStatus result = SafeSave(link, edited, FileStamp{}, error);
            // A failure counts only if its reason speaks of the link. Any other failure returns
            // 99, so a mere permission error cannot pass as the refusal.
            return result != SaveStatus::Failed || error.find("link") != std::string::npos
                       ? static_cast<int>(result)
                       : 99;
        });
        EXPECT_EQ(status, static_cast<int>(c.followed ? SaveStatus::Saved : SaveStatus::Failed));
        EXPECT_EQ(ReadAll(victim), c.followed ? edited : old);
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

} // namespace
} // namespace brindle
