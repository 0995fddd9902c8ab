// End to end, with nothing scripted: the game link's own code starts the stand-in game
// (tests/standin) from a game folder, finds its window by title, attaches, waits for the
// player, sends the box dragged from pixel (100, 100) to (300, 250) and one more camera
// placement, and closes the game. The stand-in logs every signal word it sees with the slots
// at that moment; that log must hold exactly these words, bit for bit.
//
// Then the scenarios: the launcher, "ShowMe Ingame" and the map window's closing through the
// link's own procedures, each in a game folder that holds a d3d8.dll of the user's, with a
// stand-in that holds d3d8.dll open as the game does. After each, the user's bytes are back in
// d3d8.dll, nothing of the program's is left, and the started game has ended.
//
// One source for both systems: built with MinGW it drives the Win32 services (run under
// Wine), built on Linux it drives the Linux services against the stand-in under Wine.
//
//   brindle_wine_e2e --standin <stand-in exe> --work <scratch folder> [--only <scenario>]
//
// Exit code 0 when every step and scenario passed; otherwise 1, with each failing step
// (start, find, attach, read, write, close) or scenario named.

#include "core/gamelink/gamelink.h"
#include "core/gamelink/gamememory.h"
#include "core/gamelink/gameos.h"
#include "core/map/boundseditor.h"

#ifdef _WIN32
#include "core/platform/win32text.h"
#include "gameos/win32/win32gameos.h"
#else
#include "gameos/linux/linuxgameos.h"
#include <unistd.h>
#endif

#include <array>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace brindle {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef _WIN32
constexpr const char* Side = "win32 under Wine";
#else
constexpr const char* Side = "linux, game under Wine";
#endif

// How long each step may take, in seconds. The first start in a fresh Wine prefix brings up
// Wine's own services as well, so finding the window gets the most.
constexpr double FindLimit = 90;
constexpr double AttachLimit = 10;
constexpr double PlayerLimit = 20;
constexpr double SignalTakenLimit = 10;
constexpr double CloseLimit = 20;

// With blanks, as the game's usual folder has them.
constexpr const char* GameFolderName = "Grand Theft Auto Vice City";

struct StepFailure {
    std::string step;
    std::string why;
};

[[noreturn]] void Fail(const std::string& step, const std::string& why) {
    throw StepFailure{step, why};
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08" PRIX32, value);
    return text;
}

std::string Describe(std::uint32_t bits) {
    char text[48];
    std::snprintf(text, sizeof text, "%s (%.9g)", Hex(bits).c_str(),
                  static_cast<double>(std::bit_cast<float>(bits)));
    return text;
}

// The system's own services, with every memory access that failed noted, so a failure is
// told as the read or the write it was rather than as a wrong value later on.
class ObservedOs final : public GameOs {
  public:
    explicit ObservedOs(GameOs& os) : m_os(os) {}

    WindowId findWindow(const std::string& title) override { return m_os.findWindow(title); }
    ProcessId windowProcessId(WindowId window) override { return m_os.windowProcessId(window); }
    ProcessHandle openProcess(ProcessId process) override { return m_os.openProcess(process); }
    void closeProcess(ProcessHandle handle) override { m_os.closeProcess(handle); }
    bool read4(ProcessHandle handle, GameAddress address, Word& bytes) override {
        const bool ok = m_os.read4(handle, address, bytes);
        if (!ok)
            failedReads.push_back(address);
        return ok;
    }
    bool write4(ProcessHandle handle, GameAddress address, const Word& bytes) override {
        const bool ok = m_os.write4(handle, address, bytes);
        ++writes;
        if (!ok)
            failedWrites.push_back(address);
        return ok;
    }
    bool startProgram(const std::string& folder, const std::string& program,
                      const std::string& parameters, std::string& error) override {
        return m_os.startProgram(folder, program, parameters, error);
    }
    bool startedProgramRunning() override { return m_os.startedProgramRunning(); }
    void endStartedProgram() override { m_os.endStartedProgram(); }
    void sendClose(WindowId window) override { m_os.sendClose(window); }
    bool keyHeld(int virtualKey) override { return m_os.keyHeld(virtualKey); }
    std::int64_t fileLength(const std::string& path) override { return m_os.fileLength(path); }
    bool readFile(const std::string& path, std::string& content) override {
        return m_os.readFile(path, content);
    }
    bool copyFile(const std::string& from, const std::string& to, std::string& error) override {
        return m_os.copyFile(from, to, error);
    }
    bool moveFile(const std::string& from, const std::string& to, std::string& error) override {
        return m_os.moveFile(from, to, error);
    }
    std::optional<FileIdentity> fileIdentity(const std::string& path) override {
        return m_os.fileIdentity(path);
    }
    bool writeFile(const std::string& path, const std::string& content,
                   std::string& error) override {
        return m_os.writeFile(path, content, error);
    }
    DeleteOutcome deleteFileIf(const std::string& path, const FileIdentity& identity) override {
        return m_os.deleteFileIf(path, identity);
    }
    bool deleteOwnFile(const std::string& path) override { return m_os.deleteOwnFile(path); }
    std::string unavailableReason() override { return m_os.unavailableReason(); }

    std::vector<GameAddress> failedReads, failedWrites;
    std::size_t writes = 0;

  private:
    GameOs& m_os;
};

