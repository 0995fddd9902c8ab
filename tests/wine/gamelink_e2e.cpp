// End to end, with nothing scripted: the game link's own code starts the stand-in game
// (tests/standin) from a game folder, finds its window by title, attaches, waits for the
// player, sends the box dragged from pixel (100, 100) to (300, 250) and one more camera
// placement, and closes the game. The stand-in logs every signal word it sees with the slots
// at that moment; that log must hold exactly these words, bit for bit.
//
// One source for both systems: built with MinGW it drives the Win32 services (run under
// Wine), built on Linux it drives the Linux services against the stand-in under Wine.
//
//   brindle_wine_e2e --standin <stand-in exe> --work <empty or scratch folder>
//
// Exit code 0 when every step passed; otherwise 1, with the failing step named
// (start, find, attach, read, write, close).

#include "gamelink/gamelink.h"
#include "gamelink/gamememory.h"
#include "gamelink/gameos.h"
#include "map/boundseditor.h"

#ifdef _WIN32
#include "platform/win32/win32gameos.h"
#else
#include "platform/linux/linuxgameos.h"
#include <unistd.h>
#endif

#include <array>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
    bool deleteFile(const std::string& path) override { return m_os.deleteFile(path); }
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
        m_link.setEditor(m_editor);
        m_editor.mousePress(MouseButton::Left, 100, 100);
        m_editor.DrawSquare(300, 250);
        if (!m_editor.BoundsValid)
            Fail("write", "the box (100, 100) to (300, 250) was not taken as valid");
        m_link.ShowIngame();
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

bool ParseArguments(int argc, char** argv, fs::path& standIn, fs::path& work) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--standin")
            standIn = argv[i + 1];
        else if (flag == "--work")
            work = argv[i + 1];
        else
            return false;
    }
    return !standIn.empty() && !work.empty() && argc % 2 == 1;
}

int Run(int argc, char** argv) {
    fs::path standIn, work;
    if (!ParseArguments(argc, argv, standIn, work)) {
        std::fprintf(stderr, "usage: %s --standin <stand-in exe> --work <folder>\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    standIn = fs::absolute(standIn, ec);
    work = fs::absolute(work, ec);
    std::printf("game link end to end (%s)\n", Side);
#ifdef _WIN32
    Win32GameOs system;
    std::function<bool()> startedEnded;
#else
    LinuxGameOs system([](int) { return false; });
    std::function<bool()> startedEnded = [&system] { return system.reapStartedPrograms() == 0; };
#endif
    EndToEnd test(system, startedEnded, standIn, work);
    try {
        test.run();
    } catch (const StepFailure& failure) {
        std::printf("FAILED at step %s: %s\n", failure.step.c_str(), failure.why.c_str());
        test.cleanUp();
        std::printf("game link end to end (%s): FAILED (%s)\n", Side, failure.step.c_str());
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
