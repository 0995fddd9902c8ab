// The Linux services of the game link against real things: a child process's memory at a
// 32-bit address, real files, a stand-in for Wine found on the PATH, and windows on the X
// display named by DISPLAY (an Xvfb will do; without one those cases are skipped).

#if defined(__linux__)

#include "core/gamelink/gamememory.h"
#include "gameos/linux/linuxgameos.h"
#include "realfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace brindle {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of a test and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied before the change, because the pointer from getenv need not stay
    // valid after setenv. A `value` of nullopt removes the variable.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A variable that was not set is removed again rather than left empty, since programs can tell
    // the two apart.
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    // A copy would put the old value back a second time, perhaps in the middle of another test.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string m_name;
    std::optional<std::string> m_old;
};

using testing::TempFolder;

void writeFile(const fs::path& path, const std::string& content) {
    testing::WriteAll(path, content);
}

std::string contentOf(const fs::path& path) {
    return testing::ReadAll(path);
}

// Waits for something another process does, for at most ten seconds.
template <typename Done> bool pollUntil(Done done) {
    // The steady clock does not jump when the system time is set, so the limit holds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the time, so it is asked at least once and a result that is
    // already there costs no wait.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// --- memory of another process --------------------------------------------------------------

constexpr std::size_t PageSize = 4096;
// The two marks differ, so a byte that was read tells whose copy of the page it came from.
constexpr std::uint8_t ChildMark = 0xC5; // the child's own bytes
constexpr std::uint8_t ParentMark = 0x5A;

// A child process with two pages at the same low address as ours: the first readable and
// writable and filled with its own mark, the second inaccessible. It answers "d" with the
// first 32 bytes of its page and ends when the command pipe closes.
class LinuxGameOsMemory : public ::testing::Test {
  protected:
    // Builds the parent's pages first and then forks, so the child has the same pages at the same
    // address. Returns only once the child has filled its copy.
    void SetUp() override {
        // These addresses fit into 32 bits, as a GameAddress must; several are tried in case one
        // is already in use.
        for (std::uintptr_t candidate : {0x10000000u, 0x20000000u, 0x30000000u, 0x40000000u}) {
            // MAP_FIXED_NOREPLACE fails rather than replace a mapping that is already there. A
            // kernel that does not know the flag treats the address as a hint and may return
            // another, hence the comparison and the munmap below.
            void* p =
                ::mmap(reinterpret_cast<void*>(candidate), 2 * PageSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            if (p == reinterpret_cast<void*>(candidate)) {
                m_page = static_cast<std::uint8_t*>(p);
                break;
            }
            if (p != MAP_FAILED)
                ::munmap(p, 2 * PageSize);
        }
        ASSERT_NE(m_page, nullptr) << "no free page at a 32-bit address";
        // Done before the fork, so the child inherits the inaccessible page as well.
        ASSERT_EQ(::mprotect(m_page + PageSize, PageSize, PROT_NONE), 0);
        // The mapping is private: after the fork each process has its own copy, and the child's
        // mark below does not show up here.
        std::fill(m_page, m_page + PageSize, ParentMark);

        int command[2], answer[2];
        ASSERT_EQ(::pipe(command), 0);
        ASSERT_EQ(::pipe(answer), 0);
        m_child = ::fork();
        ASSERT_GE(m_child, 0);
        // The child closes the ends it does not use. The write end of the command pipe matters
        // most: if the child kept it open, its own read would never see the end of the pipe and it
        // would never finish.
        if (m_child == 0) {
            ::close(command[1]);
            ::close(answer[0]);
            std::fill(m_page, m_page + PageSize, ChildMark);
            char c = 'r';
            // Sent only after the fill, so the parent cannot look at the page before the child's
            // mark is in it.
            if (::write(answer[1], &c, 1) != 1)
                ::_exit(1);
            // Each command byte is answered with the page as it is now. The loop ends when read
            // returns 0, once the parent has closed its end.
            while (::read(command[0], &c, 1) == 1)
                if (::write(answer[1], m_page, 32) != 32)
                    ::_exit(1);
            ::_exit(0);
        }
        ::close(command[0]);
        ::close(answer[1]);
        m_command = command[1];
        m_answer = answer[0];
        char ready = 0;
        // Waits for the child's ready byte; a child that died early gives 0 here and the test
        // stops.
        ASSERT_EQ(::read(m_answer, &ready, 1), 1);
    }

    // Runs also after a SetUp that stopped half way, so each resource is released only if it was
    // obtained.
    void TearDown() override {
        endChild();
        if (m_answer >= 0)
            ::close(m_answer);
        if (m_page != nullptr)
            ::munmap(m_page, 2 * PageSize);
    }

    // Closes the pipe before waiting, because the child ends only when the pipe closes; the other
    // way round waitpid would block for good. The members are reset, so TearDown can call this
    // again after a test has done so.
    void endChild() {
        if (m_command >= 0)
            ::close(m_command);
        m_command = -1;
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

    // Asks the child itself for its bytes, so a write is checked without relying on the read
    // function under test.
    std::array<std::uint8_t, 32> childBytes() {
        std::array<std::uint8_t, 32> bytes{};
        const char c = 'd';
        EXPECT_EQ(::write(m_command, &c, 1), 1);
        std::size_t got = 0;
        // A pipe may deliver the 32 bytes in parts. An early end or an error leaves the loop, and
        // the size check below reports it.
        while (got < bytes.size()) {
            const ssize_t n = ::read(m_answer, bytes.data() + got, bytes.size() - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        EXPECT_EQ(got, bytes.size());
        return bytes;
    }

    // Nothing is lost in the narrowing cast, because SetUp accepts only pages at the low addresses
    // it asked for.
    GameAddress address(std::size_t offset) const {
        return static_cast<GameAddress>(reinterpret_cast<std::uintptr_t>(m_page) + offset);
    }

    // The argument is the function that answers for keys; it is left empty here, as these tests
    // ask for none.
    LinuxGameOs os{{}};
    std::uint8_t* m_page = nullptr;
    pid_t m_child = -1;
    int m_command = -1;
    int m_answer = -1;
};

TEST_F(LinuxGameOsMemory, ReadsTheChildsMemoryAtItsAddress) {
    const ProcessHandle handle = os.openProcess(static_cast<ProcessId>(m_child));
    ASSERT_NE(handle, 0u) << os.unavailableReason();
    Word bytes{};
    ASSERT_TRUE(os.read4(handle, address(100), bytes));
    // The parent's page holds another mark at the same address, so a read from the wrong process
    // would not match.
    EXPECT_EQ(bytes, (Word{ChildMark, ChildMark, ChildMark, ChildMark}));
    os.closeProcess(handle);
}

TEST_F(LinuxGameOsMemory, WritesLittleEndianWordsIntoTheChildOnly) {
    const ProcessHandle handle = os.openProcess(static_cast<ProcessId>(m_child));
    ASSERT_NE(handle, 0u) << os.unavailableReason();
    struct Case {
        const char* what;
        Word word;
        Word stored;
    };
    // The stored bytes are written out by hand, lowest byte first: 0x11223344 must lie in memory
    // as 44 33 22 11, and the bits of a float are stored the same way.
    const Case cases[] = {
        {"0x11223344", ToWord(std::uint32_t{0x11223344}), {0x44, 0x33, 0x22, 0x11}},
        {"-957.142883f", ToWord(-957.142883f), {0x25, 0x49, 0x6F, 0xC4}},
        {"BoundsSignal", ToWord(GameMemory::BoundsSignal), {0x39, 0x05, 0x00, 0x00}},
    };
    // Starts at 4 and moves by 8, so each word has untouched bytes on both sides. The three words
    // lie at 4, 12 and 20, and the last neighbour looked at is 24, still within the 32 bytes the
    // child sends.
    std::size_t offset = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(os.write4(handle, address(offset), c.word));
        const auto child = childBytes();
        EXPECT_EQ((Word{child[offset], child[offset + 1], child[offset + 2], child[offset + 3]}),
                  c.stored);
        // The neighbours are untouched.
        EXPECT_EQ(child[offset - 1], ChildMark);
        EXPECT_EQ(child[offset + 4], ChildMark);
        Word back{};
        ASSERT_TRUE(os.read4(handle, address(offset), back));
        EXPECT_EQ(back, c.stored);
        EXPECT_EQ(FromWord(back), FromWord(c.word));
        offset += 8;
    }
    // Our own copy of the page was never the one written.
    EXPECT_EQ(std::count(m_page, m_page + PageSize, ParentMark), static_cast<long>(PageSize));
    os.closeProcess(handle);
}

// A failed read must leave the caller's word as it was, and a failed write must change nothing in
// the child.
TEST_F(LinuxGameOsMemory, FailedAccessMovesNothing) {
    const ProcessHandle handle = os.openProcess(static_cast<ProcessId>(m_child));
    ASSERT_NE(handle, 0u) << os.unavailableReason();
    struct Case {
        const char* what;
        ProcessHandle handle;
        GameAddress address;
    };
    // The first case starts two bytes before the inaccessible page, so half of the word could be
    // moved; that must count as a failure and not as a short success.
    const Case cases[] = {
        {"two of the four bytes in an inaccessible page", handle, address(PageSize - 2)},
        {"an address below any mapping", handle, 0x1000},
        {"no handle", 0, address(0)},
        {"a handle never opened", handle + 1, address(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values that differ from both marks and from zero, so even a partly filled word would be
        // noticed.
        Word bytes{1, 2, 3, 4};
        EXPECT_FALSE(os.read4(c.handle, c.address, bytes));
        EXPECT_EQ(bytes, (Word{1, 2, 3, 4}));
        EXPECT_FALSE(os.write4(c.handle, c.address, Word{9, 9, 9, 9}));
    }
    // Had one of the writes with a bad handle reached address(0), its nines would be among these
    // bytes.
    const auto child = childBytes();
    EXPECT_EQ(std::count(child.begin(), child.end(), ChildMark), 32);
    os.closeProcess(handle);
}

// Two ways for a handle to die: closed while the process lives on, and left open while the process
// ends.
TEST_F(LinuxGameOsMemory, HandleIsDeadAfterCloseOrWhenTheProcessEnds) {
    ProcessHandle handle = os.openProcess(static_cast<ProcessId>(m_child));
    ASSERT_NE(handle, 0u);
    os.closeProcess(handle);
    Word bytes{};
    EXPECT_FALSE(os.read4(handle, address(0), bytes));

    handle = os.openProcess(static_cast<ProcessId>(m_child));
    ASSERT_NE(handle, 0u);
    // Also waits for the child, so the process is gone entirely and not merely a zombie. Closing
    // the handle afterwards must still be possible.
    endChild();
    EXPECT_FALSE(os.read4(handle, address(0), bytes));
    EXPECT_FALSE(os.write4(handle, address(0), bytes));
    os.closeProcess(handle);
}

TEST(LinuxGameOsProcess, OpenOfNoProcessGivesZero) {
    LinuxGameOs os{{}};
    // Stays in use if the system's own limit cannot be read from the file.
    int pidMax = 4194304;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    // None of these can be a process: zero, one above the highest number the system gives out, and
    // a value that turns into -1 as a signed 32-bit number.
    for (const ProcessId pid :
         {ProcessId{0}, static_cast<ProcessId>(pidMax) + 1, ProcessId{UINT32_MAX}}) {
        SCOPED_TRACE(pid);
        EXPECT_EQ(os.openProcess(pid), 0u);
    }
    // A process that does not exist is an ordinary answer, not a reason why the service is
    // unavailable.
    EXPECT_EQ(os.unavailableReason(), "");
}

// A process the system does not let us read: pid 1 seen from a process without privileges.
TEST(LinuxGameOsProcess, RefusedAccessSaysWhy) {
    // The work is done in a child, because a process that has given up root cannot take it back
    // and the tests after this one would run without it.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // The group goes first: once the user is no longer root, the group can no longer be
        // changed. Exit code 2 tells the parent to skip the test.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        std::array<char, 4> buffer{};
        // The remote address is null on purpose. The kernel checks permission before it touches
        // memory, so a refusal gives EPERM, while an allowed access fails with a different error.
        iovec local{buffer.data(), buffer.size()}, remote{nullptr, buffer.size()};
        const bool refused = ::process_vm_readv(1, &local, 1, &remote, 1, 0) < 0 && errno == EPERM;
        LinuxGameOs os{{}};
        const bool opened = os.openProcess(1) != 0;
        // One digit for whether the system refuses, one for whether openProcess succeeded, then
        // the reason as text. The expected answer starts with "10".
        const std::string answer =
            std::string(refused ? "1" : "0") + (opened ? "1" : "0") + os.unavailableReason();
        if (::write(pipeFds[1], answer.data(), answer.size()) < 0)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string answer;
    char buffer[512];
    // Reads until the child's end is closed, which needs the parent's own copy of the write end
    // closed first. Only then is the child waited for, so it cannot hang on a full pipe.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Only the failure to drop privileges skips the test; another nonzero code is a real failure.
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot give up privileges here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_GE(answer.size(), 2u);
    // Where the system itself grants access to pid 1 there is no refusal to check.
    if (answer[0] != '1')
        GTEST_SKIP() << "the system lets this process read pid 1";
    EXPECT_EQ(answer[1], '0');
    EXPECT_NE(answer.find("Cannot reach the game's memory"), std::string::npos) << answer;
}

// --- files ------------------------------------------------------------------------------------

class LinuxGameOsFiles : public ::testing::Test {
  protected:
    fs::path at(const char* name) const { return m_folder.path() / name; }
    TempFolder m_folder;
    LinuxGameOs os{{}};
};

TEST_F(LinuxGameOsFiles, LengthAndContent) {
    // The length is given explicitly, because the text has a zero byte inside: a, zero, b, CR, LF
    // and 0xFF make 6.
    const std::string binary("a\0b\r\n\xff", 6);
    writeFile(at("binary"), binary);
    writeFile(at("empty"), "");
    fs::create_directory(at("folder"));
    struct Case {
        const char* name;
        std::int64_t length;
        bool readable;
    };
    // A missing file and a folder both have length -1, which keeps them apart from an empty file
    // with length 0.
    const Case cases[] = {
        {"binary", 6, true}, {"empty", 0, true}, {"missing", -1, false}, {"folder", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(os.fileLength(at(c.name)), c.length);
        // Text put in beforehand shows that a failed read does not clear or change the caller's
        // string.
        std::string content = "unchanged";
        EXPECT_EQ(os.readFile(at(c.name), content), c.readable);
        if (c.readable)
            EXPECT_EQ(content, contentOf(at(c.name)));
        else
            EXPECT_EQ(content, "unchanged");
    }
    std::string content;
    ASSERT_TRUE(os.readFile(at("binary"), content));
    EXPECT_EQ(content, binary);
}

// The copy makes a new file and never writes into an existing one: a game that has that one
// mapped keeps it whole, and a user's file under the name is never overwritten.
TEST_F(LinuxGameOsFiles, CopyMakesANewFileOnly) {
    writeFile(at("hook"), "new!");
    writeFile(at("d3d8.dll"), "old!");
    std::string error;
    EXPECT_FALSE(os.copyFile(at("hook"), at("d3d8.dll"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(contentOf(at("d3d8.dll")), "old!");

    error.clear();
    ASSERT_TRUE(os.copyFile(at("hook"), at("copy"), error)) << error;
    EXPECT_EQ(contentOf(at("copy")), "new!");
    EXPECT_EQ(contentOf(at("hook")), "new!");
    // The three are "hook", "d3d8.dll" and "copy"; a temporary file left by either copy would make
    // it more.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator()), 3)
        << "nothing else is left in the folder";

    EXPECT_FALSE(os.copyFile(at("missing"), at("other"), error));
    EXPECT_FALSE(fs::exists(at("other")));
    ::mkfifo(at("fifo").c_str(), 0600);
    // Opening a FIFO for reading blocks until somebody writes, so a copy that simply opened it
    // would hang the test here.
    EXPECT_FALSE(os.copyFile(at("fifo"), at("other"), error)) << "only regular files, no wait";
    EXPECT_FALSE(fs::exists(at("other")));
}

// The identity follows the file, not its name or its bytes.
TEST_F(LinuxGameOsFiles, IdentityFollowsTheFileAcrossAMoveAndNotItsBytes) {
    writeFile(at("a"), "same bytes");
    writeFile(at("b"), "same bytes");
    const auto a = os.fileIdentity(at("a"));
    ASSERT_TRUE(a);
    // Equal bytes do not make equal identities; otherwise a user's copy could be taken for the
    // file that was placed.
    EXPECT_NE(a, os.fileIdentity(at("b")));
    std::string error;
    ASSERT_TRUE(os.moveFile(at("a"), at("moved"), error)) << error;
    EXPECT_EQ(os.fileIdentity(at("moved")), a);
    // The identity went along with the move, so the old name has none.
    EXPECT_FALSE(os.fileIdentity(at("a")));
    fs::create_directory(at("folder"));
    fs::create_symlink(at("moved"), at("link"));
    EXPECT_FALSE(os.fileIdentity(at("folder")));
    EXPECT_FALSE(os.fileIdentity(at("link"))) << "a link is not the file it points to";
}

// The identity taken when the file was placed decides about deletion. Name and content alone are
// not enough, and each refusal leaves what is there.
TEST_F(LinuxGameOsFiles, DeleteIfRemovesOnlyTheFileOfThatIdentity) {
    writeFile(at("d3d8.dll"), "hook");
    const auto ours = os.fileIdentity(at("d3d8.dll"));
    ASSERT_TRUE(ours);
    // Another file under the name, with the very same bytes: not ours.
    fs::rename(at("d3d8.dll"), at("aside"));
    writeFile(at("d3d8.dll"), "hook");
    // `ours` now belongs to the file called "aside", so the newcomer under the old name stays.
    EXPECT_EQ(os.deleteFileIf(at("d3d8.dll"), *ours), DeleteOutcome::Different);
    EXPECT_EQ(contentOf(at("d3d8.dll")), "hook");
    // The file itself rewritten in place: not the file we placed any more.
    const auto user = os.fileIdentity(at("d3d8.dll"));
    writeFile(at("d3d8.dll"), "hook, patched");
    // The name is the same, but the content grew from 4 to 13 bytes after the identity was taken,
    // and that already makes it a different file.
    EXPECT_EQ(os.deleteFileIf(at("d3d8.dll"), *user), DeleteOutcome::Different);
    EXPECT_TRUE(fs::exists(at("d3d8.dll")));

    // Renamed but not rewritten, the first file still matches its identity and may be deleted
    // under its new name.
    EXPECT_EQ(os.deleteFileIf(at("aside"), *ours), DeleteOutcome::Deleted);
    EXPECT_FALSE(fs::exists(at("aside")));
    EXPECT_EQ(os.deleteFileIf(at("aside"), *ours), DeleteOutcome::Absent);
    fs::create_directory(at("folder"));
    // A folder counts as something else under the name, not as an absent file.
    EXPECT_EQ(os.deleteFileIf(at("folder"), *ours), DeleteOutcome::Different);
    EXPECT_TRUE(fs::is_directory(at("folder")));
}

TEST_F(LinuxGameOsFiles, WriteFileReplacesWholeAndLeavesNoTemporary) {
    std::string error;
    ASSERT_TRUE(os.writeFile(at("record"), "first", error)) << error;
    ASSERT_TRUE(os.writeFile(at("record"), "second, longer", error)) << error;
    EXPECT_EQ(contentOf(at("record")), "second, longer");
    // One entry means that the second write replaced the first and that neither left a helper
    // file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), fs::directory_iterator()), 1);
    // A missing folder is not created; the write fails and gives a reason.
    EXPECT_FALSE(os.writeFile(at("no-such-folder/record"), "x", error));
    EXPECT_FALSE(error.empty());
}

// The target must be free. When it is not, the move fails with a reason, and both files keep their
// place and their content.
TEST_F(LinuxGameOsFiles, MoveNeverReplaces) {
    writeFile(at("d3d8.dll"), "game's own");
    std::string error;
    ASSERT_TRUE(os.moveFile(at("d3d8.dll"), at("kept"), error)) << error;
    EXPECT_FALSE(fs::exists(at("d3d8.dll")));
    EXPECT_EQ(contentOf(at("kept")), "game's own");

    writeFile(at("other"), "other");
    EXPECT_FALSE(os.moveFile(at("other"), at("kept"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(contentOf(at("other")), "other");
    EXPECT_EQ(contentOf(at("kept")), "game's own");

    error.clear();
    EXPECT_FALSE(os.moveFile(at("missing"), at("elsewhere"), error));
    EXPECT_FALSE(error.empty());
}

// The second call returns false because nothing is there any more, and a folder is refused even
// when it is empty.
TEST_F(LinuxGameOsFiles, DeleteOwnFileRemovesFilesOnly) {
    writeFile(at("record"), "ours");
    fs::create_directory(at("folder"));
    EXPECT_TRUE(os.deleteOwnFile(at("record")));
    EXPECT_FALSE(fs::exists(at("record")));
    EXPECT_FALSE(os.deleteOwnFile(at("record")));
    EXPECT_FALSE(os.deleteOwnFile(at("folder")));
    EXPECT_TRUE(fs::is_directory(at("folder")));
}

// --- starting the game --------------------------------------------------------------------------

// A stand-in for Wine on the PATH that writes down how it was started, and a decoy of the
// same name in the game folder that must never run.
class LinuxGameOsStart : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.path().empty());
        fs::create_directories(m_bin);
        fs::create_directories(m_game);
        writeFile(m_game / "gta-vc.exe", "MZ");
        // Writes the current folder, the DLL overrides and then each argument on its own line. The
        // record is written under another name and moved when complete, so a test that waits for
        // the file to appear never reads half of it. "command -p" finds mv whatever PATH the test
        // has set.
        writeScript(m_bin / "wine", "{ pwd; printf '%s\\n' \"$WINEDLLOVERRIDES\"; "
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
                                        (m_folder.path() / "record.tmp").string() +
                                        "\"\ncommand -p mv \"" +
                                        (m_folder.path() / "record.tmp").string() + "\" \"" +
                                        m_record.string() + "\"\n");
        writeScript(m_game / "wine", "touch \"" + m_decoyRan.string() + "\"\n");
    }

    // The execute permission matters: a script without it could not be started as a program.
    static void writeScript(const fs::path& path, const std::string& body) {
        writeFile(path, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms::owner_all);
    }

    // Gives one entry per recorded line, in the order the script writes them: folder, overrides,
    // arguments.
    std::vector<std::string> recordedLines() {
        std::vector<std::string> lines;
        std::ifstream in(m_record);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Must stay ahead of the paths below, whose initial values are built from it.
    TempFolder m_folder;
    fs::path m_bin = m_folder.path() / "bin";
    // Blanks, a semicolon and "$(x)" in the folder name would break or run something if a shell
    // ever saw the path.
    fs::path m_game = m_folder.path() / "Vice City; $(x)";
    fs::path m_record = m_folder.path() / "record";
    fs::path m_decoyRan = m_folder.path() / "decoy ran";
    LinuxGameOs os{{}};
};

TEST_F(LinuxGameOsStart, StartsWineWithTheGameByFullPathInItsFolder) {
    const char* oldPath = std::getenv("PATH");
    // The empty entry would mean the current folder; the game folder's decoy must not run.
    ScopedEnv path("PATH", ":" + m_bin.string() + ":" + (oldPath ? oldPath : ""));
    // A value the user has set must survive: the entry for d3d8 is added after it with a
    // semicolon.
    ScopedEnv overrides("WINEDLLOVERRIDES", "mscoree=d");
    // A relative folder is given on purpose. The program is started inside that folder, where the
    // relative path would no longer lead to it, so the full path is expected.
    const std::string relativeFolder = fs::relative(m_game).string();

    std::string error;
    // The arguments are split at blanks and tabs and at nothing else. Two blanks make no empty
    // argument, quotes stay part of the text, and "$(touch pwned)" arrives as the two words
    // "$(touch" and "pwned)".
    ASSERT_TRUE(os.startProgram(relativeFolder, "gta-vc.exe",
                                "-skipmenu  -nopeds\t$(touch pwned) 'a b' ;x", error))
        << error;
    // The start does not wait for the program, so its record has to be waited for.
    ASSERT_TRUE(pollUntil([&] { return fs::exists(m_record); }));
    const std::vector<std::string> expected = {
        fs::canonical(m_game).string(),
        "mscoree=d;d3d8=n,b",
        (fs::canonical(m_game) / "gta-vc.exe").string(),
        "-skipmenu",
        "-nopeds",
        "$(touch",
        "pwned)",
        "'a",
        "b'",
        ";x",
    };
    EXPECT_EQ(recordedLines(), expected);
    EXPECT_FALSE(fs::exists(m_decoyRan));
    // This file would exist if a shell had carried out the command in the arguments.
    EXPECT_FALSE(fs::exists(m_game / "pwned"));

    // The ended child is reaped by a later call, and no other child is left.
    ASSERT_TRUE(pollUntil([&] { return os.reapStartedPrograms() == 0; }));
    // waitpid fails with ECHILD only if this process has no child at all, so a helper process left
    // over from the start would be noticed as well.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// The started program is watched: one that ends is seen to have ended, one that runs is ended
// by the program on request, and only that one.
TEST_F(LinuxGameOsStart, TheStartedProgramIsWatchedAndEndedOnRequest) {
    const char* oldPath = std::getenv("PATH");
    ScopedEnv path("PATH", m_bin.string() + ":" + (oldPath ? oldPath : ""));
    EXPECT_FALSE(os.startedProgramRunning()) << "nothing started yet";

    // Replaces the recording script with one that ends at once.
    writeScript(m_bin / "wine", "exit 0\n");
    std::string error;
    ASSERT_TRUE(os.startProgram(m_game.string(), "gta-vc.exe", "", error)) << error;
    EXPECT_TRUE(pollUntil([&] { return !os.startedProgramRunning(); }))
        << "a game that ended is not taken for running";

    // A bystander of ours that must survive the end of the game.
    writeScript(m_bin / "wine", "exec sleep 60\n");
    // The "exec" in the script lets sleep take over the shell's process, so that ending the
    // started process ends the sleep too.
    ASSERT_TRUE(os.startProgram(m_game.string(), "gta-vc.exe", "", error)) << error;
    // Another child of the same parent, which would be hit if the end were sent to more than the
    // started process.
    const pid_t bystander = ::fork();
    if (bystander == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(bystander, 0);
    ASSERT_TRUE(os.startedProgramRunning());
    os.endStartedProgram();
    // Asked once and without polling: when endStartedProgram returns, the program must already
    // have ended, and the next line shows that it has been reaped too.
    EXPECT_FALSE(os.startedProgramRunning());
    EXPECT_EQ(os.reapStartedPrograms(), 0u);
    // Signal 0 sends nothing and only asks whether the process can be reached.
    EXPECT_EQ(::kill(bystander, 0), 0) << "another process is left alone";
    ::kill(bystander, SIGKILL);
    ::waitpid(bystander, nullptr, 0);
    os.endStartedProgram(); // nothing to end: no effect
}

TEST_F(LinuxGameOsStart, RefusesWhatCannotStartTheGame) {
    struct Case {
        const char* what;
        std::string path;
        std::string folder;
        std::string program;
        const char* errorPart;
    };
    const std::string game = m_game.string();
    // Each case breaks one thing and keeps the others valid. "../bin/wine" does lead from the game
    // folder to an existing script, so it is refused for being a path and not for being missing.
    // In the last case the only wine left is the decoy in the game folder, which must not be used
    // instead.
    const Case cases[] = {
        {"no game file", m_bin.string(), (m_folder.path() / "empty").string(), "gta-vc.exe",
         "does not exist"},
        {"no folder", m_bin.string(), "", "gta-vc.exe", "folder"},
        {"a path for a program", m_bin.string(), game, "../bin/wine", "not the name"},
        {"no Wine on the PATH", (m_folder.path() / "empty").string(), game, "gta-vc.exe", "Wine"},
    };
    fs::create_directories(m_folder.path() / "empty");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv path("PATH", c.path);
        std::string error;
        EXPECT_FALSE(os.startProgram(c.folder, c.program, "", error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // A refused start leaves no child process behind.
        EXPECT_EQ(os.reapStartedPrograms(), 0u);
    }
    EXPECT_FALSE(fs::exists(m_record));
    EXPECT_FALSE(fs::exists(m_decoyRan));
}

// --- windows on the X display -------------------------------------------------------------------

TEST(LinuxGameOsNoDisplay, FindsNothingAndSaysWhy) {
    // No value means that the variable is removed, not set to an empty text.
    ScopedEnv display("DISPLAY", std::nullopt);
    LinuxGameOs os{{}};
    EXPECT_EQ(os.findWindow(GameWindowTitle), 0u);
    EXPECT_NE(os.unavailableReason().find("No X display"), std::string::npos)
        << os.unavailableReason();
    EXPECT_EQ(os.windowProcessId(1), 0u);
    os.sendClose(1); // nothing to send it to, and no failure
    // Asked again after the other calls, to show that the missing display still gives a plain "not
    // found".
    EXPECT_EQ(os.findWindow(GameWindowTitle), 0u);
}

TEST(LinuxGameOsKeys, AsksTheWindowsForTheKeyState) {
    std::vector<int> asked;
    LinuxGameOs os{[&](int key) {
        asked.push_back(key);
        return key == Key::Z;
    }};
    EXPECT_TRUE(os.keyHeld(Key::Z));
    EXPECT_FALSE(os.keyHeld(Key::X));
    // Both questions reached the function, once each and in order, so no answer was remembered or
    // guessed.
    EXPECT_EQ(asked, (std::vector<int>{Key::Z, Key::X}));
    LinuxGameOs without{{}};
    // Without a function to ask, a key counts as not held.
    EXPECT_FALSE(without.keyHeld(Key::Control));
}

// Where a search can find the windows: in the list that a window manager keeps on the root, or
// among the root's children when there is no such list.
enum class ListedBy { WindowManager, RootChildren };
// Which property carries the title: the UTF-8 one, or the older one in Latin-1.
enum class TitleIn { NetWmName, WmNameLatin1 };

struct WindowCase {
    const char* what;
    ListedBy listedBy;
    TitleIn titleIn;
    std::string title; // UTF-8
};

// Plays the part of the game's window, and with ListedBy::WindowManager that of the window
// manager keeping the list of windows on the root.
class LinuxGameOsX11 : public ::testing::TestWithParam<WindowCase> {
  protected:
    // Skips the test where no display can be used. A skip here also keeps the body of the test
    // from running.
    void SetUp() override {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0')
            GTEST_SKIP() << "no DISPLAY (run under Xvfb to test windows)";
        m_display = XOpenDisplay(nullptr);
        if (m_display == nullptr)
            GTEST_SKIP() << "DISPLAY cannot be opened";
        m_root = DefaultRootWindow(m_display);
        m_clientList = XInternAtom(m_display, "_NET_CLIENT_LIST", False);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Only the type is of interest: None means that the root has no such property and so no
        // window manager keeps a list there.
        XGetWindowProperty(m_display, m_root, m_clientList, 0, 1, False, AnyPropertyType, &type,
                           &format, &items, &after, &data);
        if (data != nullptr)
            XFree(data);
        // The tests publish a list of their own in the same property, which would disturb a
        // running manager, and the cases without a list need it to be absent.
        if (type != None)
            GTEST_SKIP() << "a window manager runs on this display; use a bare Xvfb";
    }

    // Runs after a skip too, when the display may never have been opened.
    void TearDown() override {
        if (m_display == nullptr)
            return;
        // The property belongs to the root and outlives this connection. Left behind, it would
        // make the next SetUp see a window manager and skip.
        if (m_listPublished)
            XDeleteProperty(m_display, m_root, m_clientList);
        for (Window w : m_windows)
            XDestroyWindow(m_display, w);
        XCloseDisplay(m_display);
    }

    // Makes a window without showing it, and puts it on the list in the cases that have one.
    Window createWindow() {
        const Window w = XCreateSimpleWindow(m_display, m_root, 0, 0, 64, 48, 0, 0, 0);
        m_windows.push_back(w);
        if (GetParam().listedBy == ListedBy::WindowManager)
            publishList();
        // Waits until the server has handled the requests, so that another connection to the
        // display sees the window from here on.
        XSync(m_display, False);
        return w;
    }

    void destroyWindow(Window w) {
        XDestroyWindow(m_display, w);
        // Taken out before the list is published again, so the list names no dead window, and
        // TearDown does not destroy it a second time, which would be an X error.
        std::erase(m_windows, w);
        if (GetParam().listedBy == ListedBy::WindowManager)
            publishList();
        XSync(m_display, False);
    }

    void publishList() {
        m_listPublished = true;
        // Xlib takes items of format 32 as an array of long, even where a long has 64 bits, so the
        // numbers are copied into that type first.
        std::vector<unsigned long> ids(m_windows.begin(), m_windows.end());
        XChangeProperty(m_display, m_root, m_clientList, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(ids.data()), static_cast<int>(ids.size()));
    }

    // Stores the title in the property that the current case is about and leaves the other one
    // unset, so a match can come only from that property.
    void setTitle(Window w, const std::string& utf8) {
        if (GetParam().titleIn == TitleIn::NetWmName) {
            XChangeProperty(m_display, w, XInternAtom(m_display, "_NET_WM_NAME", False),
                            XInternAtom(m_display, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(utf8.data()),
                            static_cast<int>(utf8.size()));
        } else {
            const std::string latin1 = toLatin1(utf8);
            XChangeProperty(m_display, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(latin1.data()),
                            static_cast<int>(latin1.size()));
        }
        XSync(m_display, False);
    }

    // The number is passed as a long for the same reason as the window list.
    void setPid(Window w, unsigned long pid) {
        XChangeProperty(m_display, w, XInternAtom(m_display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
        XSync(m_display, False);
    }

    // Two-byte UTF-8 sequences back to the Latin-1 byte they stand for.
    static std::string toLatin1(const std::string& utf8) {
        std::string out;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto byte = static_cast<unsigned char>(utf8[i]);
            // For the bytes C3 A9 the lower two bits of C3 give C0 and the lower six of A9 give
            // 29, together E9. This holds only for characters up to U+00FF, which is all that
            // Latin-1 has.
            if (byte >= 0xC0 && i + 1 < utf8.size())
                out += static_cast<char>(((byte & 0x03) << 6) |
                                         (static_cast<unsigned char>(utf8[++i]) & 0x3F));
            else
                out += utf8[i];
        }
        return out;
    }

    Display* m_display = nullptr;
    Window m_root = 0;
    Atom m_clientList = None;
    // Remembers that the list on the root is ours, so that TearDown removes only what the test put
    // there.
    bool m_listPublished = false;
    std::vector<Window> m_windows;
};

TEST_P(LinuxGameOsX11, FindsTheWindowByItsExactTitleAndFollowsChanges) {
    const std::string& title = GetParam().title;
    LinuxGameOs os{{}};
    const Window other = createWindow();
    setTitle(other, "Terminal");
    const Window game = createWindow();
    setTitle(game, "Loading");
    // Neither window has the title yet. This first look also lets the service take notice of the
    // windows before they change.
    EXPECT_EQ(os.findWindow(title), 0u);

    // The title set after the first look is seen: the cache listens to the window.
    setTitle(game, title);
    EXPECT_EQ(os.findWindow(title), game);
    EXPECT_EQ(os.unavailableReason(), "");
    // One character less and one blank more: a search that compared only the start, or trimmed the
    // text, would find the window here.
    for (const std::string& near : {title.substr(0, title.size() - 1), title + " "}) {
        SCOPED_TRACE("'" + near + "'");
        EXPECT_EQ(os.findWindow(near), 0u);
    }

    // A window made after the first look is seen too.
    const Window second = createWindow();
    setTitle(second, "Second");
    EXPECT_EQ(os.findWindow("Second"), second);

    destroyWindow(game);
    // A window that was found before must not be reported from memory after it is gone, and the
    // search for the remaining ones must go on working.
    EXPECT_EQ(os.findWindow(title), 0u);
    EXPECT_EQ(os.findWindow("Terminal"), other);
}

// The number comes from a property that the window itself carries. It is handed on as it stands,
// and a window without the property gives 0.
TEST_P(LinuxGameOsX11, ProcessIdFromTheWindow) {
    LinuxGameOs os{{}};
    const Window withPid = createWindow();
    setTitle(withPid, GetParam().title);
    setPid(withPid, 424242);
    const Window withoutPid = createWindow();
    ASSERT_EQ(os.findWindow(GetParam().title), withPid);
    EXPECT_EQ(os.windowProcessId(withPid), 424242u);
    EXPECT_EQ(os.windowProcessId(withoutPid), 0u);
    destroyWindow(withPid);
    EXPECT_EQ(os.windowProcessId(withPid), 0u); // a window gone is no failure
}

// The service asks the window to close with a message and does not destroy it. The test owns the
// window, so the message arrives on its own connection.
TEST_P(LinuxGameOsX11, CloseSendsTheDeleteMessageToTheWindow) {
    LinuxGameOs os{{}};
    const Window game = createWindow();
    setTitle(game, GetParam().title);
    ASSERT_EQ(os.findWindow(GetParam().title), game);
    os.sendClose(game);
    // Brings the events that the server has sent into the local queue, which is where the check
    // below looks.
    XSync(m_display, False);
    XEvent event{};
    ASSERT_TRUE(XCheckTypedWindowEvent(m_display, game, ClientMessage, &event));
    EXPECT_EQ(event.xclient.message_type, XInternAtom(m_display, "WM_PROTOCOLS", False));
    EXPECT_EQ(event.xclient.format, 32);
    EXPECT_EQ(static_cast<Atom>(event.xclient.data.l[0]),
              XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    // Exactly one message was sent; the call above took it out of the queue.
    EXPECT_FALSE(XCheckTypedWindowEvent(m_display, game, ClientMessage, &event));
}

// Covers each pairing of the two ways to list windows with the two title properties. The last
// title has an accented letter, stored as the single byte E9, so it matches only if the search
// converts Latin-1 to UTF-8. The names become part of the test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, LinuxGameOsX11,
    ::testing::Values(WindowCase{"ManagerListNetWmName", ListedBy::WindowManager,
                                 TitleIn::NetWmName, GameWindowTitle},
                      WindowCase{"RootChildrenNetWmName", ListedBy::RootChildren,
                                 TitleIn::NetWmName, GameWindowTitle},
                      WindowCase{"ManagerListWmName", ListedBy::WindowManager,
                                 TitleIn::WmNameLatin1, GameWindowTitle},
                      WindowCase{"RootChildrenWmNameLatin1", ListedBy::RootChildren,
                                 TitleIn::WmNameLatin1, "Caf\xc3\xa9 Vice"}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.what; });

} // namespace
} // namespace brindle

#endif // __linux__