// The windows around the link: lines and messages go to the output, time is real.
class ConsoleHost final : public GameLinkHost {
  public:
    void DEBG(const std::string& what) override { std::printf("  [link] %s\n", what.c_str()); }
    MessageAnswer messageBox(const std::string& text, const std::string& title, MessageIcon,
                             MessageButtons buttons) override {
        std::printf("  [message] %s: %s\n", title.c_str(), text.c_str());
        messages.push_back(text);
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    void letEventsRun() override {}
    void waitForEvents(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    double seconds() override {
        return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    }

    std::vector<std::string> messages;
};

// One "signal" line of the stand-in's log.
struct Signal {
    std::uint32_t address = 0;
    std::int32_t value = 0;
    std::vector<std::uint32_t> slots; // the bits of slots 0 to 26
};

struct StandInLog {
    std::vector<std::string> lines;
    std::vector<Signal> signals;

    bool has(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    }
    // The rest of the first line that starts with `head` and a blank.
    bool find(const std::string& head, std::string& rest) const {
        for (const std::string& l : lines)
            if (l.rfind(head + " ", 0) == 0) {
                rest = l.substr(head.size() + 1);
                return true;
            }
        return false;
    }
};

StandInLog ReadStandInLog(const fs::path& path) {
    StandInLog log;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        log.lines.push_back(line);
        std::istringstream words(line);
        std::string head, address, slotsWord;
        long value = 0;
        if (!(words >> head) || head != "signal")
            continue;
        Signal s;
        words >> address >> value >> slotsWord;
        s.address = static_cast<std::uint32_t>(std::strtoul(address.c_str(), nullptr, 16));
        s.value = static_cast<std::int32_t>(value);
        std::string slot;
        while (words >> slot) // HEX/decimal
            s.slots.push_back(static_cast<std::uint32_t>(std::strtoul(slot.c_str(), nullptr, 16)));
        log.signals.push_back(std::move(s));
    }
    return log;
}

// What one signal must carry: its word and the slots written before it.
struct ExpectedSignal {
    const char* what;
    GameAddress address;
    std::int32_t value;
    int firstSlot;
    std::vector<float> slots;
};

struct Comparison {
    bool same = true;
    std::string report; // every word and slot, each marked ok or with what was wanted
};

Comparison CompareSignal(const ExpectedSignal& want, const Signal& got) {
    Comparison c;
    c.same = got.address == want.address && got.value == want.value;
    c.report +=
        "  " + std::string(want.what) + ": word " + Hex(got.address) + " = " +
        std::to_string(got.value) +
        (c.same ? " ok" : "  WANTED " + Hex(want.address) + " = " + std::to_string(want.value)) +
        "\n";
    for (std::size_t i = 0; i < want.slots.size(); ++i) {
        const std::size_t slot = static_cast<std::size_t>(want.firstSlot) + i;
        const std::uint32_t wantBits = std::bit_cast<std::uint32_t>(want.slots[i]);
        const bool present = slot < got.slots.size();
        const bool same = present && got.slots[slot] == wantBits;
        c.same = c.same && same;
        c.report += "    slot " + std::to_string(slot) + " (" +
                    Hex(SlotAddress(static_cast<int>(slot))) +
                    "): " + (present ? Describe(got.slots[slot]) : std::string("missing")) +
                    (same ? " ok" : "  WANTED " + Describe(wantBits)) + "\n";
    }
    // Slots 18 to 24 are never written, and 25 and 26 only by mouse moves over the map.
    for (std::size_t slot = 18; slot <= 26; ++slot)
        if (slot >= got.slots.size() || got.slots[slot] != 0) {
            c.same = false;
            c.report += "    slot " + std::to_string(slot) + ": " +
                        (slot < got.slots.size() ? Describe(got.slots[slot]) : "missing") +
                        "  WANTED 0 (never written here)\n";
        }
    return c;
}

#ifndef _WIN32
// Whether the game's process descends from this one, which is what a Yama ptrace scope of 1
// asks of a process that reads another's memory.
std::string Ancestry(ProcessId game) {
    std::string chain;
    long pid = static_cast<long>(game);
    for (int depth = 0; depth < 8 && pid > 1; ++depth) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        const std::size_t open = text.find('(');
        if (close == std::string::npos || open == std::string::npos)
            break;
        const std::string name = text.substr(open + 1, close - open - 1);
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        chain += std::to_string(pid) + " (" + name + ") <- ";
        if (parent == static_cast<long>(::getpid()))
            return chain + "this test: " + (depth == 0 ? "a child" : "a descendant") + " of it";
        pid = parent;
    }
    return chain + "not a descendant of this test";
}

std::string YamaScope() {
    std::ifstream in("/proc/sys/kernel/yama/ptrace_scope");
    int scope = -1;
    if (!(in >> scope))
        return "absent (no Yama in this kernel)";
    return std::to_string(scope);
}
#endif

// The launcher's steps (start, find, attach, wait for the player) run one by one here rather
// than through LaunchGame, so that a failure names its step.
class EndToEnd {
  public:
    // `startedEnded`, when given, tells whether every program the system started has ended.
    EndToEnd(GameOs& system, std::function<bool()> startedEnded, fs::path standIn, fs::path work)
        : m_os(system), m_link(m_os, m_host, work.string()), m_editor(m_link),
          m_startedEnded(std::move(startedEnded)), m_standIn(std::move(standIn)),
          m_game(std::move(work) / GameFolderName), m_logPath(m_game / "standin.log") {}

    void run() {
        prepare();
        start();
        find();
        attach();
        read();
        write();
        close();
        compare();
    }

    // After a failure: the game is asked to go, so it does not outlive the test.
    void cleanUp() {
        if (m_link.gameWindow() != 0)
            m_os.sendClose(m_link.gameWindow());
        const StandInLog log = ReadStandInLog(m_logPath);
        std::printf("  stand-in log (%s):\n", m_logPath.string().c_str());
        for (const std::string& line : log.lines)
            std::printf("    | %s\n", line.c_str());
    }

  private:
    void step(const char* name) {
        std::printf("step %s\n", name);
        std::fflush(stdout);
    }

