// Hostile and unusual inputs on a real file system: what is not a regular file, what is too
// large, memory that runs out, and file names that are not ASCII or not UTF-8.

#include "core/app/dump.h"
#include "core/edit/catalogue.h"
#include "core/ini/configtree.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"
#include "core/text/pathtext.h"
#include "core/text/textfile.h"
#include "ownallocator.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace brindle {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t MiB = 1024 * 1024;

// A fresh folder per test, removed with everything in it.
class InputsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brindle-inputs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string Write(const std::string& name, std::string_view bytes) {
        const std::string path = dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good()) << path;
        return path;
    }
    // A file of `size` bytes that takes no room on disk, as `truncate -s` makes one.
    std::string Sparse(const std::string& name, std::uint64_t size) {
        const std::string path = Write(name, "");
        EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << std::strerror(errno);
        return path;
    }
    std::string Fifo(const std::string& name) {
        const std::string path = dir + "/" + name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
        return path;
    }
    std::string Socket(const std::string& name) {
        const std::string path = dir + "/" + name;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        EXPECT_LT(path.size(), sizeof address.sun_path);
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
            << std::strerror(errno);
        m_sockets.push_back(fd);
        return path;
    }
    ~InputsTest() override {
        for (int fd : m_sockets)
            ::close(fd);
    }

    std::string dir;

  private:
    std::vector<int> m_sockets;
};

// Every way a path can fail to be a readable INI, with the reason the user is given. None of
// them may block (a FIFO without a writer) or grow memory (an endless device).
struct Unreadable {
    const char* what;
    std::function<std::string()> make;
    std::string reason;
};

class UnreadableTest : public InputsTest {
  protected:
    std::vector<Unreadable> Cases() {
        return {
            {"missing file", [this] { return dir + "/gone.ini"; }, std::strerror(ENOENT)},
            {"folder", [this] { return dir; }, "not a regular file"},
            {"FIFO without a writer", [this] { return Fifo("pipe.ini"); }, "not a regular file"},
            {"socket", [this] { return Socket("socket.ini"); }, "not a regular file"},
            {"endless device", [] { return std::string("/dev/zero"); }, "not a regular file"},
            {"empty device", [] { return std::string("/dev/null"); }, "not a regular file"},
            {"65 MiB file", [this] { return Sparse("huge.ini", 65 * MiB); },
             "too large for a server INI"},
            {"one byte over 64 MiB", [this] { return Sparse("over.ini", MaxTextFileSize + 1); },
             "too large for a server INI"},
        };
    }
};