    // Runs the link's attach tick every 100 ms, as the main window's timer does, until
    // `done` or `limit` seconds.
    bool tickUntil(double limit, const std::function<bool()>& done) {
        const auto start = Clock::now();
        while (!done()) {
            if (std::chrono::duration<double>(Clock::now() - start).count() >= limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            m_link.FindGTATick();
        }
        return true;
    }

    std::string standInEnded() {
        const StandInLog log = ReadStandInLog(m_logPath);
        std::string rest;
        if (log.find("memory-error", rest))
            return "the stand-in could not place the game's memory: " + rest;
        if (log.find("window-error", rest))
            return "the stand-in could not make its window: " + rest;
        if (log.find("exit", rest))
            return "the stand-in ended early (" + rest + ")";
        return {};
    }

    void prepare() {
        std::error_code ec;
        fs::remove_all(m_game, ec);
        fs::create_directories(m_game, ec);
        if (ec)
            Fail("start", "cannot make the game folder " + m_game.string() + ": " + ec.message());
        fs::copy_file(m_standIn, m_game / "gta-vc.exe", fs::copy_options::overwrite_existing, ec);
        if (ec)
            Fail("start", "cannot copy the stand-in " + m_standIn.string() + ": " + ec.message());
        m_link.setGamePath(m_game.string());
    }

    void start() {
        step("start");
        std::string error;
        if (!m_os.startProgram(m_game.string(), "gta-vc.exe", DefaultLaunchParameters, error))
            Fail("start", "startProgram refused: " + error);
    }

    void find() {
        step("find");
        m_link.FindGTATick();
        std::string early;
        const bool found = tickUntil(FindLimit, [&] {
            early = standInEnded();
            return m_link.gameWindow() != 0 || !early.empty();
        });
        if (m_link.gameWindow() == 0)
            Fail("find", !early.empty()
                             ? early
                             : "no window titled \"" + GameWindowTitle + "\" within " +
                                   std::to_string(static_cast<int>(FindLimit)) + " s" +
                                   (found ? std::string() : "; " + m_os.unavailableReason()));
        std::printf("  window %s\n", Hex(static_cast<std::uint32_t>(m_link.gameWindow())).c_str());
    }

    void attach() {
        step("attach");
        const ProcessId pid = m_os.windowProcessId(m_link.gameWindow());
        if (pid == 0)
            Fail("attach", "the window names no process");
        if (!tickUntil(AttachLimit, [&] { return m_link.processHandle() != 0; }))
            Fail("attach", "the game's process " + std::to_string(pid) +
                               " could not be opened within " +
                               std::to_string(static_cast<int>(AttachLimit)) +
                               " s: " + m_os.unavailableReason());
        std::printf("  process %u, handle %llu\n", static_cast<unsigned>(pid),
                    static_cast<unsigned long long>(m_link.processHandle()));
#ifndef _WIN32
        std::printf("  Yama ptrace scope: %s\n", YamaScope().c_str());
        std::printf("  game process: %s\n", Ancestry(pid).c_str());
#endif
    }

    void read() {
        step("read");
        // A failed read looks like a zero to the link; the system call itself must succeed.
        Word bytes{};
        if (!m_os.read4(m_link.processHandle(), GameMemory::PlayerPointer, bytes))
            Fail("read",
                 "reading the player pointer at " + Hex(GameMemory::PlayerPointer) + " failed");
        std::int32_t player = 0;
        const bool ready = tickUntil(PlayerLimit, [&] {
            player = m_link.PlayerPointer();
            return player != 0 || m_link.processHandle() == 0;
        });
        if (!m_os.failedReads.empty())
            Fail("read", "a read at " + Hex(m_os.failedReads.front()) + " failed");
        if (!ready || player == 0)
            Fail("read", "the player pointer at " + Hex(GameMemory::PlayerPointer) +
                             " stayed 0 for " + std::to_string(static_cast<int>(PlayerLimit)) +
                             " s");
        // The value must be the stand-in's own, not any non-zero bytes.
        std::string logged;
        ReadStandInLog(m_logPath).find("player", logged);
        const auto value = static_cast<std::uint32_t>(player);
        if (logged != Hex(value))
            Fail("read", "read " + Hex(value) + " at " + Hex(GameMemory::PlayerPointer) +
                             " but the stand-in set " + (logged.empty() ? "nothing" : logged));
        std::printf("  player pointer %s\n", Hex(value).c_str());
    }

    // Waits until the stand-in has taken both signal words (it clears each one it sees), so
    // the next signal is not written over one it has not seen yet.
    void waitSignalsTaken(const char* what) {
        if (!tickUntil(SignalTakenLimit, [&] {
                return m_link.ReadGameLong(GameMemory::BoundsSignalAddress) == 0 &&
                       m_link.ReadGameLong(GameMemory::CameraSignalAddress) == 0;
            }))
            Fail("write", std::string("the stand-in did not take the signal of ") + what +
                              " within " + std::to_string(static_cast<int>(SignalTakenLimit)) +
                              " s");
        if (!m_os.failedReads.empty())
            Fail("read", "a read at " + Hex(m_os.failedReads.front()) + " failed");
    }

    void checkWrites(std::size_t expected, const char* what) {
        if (!m_os.failedWrites.empty())
            Fail("write", std::string(what) + ": the write at " + Hex(m_os.failedWrites.front()) +
                              " failed");
        if (m_os.writes != expected)
            Fail("write", std::string(what) + ": " + std::to_string(m_os.writes) +
                              " words written, " + std::to_string(expected) + " expected");
    }

    void write() {
        step("write");
        // The box as the map window's drag leaves it.
        m_editor.mousePress(MouseButton::Left, 100, 100);
        m_editor.DrawSquare(300, 250);
        if (!m_editor.BoundsValid)
            Fail("write", "the box (100, 100) to (300, 250) was not taken as valid");
        m_link.ShowIngame(m_editor.drawnBox());
        checkWrites(20, "ShowIngame"); // 12 slots, the signal, 6 slots, the signal
        if (m_link.SubZ != 1225.0f)
            Fail("write", "SubZ is " + std::to_string(m_link.SubZ) + ", not 1225");
        waitSignalsTaken("ShowIngame");
        m_link.RedefCamera(100, 200, 150, 100, 230, 0);
        checkWrites(27, "RedefCamera");
        waitSignalsTaken("RedefCamera");
    }

    void close() {
        step("close");
        const WindowId window = m_link.gameWindow();
        m_os.sendClose(window);
        if (!tickUntil(CloseLimit, [&] { return m_link.gameWindow() == 0; }))
            Fail("close", "the window was still there " +
                              std::to_string(static_cast<int>(CloseLimit)) +
                              " s after the close message");
        if (m_link.processHandle() != 0)
            Fail("close", "still attached after the window went");
        const auto start = Clock::now();
        while (!ReadStandInLog(m_logPath).has("exit closed")) {
            if (std::chrono::duration<double>(Clock::now() - start).count() >= CloseLimit)
                Fail("close", "the window went but the stand-in did not end by its close");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (m_startedEnded) {
            const auto since = Clock::now();
            while (!m_startedEnded()) {
                if (std::chrono::duration<double>(Clock::now() - since).count() >= CloseLimit)
                    Fail("close", "the stand-in logged its end but the started program is "
                                  "still running");
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }

    void compare() {
        step("compare");
        const StandInLog log = ReadStandInLog(m_logPath);
        if (!log.has("close"))
            Fail("close", "the stand-in never saw WM_CLOSE");
        std::string args;
        log.find("args", args);
        if (args != DefaultLaunchParameters)
            Fail("start", "the game got the parameters \"" + args + "\", not \"" +
                              DefaultLaunchParameters + "\"");
        std::string cwd;
        log.find("cwd", cwd);
        const std::string folderName = m_game.filename().string();
        if (cwd.size() < folderName.size() ||
            cwd.compare(cwd.size() - folderName.size(), folderName.size(), folderName) != 0)
            Fail("start", "the game ran in \"" + cwd + "\", not in its folder");

        const float west = -1653.5714f, east = -260.71429f, north = 1253.5714f, south = 208.92857f,
                    centreX = -957.14288f, centreY = 731.25f;
        const std::vector<ExpectedSignal> expected = {
            {"ShowIngame box",
             GameMemory::BoundsSignalAddress,
             GameMemory::BoundsSignal,
             0,
             {west, north, west, south, east, south, west, north, east, north, east, south}},
            {"ShowIngame camera",
             GameMemory::CameraSignalAddress,
             GameMemory::CameraSignal,
             GameMemory::FirstCameraSlot,
             {centreX, centreY, 1325, centreX, 761.25f, 0}},
            {"RedefCamera",
             GameMemory::CameraSignalAddress,
             GameMemory::CameraSignal,
             GameMemory::FirstCameraSlot,
             {100, 200, 150, 100, 230, 0}},
        };
        bool same = true;
        for (std::size_t i = 0; i < expected.size() && i < log.signals.size(); ++i) {
            const Comparison c = CompareSignal(expected[i], log.signals[i]);
            std::printf("%s", c.report.c_str());
            same = same && c.same;
        }
        if (log.signals.size() != expected.size())
            Fail("write", "the stand-in saw " + std::to_string(log.signals.size()) +
                              " signal words, " + std::to_string(expected.size()) + " expected");
        if (!same)
            Fail("write", "the stand-in saw other words than were written (WANTED above)");
    }

    ConsoleHost m_host;
    ObservedOs m_os;
    GameLink m_link;
    BoundsEditor m_editor;
    std::function<bool()> m_startedEnded;
    fs::path m_standIn;
    fs::path m_game;
    fs::path m_logPath;
};

// --- the product's own procedures, with a user's d3d8.dll in the game folder -------------

// Every byte value follows the text, so a copy that changed any (a text mode, a cut at a NUL)
// is told from the file.
std::string WithEveryByte(std::string head) {
    for (int value = 0; value < 256; ++value)
        head += static_cast<char>(value);
    return head;
}

const std::string& UserLibrary() {
    static const std::string bytes = WithEveryByte("MZ user's own d3d8 wrapper\n");
    return bytes;
}
const std::string& HookLibrary() {
    static const std::string bytes = WithEveryByte("MZ the hook library of these tests\n");
    return bytes;
}

// Paths are UTF-8 in the product; std::filesystem takes the system's own encoding otherwise.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}
std::string Utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool ReadBytes(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The windows around the link as the program has them: the questions answered as scripted,
// and the main window's 100 ms attach timer running during every wait, as it does in the
// local event loop of the program's waits.
class ScriptedHost final : public GameLinkHost {
  public:
    void DEBG(const std::string& what) override {
        std::printf("  [link] %s\n", what.c_str());
        lines.push_back(what);
    }
    MessageAnswer messageBox(const std::string& text, const std::string& title, MessageIcon,
                             MessageButtons buttons) override {
        MessageAnswer answer = MessageAnswer::Ok;
        if (buttons == MessageButtons::YesNo) {
            if (answers.empty()) {
                unscripted.push_back(text);
                answer = MessageAnswer::No;
            } else {
                answer = answers.front();
                answers.pop_front();
            }
        } else {
            notices.push_back(text);
        }
        std::printf("  [message] %s: %s%s\n", title.c_str(), text.c_str(),
                    buttons == MessageButtons::Ok  ? ""
                    : answer == MessageAnswer::Yes ? " -> Yes"
                                                   : " -> No");
        return answer;
    }
    void letEventsRun() override { tickIfDue(); }
    void waitForEvents(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        tickIfDue();
    }
    double seconds() override {
        return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    }

    void tickIfDue() {
        const auto now = Clock::now();
        if (link == nullptr || now - m_lastTick < std::chrono::milliseconds(100))
            return;
        m_lastTick = now;
        link->FindGTATick();
    }
    // Whether a debug line or a message says `words`, in any case.
    bool said(const std::string& words) const {
        const std::string wanted = Lower(words);
        for (const auto* list : {&lines, &notices})
            for (const std::string& line : *list)
                if (Lower(line).find(wanted) != std::string::npos)
                    return true;
        return false;
    }

    GameLink* link = nullptr;
    std::deque<MessageAnswer> answers;
    std::vector<std::string> lines, notices, unscripted;

  private:
    Clock::time_point m_lastTick{};
};

// One run of the program: the link and the windows around it, over the system's services.
struct Session {
    Session(GameOs& system, const fs::path& program, const fs::path& game,
            const GameLinkLimits& limits)
        : os(system), link(os, host, Utf8Of(program)), editor(link) {
        host.link = &link;
        link.setGamePath(Utf8Of(game));
        link.setLimits(limits);
        // The box as the map window's drag leaves it.
        editor.mousePress(MouseButton::Left, 100, 100);
        editor.DrawSquare(300, 250);
    }
    ScriptedHost host;
    ObservedOs os;
    GameLink link;
    BoundsEditor editor;
};

// Shortened so that a failing wait fails soon; each still far above what the stand-in needs.
GameLinkLimits ScenarioLimits() {
    GameLinkLimits limits;
    limits.windowAppears = 30;
    limits.playerInGame = 20;
    limits.gameCloses = 20;
    limits.deleteAfterGameGone = 3;
    return limits;
}

class Scenarios;

struct ScenarioCase {
    const char* name;
    const char* proves;
    std::string gameFolder;
    bool userHasHook; // the user's d3d8.dll is byte-identical to the hook library
    bool quiet;       // no message box but the questions
    std::function<void(Scenarios&)> run;
};

// How a launched game ends, and what the program does around it.
enum class Ending {
    MapClosedWhileRunning, // the map window closes while the game runs; then the game closes
    MapClosedAfterGame,    // the game is closed outside the program; then the map window closes
    ProgramKilled,         // the program ends without cleaning up; then the game closes
};

// The launcher, the in-game box and the map window through the product's own procedures, in
// a game folder that holds a d3d8.dll of the user's. After each: the user's bytes are in
// d3d8.dll, nothing of the program's is left beside it, and the started game has ended.
class Scenarios {
  public:
    // `startedGone` tells whether the game started last has ended, given its log.
    Scenarios(GameOs& system, std::function<bool(const StandInLog&)> startedGone, fs::path standIn,
              fs::path work)
        : m_system(system), m_startedGone(std::move(startedGone)), m_standIn(std::move(standIn)),
          m_work(std::move(work) / "scenarios") {}

    // Runs those whose name is `only` (all when empty); returns how many failed.
    int run(const std::vector<ScenarioCase>& cases, const std::string& only) {
        int failed = 0;
        for (const ScenarioCase& c : cases) {
            if (!only.empty() && only != c.name)
                continue;
            m_case = &c;
            std::printf("scenario %s: %s\n", c.name, c.proves);
            try {
                prepare();
                c.run(*this);
                checkMessages();
                std::printf("  scenario %s: passed\n", c.name);
            } catch (const StepFailure& failure) {
                ++failed;
                std::printf("FAILED at step %s: %s\n", failure.step.c_str(), failure.why.c_str());
                cleanUp();
            }
            m_sessions.clear();
        }
        return failed;
    }

    // --- the scenarios -------------------------------------------------------------------

    // Ticking "ShowMe Ingame" launches the game and sends the box; unticking with No keeps
    // it; unticking with Yes closes it and leaves the user's file in place.
    void tickAndUntick() {
        Session& s = start(ScenarioLimits());
        s.host.answers = {MessageAnswer::Yes};
        if (!s.link.RenderIngameClicked(true, s.editor.drawnBox()))
            fail("ticking ShowMe Ingame and answering Yes left it unticked");
        waitFor("the box sent", [&] {
            for (const Signal& signal : ReadStandInLog(m_log).signals)
                if (signal.address == GameMemory::BoundsSignalAddress)
                    return true;
            return false;
        });
        expectHookInPlace("while the game runs");
        s.host.answers = {MessageAnswer::No};
        if (!s.link.RenderIngameClicked(false, s.editor.drawnBox()))
            fail("unticking and answering No unticked the box");
        if (s.link.gameWindow() == 0 || ReadStandInLog(m_log).has("close"))
            fail("unticking and answering No closed the game");
        expectHookInPlace("after unticking and answering No");
        s.host.answers = {MessageAnswer::Yes};
        if (s.link.RenderIngameClicked(false, s.editor.drawnBox()))
            fail("unticking and answering Yes left the box ticked");
        expectRestored("right after unticking and answering Yes");
        waitGameGone("after unticking and answering Yes");
        expectRestored("once the game ended");
        expectArguments(DefaultLaunchParameters);
    }

    void launchedThen(Ending ending) {
        GameLinkLimits limits = ScenarioLimits();
        limits.deleteAfterGameGone = 2; // a delete the running game refuses is retried this long
        Session& first = start(limits);
        launch(first, DefaultLaunchParameters);
        if (ending == Ending::MapClosedWhileRunning)
            first.link.CloseMapWindow();
        // Closed as its own close box would: outside the program.
        m_system.sendClose(first.link.gameWindow());
        waitGameGone("after the game was closed");
        if (ending == Ending::MapClosedAfterGame) {
            waitFor("the program to see the game gone", [&] {
                first.host.tickIfDue();
                return first.link.gameWindow() == 0;
            });
            first.link.CloseMapWindow();
            expectRestored("after the map window closed");
        }
        // The next start of the program: what is left is given back, and the debug box says so.
        Session& next = start(limits);
        const bool leftBehind = fs::exists(m_game / "d3d8.dll.brindle-kept");
        next.link.RecoverKeptLibrary();
        if (leftBehind && !next.host.said("d3d8.dll"))
            fail("the next start gave back the kept d3d8.dll without a word in the debug box");
        expectRestored("after the next start");
    }

    // The player never comes: the launch gives up, closes the game and restores the folder.
    void playerNeverComes() {
        GameLinkLimits limits = ScenarioLimits();
        limits.playerInGame = 5;
        Session& s = start(limits);
        if (s.link.LaunchGame(std::string(DefaultLaunchParameters) + " -standin-noplayer"))
            fail("LaunchGame succeeded although the player never came");
        expectLogged("d3d8 held", "the stand-in did not hold d3d8.dll");
        if (ReadStandInLog(m_log).has("player 0x") || !s.host.said("player"))
            fail("the launch did not fail for the player, or the stand-in set one");
        expectRestored("right after the launch gave up");
        waitGameGone("after the launch gave up");
        expectRestored("once the game ended");
    }

    // The game ends before its window: the launch notices at once and says so.
    void gameEndsBeforeWindow() {
        const GameLinkLimits limits = ScenarioLimits();
        Session& s = start(limits);
        const auto began = Clock::now();
        if (s.link.LaunchGame(std::string(DefaultLaunchParameters) + " -standin-exit-early"))
            fail("LaunchGame succeeded although the game ended before its window");
        const double took = std::chrono::duration<double>(Clock::now() - began).count();
        expectLogged("exit early", "the stand-in did not end early");
        // The stand-in ends within a second of its start; half the limit is far beyond that.
        if (took >= limits.windowAppears / 2)
            fail("LaunchGame waited " + std::to_string(static_cast<int>(took)) +
                 " s for the window of a game that had ended");
        if (!s.host.said("ended"))
            fail("no message said that the game ended");
        expectRestored("right after the launch gave up");
        waitGameGone("after the game ended");
    }

    // The window never comes: the launch gives up, ends the game it started and restores the
    // folder.
    void windowNeverComes() {
        GameLinkLimits limits = ScenarioLimits();
        limits.windowAppears = 8;
        Session& s = start(limits);
        if (s.link.LaunchGame(std::string(DefaultLaunchParameters) + " -standin-nowindow"))
            fail("LaunchGame succeeded although the game never showed a window");
        expectLogged("d3d8 held", "the stand-in did not hold d3d8.dll");
        waitGameGone("after the launch gave up on the window");
        if (ReadStandInLog(m_log).has("exit timeout"))
            fail("the stand-in ended by its own time limit, not by the program");
        expectRestored("after the launch gave up on the window");
    }

    // Typed parameters reach the game as typed.
    void parametersAsTyped() {
        const std::string parameters = "-skipmenu -custom \"two words\"";
        Session& s = start(ScenarioLimits());
        launch(s, parameters);
        expectArguments(parameters);
        s.host.answers = {MessageAnswer::Yes};
        if (s.link.RenderIngameClicked(false, s.editor.drawnBox()))
            fail("unticking and answering Yes left the box ticked");
        expectRestored("right after unticking and answering Yes");
        waitGameGone("after unticking and answering Yes");
    }

    // The user put the hook library in by hand: it is theirs, whatever its bytes.
    void hookByHandNoLaunch() {
        Session& s = start(ScenarioLimits());
        s.link.RecoverKeptLibrary();
        s.link.CloseMapWindow();
        expectRestored("after the map window closed");
        Session& next = start(ScenarioLimits());
        next.link.RecoverKeptLibrary();
        next.link.CloseMapWindow();
        expectRestored("after the next start and close");
    }

  private:
    [[noreturn]] void fail(const std::string& why) {
        Fail("scenario " + std::string(m_case->name), why);
    }

    void prepare() {
        const fs::path program = m_work / m_case->name;
        m_game = program / PathOf(m_case->gameFolder);
        m_log = m_game / "standin.log";
        std::error_code ec;
        fs::remove_all(program, ec);
        fs::create_directories(m_game, ec);
        if (ec)
            fail("cannot make the game folder " + Utf8Of(m_game) + ": " + ec.message());
        fs::copy_file(m_standIn, m_game / "gta-vc.exe", ec);
        if (ec)
            fail("cannot copy the stand-in: " + ec.message());
        m_user = m_case->userHasHook ? HookLibrary() : UserLibrary();
        if (!WriteBytes(program / "DXHook.dll", HookLibrary()) ||
            !WriteBytes(m_game / "d3d8.dll", m_user))
            fail("cannot write the libraries into " + Utf8Of(program));
        m_program = program;
    }

    Session& start(const GameLinkLimits& limits) {
        // An earlier session stays as it was: a program that was killed did nothing more.
        m_sessions.push_back(std::make_unique<Session>(m_system, m_program, m_game, limits));
        return *m_sessions.back();
    }

    Session& current() { return *m_sessions.back(); }

    void launch(Session& s, const std::string& parameters) {
        if (!s.link.LaunchGame(parameters) || !s.link.GameReady)
            fail("LaunchGame did not bring the player into the game");
        expectLogged("d3d8 held", "the stand-in did not hold d3d8.dll");
        expectHookInPlace("while the game runs");
    }

    // Bounded, with the program's attach timer running meanwhile.
    void waitFor(const std::string& what, const std::function<bool()>& done,
                 double limit = CloseLimit) {
        const auto start = Clock::now();
        while (!done()) {
            if (std::chrono::duration<double>(Clock::now() - start).count() >= limit)
                fail("waited " + std::to_string(static_cast<int>(limit)) + " s for " + what);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!m_sessions.empty())
                current().host.tickIfDue();
        }
    }

    void waitGameGone(const std::string& when) {
        waitFor("the started game to end " + when,
                [&] { return m_startedGone(ReadStandInLog(m_log)); });
    }

    void expectLogged(const std::string& line, const std::string& otherwise) {
        if (!ReadStandInLog(m_log).has(line))
            fail(otherwise + " (no \"" + line + "\" in its log)");
    }

    void expectArguments(const std::string& parameters) {
        std::string args;
        ReadStandInLog(m_log).find("args", args);
        if (args != parameters)
            fail("the game got the parameters \"" + args + "\", not \"" + parameters + "\"");
    }

    std::string describe(const std::string& bytes) const {
        if (bytes == m_user)
            return "the user's file";
        if (bytes == HookLibrary())
            return "the hook library's bytes";
        return std::to_string(bytes.size()) + " other bytes";
    }

    // While the game runs it loads the hook; the user's file waits aside.
    void expectHookInPlace(const std::string& when) {
        std::string there, kept;
        if (!ReadBytes(m_game / "d3d8.dll", there) || there != HookLibrary())
            fail(when + ": d3d8.dll is not the hook library but " + describe(there));
        if (!m_case->userHasHook &&
            (!ReadBytes(m_game / "d3d8.dll.brindle-kept", kept) || kept != m_user))
            fail(when + ": the user's d3d8.dll is not kept aside in d3d8.dll.brindle-kept");
    }

    void expectRestored(const std::string& when) {
        std::string strays;
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_game, ec)) {
            const std::string name = Utf8Of(entry.path().filename());
            if (name != "gta-vc.exe" && name != "standin.log" && name != "d3d8.dll")
                strays += " '" + name + "'";
        }
        if (ec)
            fail(when + ": cannot list the game folder: " + ec.message());
        if (!strays.empty())
            fail(when + ": the game folder still holds" + strays);
        std::string bytes;
        if (!ReadBytes(m_game / "d3d8.dll", bytes))
            fail(when + ": d3d8.dll is gone: the user's file was lost");
        if (bytes != m_user)
            fail(when + ": d3d8.dll holds " + describe(bytes) + ", not the user's file");
        std::string hook;
        if (!ReadBytes(m_program / "DXHook.dll", hook) || hook != HookLibrary())
            fail(when + ": DXHook.dll beside the program changed");
        for (const fs::directory_entry& entry : fs::directory_iterator(m_program, ec)) {
            const fs::path name = entry.path().filename();
            if (name != "DXHook.dll" && name != m_game.filename())
                fail(when + ": the program's folder holds '" + Utf8Of(name) + "'");
        }
    }

    void checkMessages() {
        for (const auto& session : m_sessions) {
            if (!session->host.unscripted.empty())
                fail("an unexpected question: " + session->host.unscripted.front());
            if (m_case->quiet && !session->host.notices.empty())
                fail("an unexpected message: " + session->host.notices.front());
        }
    }

    // After a failure: the game is asked to go, then ended, so it does not outlive the test
    // or stand in the way of the next.
    void cleanUp() {
        for (const auto& session : m_sessions)
            if (session->link.gameWindow() != 0)
                m_system.sendClose(session->link.gameWindow());
        const auto start = Clock::now();
        while (!m_startedGone(ReadStandInLog(m_log)) &&
               std::chrono::duration<double>(Clock::now() - start).count() < 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_system.endStartedProgram();
        const StandInLog log = ReadStandInLog(m_log);
        std::printf("  stand-in log (%s):\n", Utf8Of(m_log).c_str());
        for (const std::string& line : log.lines)
            std::printf("    | %s\n", line.c_str());
    }

    GameOs& m_system;
    std::function<bool(const StandInLog&)> m_startedGone;
    fs::path m_standIn, m_work, m_program, m_game, m_log;
    const ScenarioCase* m_case = nullptr;
    std::string m_user;
    std::vector<std::unique_ptr<Session>> m_sessions;
};

std::vector<ScenarioCase> AllScenarios() {
    const std::string folder = GameFolderName;
    // Letters of no code page: only the wide calls (Windows) or the bytes kept as they are
    // (Linux) reach such a folder.
    const std::string unicodeFolder = folder + " \xE2\x98\x82 caf\xC3\xA9";
    return {
        {"tick-untick",
         "tick + Yes launches and sends the box; untick + No keeps the game; "
         "untick + Yes closes it",
         folder, false, true, [](Scenarios& s) { s.tickAndUntick(); }},
        {"map-closed-while-running",
         "the map window closes during the game, the game closes, "
         "the next start gives back what is left",
         folder, false, false, [](Scenarios& s) { s.launchedThen(Ending::MapClosedWhileRunning); }},
        {"game-closed-outside", "the game is closed outside the program, then the map window",
         folder, false, true, [](Scenarios& s) { s.launchedThen(Ending::MapClosedAfterGame); }},
        {"killed-during-game",
         "the program ends uncleanly during the game; the next start "
         "gives the user's file back",
         folder, false, true, [](Scenarios& s) { s.launchedThen(Ending::ProgramKilled); }},
        {"player-timeout", "the player wait runs out: the game is closed, the folder restored",
         folder, false, false, [](Scenarios& s) { s.playerNeverComes(); }},
        {"exit-before-window", "a game that ends before its window ends the launch at once", folder,
         false, false, [](Scenarios& s) { s.gameEndsBeforeWindow(); }},
        {"window-never",
         "a window that never comes: the started game is ended, the folder "
         "restored",
         folder, false, false, [](Scenarios& s) { s.windowNeverComes(); }},
        {"parameters",
         "typed parameters reach the game unchanged, in a folder named in letters "
         "of no code page",
         unicodeFolder, false, true, [](Scenarios& s) { s.parametersAsTyped(); }},
        {"hook-by-hand",
         "a user's d3d8.dll equal to the hook library is never deleted without a "
         "launch",
         folder, true, true, [](Scenarios& s) { s.hookByHandNoLaunch(); }},
        {"hook-by-hand-launched",
         "a user's d3d8.dll equal to the hook library survives a "
         "launch and close",
         folder, true, true, [](Scenarios& s) { s.tickAndUntick(); }},
    };
}

// --- the file services on a real file system -------------------------------------------

// The promises the link's file handling rests on, each on fresh files in a folder named in
// letters of no code page. A case returns why it failed, or nothing.
struct FileCase {
    const char* name;
    std::function<std::string(GameOs&, const fs::path&)> run;
};

std::string Bytes(const fs::path& path) {
    std::string bytes;
    return ReadBytes(path, bytes) ? bytes : "<missing>";
}

std::vector<FileCase> FileCases() {
    const auto make = [](const fs::path& path, const std::string& bytes) {
        return WriteBytes(path, bytes) ? std::string() : "cannot write " + Utf8Of(path);
    };
    const std::string one = WithEveryByte("first\n"), two = WithEveryByte("second, longer\n");
    return {
        {"identity tells files apart, not names",
         [=](GameOs& os, const fs::path& dir) -> std::string {
             const fs::path a = dir / "a.dll", b = dir / "b.dll";
             if (auto why = make(a, one) + make(b, one); !why.empty())
                 return why;
             const auto first = os.fileIdentity(Utf8Of(a));
             if (!first || first != os.fileIdentity(Utf8Of(a)))
                 return "a file's identity is missing or changes between two looks";
             if (first->size != static_cast<std::int64_t>(one.size()))
                 return "the identity's size is " + std::to_string(first->size);
             if (os.fileIdentity(Utf8Of(b)) == first)
                 return "two files with the same bytes have one identity";
             if (os.fileIdentity(Utf8Of(dir)) || os.fileIdentity(Utf8Of(dir / "none.dll")))
                 return "a folder or a missing name has an identity";
             std::string error;
             if (!os.moveFile(Utf8Of(a), Utf8Of(dir / "moved.dll"), error) ||
                 os.fileIdentity(Utf8Of(dir / "moved.dll")) != first)
                 return "a file moved under another name is not the same file any more";
             return {};
         }},
        {"copy makes a new file and never replaces one",
         [=](GameOs& os, const fs::path& dir) -> std::string {
             const fs::path from = dir / "from.dll", to = dir / "to.dll";
             if (auto why = make(from, one); !why.empty())
                 return why;
             std::string error;
             if (!os.copyFile(Utf8Of(from), Utf8Of(to), error) || Bytes(to) != one)
                 return "copying to a free name failed: " + error;
             if (auto why = make(to, two); !why.empty())
                 return why;
             if (os.copyFile(Utf8Of(from), Utf8Of(to), error) || Bytes(to) != two)
                 return "copying onto an existing file replaced it";
             return {};
         }},
        {"move never replaces",
         [=](GameOs& os, const fs::path& dir) -> std::string {
             const fs::path from = dir / "from.dll", to = dir / "to.dll";
             if (auto why = make(from, one) + make(to, two); !why.empty())
                 return why;
             std::string error;
             if (os.moveFile(Utf8Of(from), Utf8Of(to), error) || Bytes(to) != two ||
                 Bytes(from) != one)
                 return "moving onto an existing file replaced it or lost the source";
             return {};
         }},
        {"write replaces whole and leaves nothing beside",
         [=](GameOs& os, const fs::path& dir) -> std::string {
             const fs::path path = dir / "marker";
             std::string error;
             if (!os.writeFile(Utf8Of(path), two, error) || Bytes(path) != two)
                 return "writing a new file failed: " + error;
             if (!os.writeFile(Utf8Of(path), one, error) || Bytes(path) != one)
                 return "writing over the file failed or left it partly old: " + error;
             for (const fs::directory_entry& entry : fs::directory_iterator(dir))
                 if (entry.path().filename() != "marker")
                     return "writing left '" + Utf8Of(entry.path().filename()) + "' behind";
             return {};
         }},
        {"delete-if deletes only the file it was given",
         [=](GameOs& os, const fs::path& dir) -> std::string {
             const fs::path ours = dir / "d3d8.dll", other = dir / "other.dll";
             if (auto why = make(ours, one) + make(other, one); !why.empty())
                 return why;
             const auto ourIdentity = os.fileIdentity(Utf8Of(ours));
             const auto otherIdentity = os.fileIdentity(Utf8Of(other));
             if (!ourIdentity || !otherIdentity)
                 return "no identity for a regular file";
             if (os.deleteFileIf(Utf8Of(ours), *otherIdentity) != DeleteOutcome::Different ||
                 Bytes(ours) != one)
                 return "another file with the same bytes under the name was not left alone";
             if (os.deleteFileIf(Utf8Of(dir), *ourIdentity) != DeleteOutcome::Different)
                 return "a folder under the name was not told Different";
             if (os.deleteFileIf(Utf8Of(ours), *ourIdentity) != DeleteOutcome::Deleted ||
                 fs::exists(ours))
                 return "the file of the identity was not deleted";
             if (os.deleteFileIf(Utf8Of(ours), *ourIdentity) != DeleteOutcome::Absent)
                 return "a missing name was not told Absent";
             // The same bytes put back under the name are another file: the user's.
             if (auto why = make(ours, one); !why.empty())
                 return why;
             if (os.deleteFileIf(Utf8Of(ours), *ourIdentity) != DeleteOutcome::Different ||
                 Bytes(ours) != one)
                 return "a new file with the old bytes under the old name was deleted";
             return {};
         }},
#ifdef _WIN32
        {"delete-if fails on a file held as the game holds it",
         [=](GameOs& os, const fs::path& dir) -> std::string {
             const fs::path held = dir / "d3d8.dll";
             if (auto why = make(held, one); !why.empty())
                 return why;
             const auto identity = os.fileIdentity(Utf8Of(held));
             HANDLE file = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
             if (file == INVALID_HANDLE_VALUE || !identity)
                 return "cannot hold the file";
             const DeleteOutcome held1 = os.deleteFileIf(Utf8Of(held), *identity);
             CloseHandle(file);
             if (held1 != DeleteOutcome::Failed || Bytes(held) != one)
                 return "a held file was not told Failed, or was deleted";
             if (os.deleteFileIf(Utf8Of(held), *identity) != DeleteOutcome::Deleted)
                 return "the file let go of could not be deleted";
             return {};
         }},
#endif
        {"delete-own deletes by name",
         [=](GameOs& os, const fs::path& dir) -> std::string {
             const fs::path path = dir / "d3d8.dll.brindle-placed";
             if (auto why = make(path, one); !why.empty())
                 return why;
             if (!os.deleteOwnFile(Utf8Of(path)) || fs::exists(path))
                 return "the file is still there";
             return {};
         }},
    };
}

// Returns how many cases failed.
int RunFileCases(GameOs& os, const fs::path& work) {
    int failed = 0;
    const fs::path root = work / "files";
    std::printf("file services\n");
    int index = 0;
    for (const FileCase& c : FileCases()) {
        // A folder of its own, named in letters of no code page.
        const fs::path dir = root / PathOf("case " + std::to_string(++index) + " \xE2\x98\x82");
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        std::string why = ec ? "cannot make " + Utf8Of(dir) + ": " + ec.message() : c.run(os, dir);
        if (why.empty()) {
            std::printf("  %s: passed\n", c.name);
        } else {
            ++failed;
            std::printf("FAILED at step files (%s): %s\n", c.name, why.c_str());
        }
    }
    return failed;
}

bool ParseArguments(int argc, char** argv, fs::path& standIn, fs::path& work, std::string& only) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--standin")
            standIn = argv[i + 1];
        else if (flag == "--work")
            work = argv[i + 1];
        else if (flag == "--only")
            only = argv[i + 1];
        else
            return false;
    }
    return !standIn.empty() && !work.empty() && argc % 2 == 1;
}

#ifdef _WIN32
// Whether the stand-in that wrote the log has ended: found by the process id it logged, since
// one the program ended writes no last line.
bool StandInProcessGone(const StandInLog& log) {
    std::string id;
    if (!log.find("pid", id))
        return true; // it never ran this far
    HANDLE process =
        OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::strtoul(id.c_str(), nullptr, 10)));
    if (process == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER; // no such process any more
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}
#endif

int Run(int argc, char** argv) {
    fs::path standIn, work;
    std::string only;
    if (!ParseArguments(argc, argv, standIn, work, only)) {
        std::fprintf(stderr,
                     "usage: %s --standin <stand-in exe> --work <folder> [--only <scenario>]\n",
                     argv[0]);
        return 2;
    }
    std::error_code ec;
    standIn = fs::absolute(standIn, ec);
    work = fs::absolute(work, ec);
    std::printf("game link end to end (%s)\n", Side);
#ifdef _WIN32
    Win32GameOs system;
    std::function<bool()> startedEnded;
    std::function<bool(const StandInLog&)> startedGone = StandInProcessGone;
#else
    LinuxGameOs system([](int) { return false; });
    std::function<bool()> startedEnded = [&system] { return system.reapStartedPrograms() == 0; };
    std::function<bool(const StandInLog&)> startedGone = [&system](const StandInLog&) {
        return system.reapStartedPrograms() == 0;
    };
#endif
    bool stepsPassed = true;
    if (only.empty()) {
        EndToEnd test(system, startedEnded, standIn, work);
        try {
            test.run();
        } catch (const StepFailure& failure) {
            std::printf("FAILED at step %s: %s\n", failure.step.c_str(), failure.why.c_str());
            test.cleanUp();
            stepsPassed = false;
        }
    }
    int failed = only.empty() ? RunFileCases(system, work) : 0;
    Scenarios scenarios(system, startedGone, standIn, work);
    failed += scenarios.run(AllScenarios(), only);
    if (!stepsPassed || failed > 0) {
        std::printf("game link end to end (%s): FAILED (%s%d file case(s) and scenario(s))\n", Side,
                    stepsPassed ? "" : "the steps, ", failed);
        return 1;
    }
    std::printf("game link end to end (%s): passed\n", Side);
    return 0;
}

} // namespace
} // namespace brindle

int main(int argc, char** argv) {
    // Lines appear as they happen, also when the output is a pipe.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    return brindle::Run(argc, argv);
}