TEST_F(UnreadableTest, ReadWholeFileRefusesWithTheReason) {
    for (const Unreadable& c : Cases()) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        std::string content = "left over", error;
        EXPECT_FALSE(ReadWholeFile(path, content, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_TRUE(content.empty());
    }
}

TEST_F(UnreadableTest, ParseINIChangesNothing) {
    ServerModel model;
    ConfigTree tree;
    AddFixedNodes(tree);
    RecordingHost host;
    const std::string good =
        Write("good.ini", "maxplayers = 12\r\nclass = 0 1 2\r\nvehicle = 130 1 2 3 4\r\n");
    std::string error;
    ASSERT_TRUE(ParseINI(good, model, tree, host, error)) << error;
    const std::string iniText = model.iniText;
    const std::size_t logLines = host.log.size(), nodes = tree.count();

    for (const Unreadable& c : Cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ParseINI(c.make(), model, tree, host, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(model.General.MaxPlayers, "12");
        EXPECT_EQ(model.Classes, std::vector<std::string>{"0 1 2"});
        EXPECT_EQ(model.VehicleCount, 1);
        EXPECT_EQ(model.iniText, iniText);
        EXPECT_EQ(tree.count(), nodes);
        EXPECT_EQ(tree.node(1).text, "good.ini");
        EXPECT_EQ(host.log.size(), logLines);
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(UnreadableTest, CatalogueLeavesItsListAlone) {
    for (const Unreadable& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> list = {"0 - Existing"};
        std::string error;
        EXPECT_FALSE(LoadCatalogue(c.make(), list, &error));
        const std::string reason = c.reason == "too large for a server INI"
                                       ? std::string("too large for a catalogue")
                                       : c.reason;
        EXPECT_EQ(error, reason);
        EXPECT_EQ(list, std::vector<std::string>{"0 - Existing"});
    }
}

TEST_F(UnreadableTest, DumpFailsNamingFileAndReason) {
    for (const Unreadable& c : Cases()) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        const DumpResult result = DumpIni(path, DumpOptions{});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, path + ": " + c.reason);
        EXPECT_TRUE(result.json.empty());
    }
}

// Reading stops one byte past the limit whether the size is known up front or the file only
// tells by reading (a /proc file says it is empty).
TEST_F(InputsTest, ReadWholeFileKeepsToTheLimit) {
    const struct {
        const char* what;
        std::string path;
        std::uint64_t limit;
        bool ok;
        std::string reason;
    } cases[] = {
        {"at the limit", Write("ten.txt", "0123456789"), 10, true, ""},
        {"one over", Write("eleven.txt", "0123456789A"), 10, false, "too large for a test"},
        {"size unknown, over", "/proc/self/maps", 10, false, "too large for a test"},
        {"size unknown, under", "/proc/self/maps", MaxTextFileSize, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string content, error;
        EXPECT_EQ(ReadWholeFile(c.path, content, error, "a test", c.limit), c.ok);
        EXPECT_EQ(error, c.reason);
        if (c.ok)
            EXPECT_FALSE(content.empty());
        else
            EXPECT_TRUE(content.empty());
    }
}

TEST_F(InputsTest, ReadWholeFileGivesEveryByte) {
    std::string bytes = "a = 1\r\n";
    bytes += std::string("\0\xFF\xE9\r\n", 5);
    for (int i = 0; i < 100000; ++i) // larger than any one read
        bytes += static_cast<char>(i * 7);
    std::string content, error;
    ASSERT_TRUE(ReadWholeFile(Write("bytes.ini", bytes), content, error)) << error;
    EXPECT_EQ(content, bytes);
}

// A sanitizer's allocator ends the process when memory runs out, so there the reader never
// sees it run out.
#if !defined(BRINDLE_OWN_ALLOCATOR)
// Reads `path` with the address space capped a little above what the process uses now, so
// the file's buffer cannot be had; exits 0 when that gave the reason and no abort.
[[noreturn]] void ReadUnderMemoryCap(const std::string& path) {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
        std::_Exit(3);
    std::fclose(statm);
    const rlim_t room = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE)) + 16 * MiB;
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(4);
    std::string content, error;
    const bool ok = ReadWholeFile(path, content, error);
    std::fprintf(stderr, "ok=%d error=%s", ok, error.c_str());
    std::_Exit(!ok && error == "out of memory" && content.empty() ? 0 : 1);
}

// Memory that runs out while reading is a reason like any other, not an abort: a child
// process whose address space cannot take the 60 MiB file (under the size cap) reads it.
TEST_F(InputsTest, MemoryRunningOutIsAReasonNotAnAbort) {
    const std::string path = Sparse("big.ini", 60 * MiB);
    EXPECT_EXIT(ReadUnderMemoryCap(path), ::testing::ExitedWithCode(0), "ok=0 error=out of memory");
}
#endif

// ---- Names -------------------------------------------------------------------------------

TEST(FileNameForShow, KeepsUtf8AndMarksEveryOtherByte) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string bytes, shown;
    } cases[] = {
        {"server.ini", "server.ini"},
        {"caf\xC3\xA9.ini", "caf\xC3\xA9.ini"},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"caf\xE9.ini", "caf" + fffd + ".ini"},          // Latin-1
        {"\xE2\x82x", fffd + fffd + "x"},                // cut short
        {"\xC0\xAF", fffd + fffd},                       // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd},            // surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd}, // above U+10FFFF
        {"\xFF\xFE", fffd + fffd},
        {"\x80", fffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FileNameForShow(c.bytes), c.shown);
    }
}

// The dump names the file it read as the file system does; the INI's own text stays 8-bit.
TEST_F(InputsTest, DumpShowsTheDecodedFileName) {
    const struct {
        std::string name, file;
    } cases[] = {
        {"caf\xC3\xA9.ini", "\"file\":\"caf\xC3\xA9.ini\""},
        {"caf\xE9.ini", "\"file\":\"caf\xEF\xBF\xBD.ini\""},
        {"say \"hi\".ini", "\"file\":\"say \\\"hi\\\".ini\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, "gamename = Caf\xE9\r\n");
        const DumpResult result = DumpIni(path, DumpOptions{});
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.json.substr(0, c.file.size() + 1), "{" + c.file);
        EXPECT_NE(result.json.find("\"GameName\":\"Caf\xC3\xA9\""), std::string::npos);
    }
}

} // namespace
} // namespace brindle
