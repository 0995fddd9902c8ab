// The game link over a scripted system: what reaches the game's memory and in which order,
// the launcher with its hook copy and bounded waits, the "ShowMe Ingame" box, the camera boxes
// and keys, and attaching to and detaching from the game's window.

#include "fakegamelinkhost.h"

#include "core/gamelink/gamelink.h"
#include "core/gamelink/gamememory.h"
#include "core/map/boundseditor.h"
#include "core/platform/paths.h"
#include "fakes/fakegameos.h"
#include "gameos/linux/linuxgameos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace brindle {
namespace {

constexpr ProcessId GamePid = 3120;
constexpr WindowId GameWin = 0x2A0B4;
// The fixture makes this the first handle the fake hands out, and the third of the launch lines
// spells it as "ProcessHandle: 1234", so the two must change together.
constexpr ProcessHandle FirstHandle = 1234;
const std::string ProgramFolder = "brindle-home";
const std::string GameFolder = "games/Vice City"; // a blank, as many game folders have
// The tests tell whose library lies under d3d8.dll by its bytes, so these three contents must
// differ from each other and must not be empty: an empty hook file counts as missing.
const std::string HookBytes = "MZ hook library, build 7";
const std::string ForeignBytes = "MZ the game's own Direct3D wrapper";
const std::string OtherForeignBytes = "MZ a second wrapper";

// Compared as a whole with the debug lines, so a successful launch must write exactly these five,
// in this order.
const std::vector<std::string> LaunchLines = {"Copying DXHook.dll to d3d8.dll..",
                                              "Launching the game..", "ProcessHandle: 1234",
                                              "Bypassing menus..", "Player is in the game."};

// --- what reached the game ----------------------------------------------------------------

struct Expected {
    // The type held by the value decides how a write is compared: a float within a small
    // tolerance, an integer exactly. A signal must therefore be given as an integer and a
    // coordinate as a float.
    GameAddress address;
    std::variant<float, std::int32_t> value;
};

// A recorded write is four raw bytes with no type, so the bits are reinterpreted here, not
// converted as a number.
float AsFloat(const Word& w) {
    return std::bit_cast<float>(FromWord(w));
}

// Prints each word both as a float and as an integer, because the word itself does not tell which
// was meant. The text is used only in failure messages.
std::string Describe(const std::vector<FakeGameOs::Write>& writes) {
    std::ostringstream s;
    for (const auto& w : writes)
        s << "\n  0x" << std::hex << w.address << std::dec << " float " << AsFloat(w.bytes)
          << " int " << static_cast<std::int32_t>(FromWord(w.bytes)) << " (handle " << w.handle
          << ")";
    return s.str();
}

// Compares in order, so a right value written at the wrong moment fails too. The size check comes
// first to keep the indexes below in range; as a fatal assertion inside a helper it ends this
// function only, and the calling test goes on.
void ExpectWrites(const std::vector<FakeGameOs::Write>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size()) << "writes:" << Describe(got);
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("write " + std::to_string(i));
        EXPECT_EQ(got[i].address, want[i].address) << std::hex << got[i].address;
        if (const float* f = std::get_if<float>(&want[i].value))
            EXPECT_FLOAT_EQ(AsFloat(got[i].bytes), *f);
        else
            EXPECT_EQ(static_cast<std::int32_t>(FromWord(got[i].bytes)),
                      std::get<std::int32_t>(want[i].value));
    }
}

// Builds a camera placement of seven writes: the position and the point looked at in six
// consecutive slots, then the camera signal. The signal stands last, so the tests demand that the
// six values are in the game's memory before it.
std::vector<Expected> Placement(float x, float y, float z, float lookX, float lookY, float lookZ) {
    std::vector<Expected> w;
    const std::array<float, 6> v = {x, y, z, lookX, lookY, lookZ};
    for (int i = 0; i < 6; ++i)
        w.push_back({SlotAddress(GameMemory::FirstCameraSlot + i), v[static_cast<std::size_t>(i)]});
    w.push_back({GameMemory::CameraSignalAddress, GameMemory::CameraSignal});
    return w;
}

// The box dragged from pixel (100, 100) to (300, 250), in world units.
constexpr float West = -1653.5714f, East = -260.71429f, North = 1253.5714f, South = 208.92857f;
// The midpoints of the edges above: (-1653.5714 - 260.71429) / 2 = -957.14288 and (1253.5714 +
// 208.92857) / 2 = 731.25.
constexpr float CentreX = -957.14288f, CentreY = 731.25f;

// Twelve coordinates make two triangles sharing the north-west and south-east corners: NW, SW, SE
// and NW, NE, SE. The bounds signal follows, then a camera placement over the centre that looks at
// the ground 30 units further north, 20 writes in all.
std::vector<Expected> DraggedBoxWrites(float cameraZ) {
    std::vector<Expected> w = {{SlotAddress(0), West},
                               {SlotAddress(1), North},
                               {SlotAddress(2), West},
                               {SlotAddress(3), South},
                               {SlotAddress(4), East},
                               {SlotAddress(5), South},
                               {SlotAddress(6), West},
                               {SlotAddress(7), North},
                               {SlotAddress(8), East},
                               {SlotAddress(9), North},
                               {SlotAddress(10), East},
                               {SlotAddress(11), South},
                               {GameMemory::BoundsSignalAddress, GameMemory::BoundsSignal}};
    for (const Expected& e : Placement(CentreX, CentreY, cameraZ, CentreX, CentreY + 30, 0))
        w.push_back(e);
    return w;
}

// --- a game that runs by a script --------------------------------------------------------

// Seconds, each from the moment named; negative: never.
struct GameScript {
    // With the defaults the window comes 2 seconds after the start and the player 3 seconds later,
    // at 5. The fields are also filled by position, as in attachGame's {0, 0, 1, -1}, so a new one
    // belongs at the end.
    double windowAfter = 2;    // from the start
    double playerAfter = 3;    // from the window
    double exitAfterClose = 1; // from the close message; the window goes at once
    double endsAfter = -1;     // from the window: the game goes on its own
    double exitsAfter = -1;    // from the start, whether or not it has a window
};

// A game that loads the d3d8.dll of its folder and holds it while it runs.
class ScriptedGame {
  public:
    ScriptedGame(FakeGameOs& os, GameLinkHost& host, std::string library)
        : m_os(os), m_host(host), m_library(std::move(library)) {}

    // Begins the script at the current fake time. The library is read at this moment, which later
    // proves what lay in the folder when the game loaded it. The closing progress call lets a
    // script with zero delays show its window and player before start returns.
    void start(const GameScript& script) {
        m_script = script;
        m_startedAt = m_host.seconds();
        m_started = true;
        // The player pointer begins at 0, which is how the launcher sees that the player is not in
        // the game yet.
        m_os.addProcess(GamePid).poke(GameMemory::PlayerPointer, ToWord(std::int32_t{0}));
        // The library counts as in use from here until end releases it, which is what makes
        // removing the copy from under a running game fail in the fake.
        m_os.hold(m_library);
        libraryAtStart = m_os.fileContent(m_library);
        progress();
    }

    // Moves the game to the state due at the fake clock's time. The window is handled before the
    // player, so that one call can do both when the delays have passed. Before the start and after
    // the end it does nothing.
    void progress() {
        if (!m_started || ended)
            return;
        const double now = m_host.seconds();
        if (!m_windowShown && m_script.windowAfter >= 0 &&
            now - m_startedAt >= m_script.windowAfter) {
            m_os.addWindow(GameWin, GameWindowTitle, GamePid);
            // Stays true after the window has gone: it records that the window was shown once,
            // which keeps a closed game from opening it again.
            m_windowShown = true;
            m_windowAt = now;
        }
        // A game that was asked to close no longer lets the player in, even when the delay runs
        // out before its process exits.
        if (m_windowShown && !playerIn && !m_closeAsked && m_script.playerAfter >= 0 &&
            now - m_windowAt >= m_script.playerAfter) {
            m_os.process(GamePid)->poke(GameMemory::PlayerPointer, ToWord(std::int32_t{0x94AD28}));
            playerIn = true;
        }
        if (m_closeAsked && m_script.exitAfterClose >= 0 &&
            now - m_closeAt >= m_script.exitAfterClose)
            end();
        if (m_windowShown && m_script.endsAfter >= 0 && now - m_windowAt >= m_script.endsAfter)
            end();
        if (m_script.exitsAfter >= 0 && now - m_startedAt >= m_script.exitsAfter)
            end();
    }

    // Answers a close request by dropping the window at once while the process lives on for
    // exitAfterClose seconds, or for good when that is negative. Requests for another window,
    // before the window, after the end or a second time are ignored, so repeating a request does
    // not put off the exit.
    void close(WindowId window) {
        if (window != GameWin || !m_windowShown || ended || m_closeAsked)
            return;
        m_closeAsked = true;
        m_closeAt = m_host.seconds();
        m_os.removeWindow(GameWin);
        progress();
    }

    // Reached from the script, from the fake's onEndStarted and directly from tests that let the
    // game go on its own. It takes away the window and the process and releases the library, so a
    // copy can be removed only after this in the fake.
    void end() {
        m_os.removeWindow(GameWin);
        m_os.endProcess(GamePid);
        m_os.release(m_library);
        m_os.startedRunning = false;
        ended = true;
    }

    bool playerIn = false;
    bool ended = false;
    std::string libraryAtStart;

  private:
    FakeGameOs& m_os;
    GameLinkHost& m_host;
    std::string m_library;
    GameScript m_script;
    bool m_started = false, m_windowShown = false, m_closeAsked = false;
    double m_startedAt = 0, m_windowAt = 0, m_closeAt = 0;
};

// --- the fixture ----------------------------------------------------------------------------

// Where the fixture's files are: names in the fake's memory, or a fresh temporary folder on
// the real file system, where a file in use can be deleted as on Linux.
struct Folders {
    // Leaves the default names in place for the fake's files. For real files it makes one fresh
    // root with the program's folder and the game's folder inside.
    explicit Folders(bool real) {
        if (!real)
            return;
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and afterwards holds the folder's real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "brindle-link-XXXXXX");
        // This is thrown because a fatal assertion cannot be used in a constructor.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        root = pattern;
        program = (root / ProgramFolder).string();
        game = (root / "Vice City").string();
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(game);
    }
    // An error while removing is swallowed, since a destructor must not throw. With the fake's
    // files the root is empty and nothing on disk is touched.
    ~Folders() {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
    // A copy would remove the same folder a second time, and the first removal would pull it from
    // under the other object.
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    // Every name in the game folder.
    std::set<std::string> gameFolderNames(const FakeGameOs& os) const {
        // Lets one expectation serve both kinds of files. In the fake a name is whatever follows
        // the folder and its separator: "games/Vice City/d3d8.dll" gives "d3d8.dll". The + 1
        // relies on a separator of one character.
        std::set<std::string> names;
        if (root.empty()) {
            for (const auto& [path, content] : os.files)
                if (path.rfind(game + PathSeparator, 0) == 0)
                    names.insert(path.substr(game.size() + 1));
        } else {
            for (const auto& entry : std::filesystem::directory_iterator(game))
                names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::filesystem::path root; // empty: the fake's files
    std::string program = ProgramFolder;
    std::string game = GameFolder;
};

struct GameLinkFixture : ::testing::Test {
    // Wires the scripted game to the fakes: starting a program starts the script, a close request
    // reaches the game's window, and ending the started program ends the game. The script is read
    // at the start, so a test may change it until then.
    explicit GameLinkFixture(bool realFiles = false) : folders(realFiles) {
        if (realFiles)
            os.useRealFiles(realOs);
        os.nextHandle = FirstHandle;
        os.putFile(hook, HookBytes);
        link.setGamePath(folders.game);
        os.onStart = [this](const FakeGameOs::Start&) { game.start(script); };
        os.onClose = [this](WindowId w) { game.close(w); };
        os.onEndStarted = [this] { game.end(); };
        // Runs while the link waits. The game moves first and the finder looks second, so a window
        // that is due is found in the same pass. A test that replaces this function has to do both
        // itself, or its waits see a game that stands still.
        host.pending = [this] {
            game.progress();
            link.FindGTATick();
        };
        // Stamps each debug line with the number of writes made so far, which lets a test order
        // lines against writes.
        host.stamp = [this] { return os.writes.size(); };
    }

    // A game started by hand, its player already in.
    void attachGame() {
        // The window and the player appear within start itself, so a single finder tick is enough
        // to attach. The launcher is bypassed: no hook is copied and no debug line is written.
        game.start({0, 0, 1, -1});
        link.FindGTATick();
        ASSERT_NE(link.processHandle(), 0u);
    }

    // These pixels are the ones that give the West, East, North and South constants above; change
    // them and the expected writes no longer fit.
    void dragBox() {
        editor.mousePress(MouseButton::Left, 100, 100);
        editor.mouseMove(true, 300, 250);
        editor.mouseRelease();
        ASSERT_TRUE(editor.BoundsValid);
    }

    // Runs the action; false (with a failure) when it waited past any sensible limit.
    bool finishes(const std::function<void()>& action) {
        // Turns a wait without an end into a test failure, by catching what the fake host throws
        // once its clock passes the limit. A fatal assertion inside the action leaves only the
        // action, and this still returns true, so callers that need to know also check
        // HasFatalFailure.
        try {
            action();
            return true;
        } catch (const RunawayWait&) {
            ADD_FAILURE() << "a wait did not end; the fake clock passed " << host.timeLimit << " s";
            return false;
        }
    }

    // A false result can mean a refused launch or a runaway wait; the second has already been
    // recorded as a failure by finishes.
    bool launch(const std::string& parameters = DefaultLaunchParameters) {
        bool launched = false;
        finishes([&] { launched = link.LaunchGame(parameters); });
        return launched;
    }

    // Members are built in the order written and destroyed in reverse. The folders come first
    // because the paths, the link and the game take their names from them, and the two fakes must
    // precede the link and the game that refer to them.
    Folders folders;
    LinuxGameOs realOs{[](int) { return false; }};
    const std::string hook = JoinPath(folders.program, "DXHook.dll");
    const std::string copy = JoinPath(folders.game, "d3d8.dll");
    FakeGameOs os;
    FakeGameLinkHost host;
    GameLink link{os, host, folders.program};
    BoundsEditor editor{link};
    GameScript script;
    ScriptedGame game{os, host, copy};
};

// --- the memory contract ----------------------------------------------------------------

TEST(GameMemoryTest, SlotAddressesOfTheSlotsInUse) {
    // Slots lie four bytes apart from 0x821000: slot 11 is 11 * 4 = 44 = 0x2C further on, and slot
    // 26 is 104 = 0x68 further on.
    const struct {
        std::int32_t slot;
        GameAddress address;
    } cases[] = {{0, 0x821000},  {11, 0x82102C}, {12, 0x821030},
                 {17, 0x821044}, {25, 0x821064}, {26, 0x821068}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(SlotAddress(c.slot), c.address);
    }
}

using GameLinkTest = GameLinkFixture;

// Checks the bytes and not just the numbers, lowest byte first: 1.0f is 0x3F800000 and goes out as
// 00 00 80 3F, the bounds signal 1337 is 0x0539 and goes out as 39 05 00 00, and -2 fills the word
// as FE FF FF FF.
TEST_F(GameLinkTest, ValuesReachTheGameAsTheirFourLittleEndianBytes) {
    attachGame();
    const struct {
        GameAddress address;
        std::variant<float, std::int32_t> value;
        Word bytes;
    } cases[] = {
        {SlotAddress(12), -957.142883f, {0x25, 0x49, 0x6F, 0xC4}},
        {GameMemory::BoundsSignalAddress, GameMemory::BoundsSignal, {0x39, 0x05, 0x00, 0x00}},
        {GameMemory::CameraSignalAddress, GameMemory::CameraSignal, {0x3A, 0x05, 0x00, 0x00}},
        {SlotAddress(25), 1.0f, {0x00, 0x00, 0x80, 0x3F}},
        {SlotAddress(26), std::int32_t{-2}, {0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.address));
        // Clearing the log lets each case ask for exactly one write.
        os.writes.clear();
        // The visitor passes on the held type, so a float is written as a float and an integer as
        // an integer, without a conversion between them.
        std::visit([&](auto v) { link.WriteGameValue(c.address, v); }, c.value);
        ASSERT_EQ(os.writes.size(), 1u);
        EXPECT_EQ(os.writes[0].address, c.address);
        EXPECT_EQ(os.writes[0].bytes, c.bytes);
        EXPECT_EQ(os.writes[0].handle, link.processHandle());
        EXPECT_EQ(os.process(GamePid)->peek(c.address), c.bytes);
    }
}

// A failed read gives 0, the same value as a player who is not in the game yet, so a wait for a
// non-zero pointer simply goes on when there is nothing to read.
TEST_F(GameLinkTest, ReadsAreLittleEndianAndZeroWhenNothingCanBeRead) {
    EXPECT_EQ(link.PlayerPointer(), 0) << "no game attached";
    attachGame();
    os.process(GamePid)->poke(GameMemory::PlayerPointer, {0x78, 0x56, 0x34, 0x12});
    EXPECT_EQ(link.PlayerPointer(), 0x12345678);
    os.process(GamePid)->poke(0x500000, {0xFE, 0xFF, 0xFF, 0xFF});
    // The word is read as signed, so FE FF FF FF comes back as -2.
    EXPECT_EQ(link.ReadGameLong(0x500000), -2);
    EXPECT_EQ(link.ReadGameLong(0x600000), 0) << "an address the game has not mapped";
}

// --- the box and the camera in the game ----------------------------------------------------

struct ShowCase {
    const char* name;
    // With Ctrl held the link keeps the SubZ it has; with Ctrl free the box supplies a new one.
    // The camera stands 100 above the result, so 1225 gives 1325 and a kept 500 gives 600.
    bool ctrlHeld;
    float subZBefore;
    float subZAfter;
    float cameraZ;
};

// GoogleTest finds this function by its name and prints the case's name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.name;
}

class ShowIngameTest : public GameLinkFixture, public ::testing::WithParamInterface<ShowCase> {};

// Sends the same dragged box with and without Ctrl. Only the camera's height may differ between
// the cases; the triangles and the centre stay the same.
TEST_P(ShowIngameTest, WritesTheTwoTrianglesThenTheCameraAboveTheBox) {
    const ShowCase& c = GetParam();
    dragBox();
    attachGame();
    link.SubZ = c.subZBefore;
    if (c.ctrlHeld)
        os.heldKeys.insert(Key::Control);
    link.ShowIngame(editor.drawnBox());
    ExpectWrites(os.writes, DraggedBoxWrites(c.cameraZ));
    EXPECT_FLOAT_EQ(link.SubZ, c.subZAfter);
    // Twelve corner values and a signal, then six camera values and a signal. This has to be a
    // fatal check, because the next line reads index 13.
    ASSERT_EQ(os.writes.size(), 20u);
    // Index 13 is the first write after the box's thirteen, the camera's x. ExpectWrites lets a
    // float be slightly off, so the exact bits are checked here once.
    EXPECT_EQ(os.writes[13].bytes, (Word{0x25, 0x49, 0x6F, 0xC4})) << "the centre, bit for bit";
    EXPECT_FLOAT_EQ(link.tmpX, CentreX);
    EXPECT_FLOAT_EQ(link.tmpY, CentreY);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ShowIngameTest,
    ::testing::Values(ShowCase{"CtrlFree", false, 0, 1225, 1325},
                      ShowCase{"CtrlHeldKeepsSubZAtZero", true, 0, 0, 100},
                      ShowCase{"CtrlHeldKeepsAnEarlierSubZ", true, 500, 500, 600},
                      ShowCase{"CtrlFreeReplacesAnEarlierSubZ", false, 500, 1225, 1325}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes through the routes that can write to the game while none is attached: sending the box,
// scrolling, placing the camera, the zoom keys, the camera boxes, moving the mouse and a direct
// write. None may leave a write behind.
TEST_F(GameLinkTest, WithoutAGameNothingIsWrittenAtAll) {
    dragBox();
    os.heldKeys = {Key::Z, Key::X};
    link.ShowIngame(editor.drawnBox());
    link.ScrollMap(100, 200);
    link.RedefCamera(1, 2, 3, 4, 5, 6);
    link.KeyTimerTick(0, 0);
    link.CameraBoxesChanged(true, {"1", "2", "3", "4", "5", "6"});
    editor.renderIngame = true;
    for (int i = 0; i < 20; ++i)
        editor.mouseMove(false, 200 + i, 200);
    link.WriteGameValue(GameMemory::BoundsSignalAddress, GameMemory::BoundsSignal);
    EXPECT_TRUE(os.writes.empty()) << Describe(os.writes);
    EXPECT_FLOAT_EQ(link.SubZ, 0) << "the box was not sent, so its height was not taken";
}

// The height is 100 + SubZ + ZoomLevel = 100 + 50 + 0 = 150, and the camera looks 30 units north
// of the point, from y 200 to y 230.
TEST_F(GameLinkTest, ScrollMapPlacesTheCameraAboveThePoint) {
    attachGame();
    link.ZoomLevel = 0;
    link.SubZ = 50;
    link.ScrollMap(100, 200);
    ExpectWrites(os.writes, Placement(100, 200, 150, 100, 230, 0));
}

struct KeyCase {
    const char* name;
    std::set<int> keys;
    int ticks;
    float zoomAfter;
    // An empty list also means that each tick has to report that it did nothing.
    std::vector<float> cameraZ; // of every placement, in order
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyTimerTest : public GameLinkFixture, public ::testing::WithParamInterface<KeyCase> {};

// Z takes 20 off ZoomLevel per tick and X adds 20, and the height is 100 + SubZ + ZoomLevel. From
// 0 with SubZ at 50, three ticks of Z give 130, 110 and 90. Holding both places the camera twice
// per tick, Z first: 130, then back to 150, so two ticks make four placements and leave the zoom
// at 0.
TEST_P(KeyTimerTest, ZLowersAndXRaisesTheCameraAboveTheMouse) {
    const KeyCase& c = GetParam();
    attachGame();
    link.SubZ = 50;
    os.heldKeys = c.keys;
    for (int i = 0; i < c.ticks; ++i)
        EXPECT_EQ(link.KeyTimerTick(10, -20), !c.cameraZ.empty());
    EXPECT_FLOAT_EQ(link.ZoomLevel, c.zoomAfter);
    // Zooming goes into ZoomLevel alone; the height taken from the box must survive it.
    EXPECT_FLOAT_EQ(link.SubZ, 50);
    std::vector<Expected> want;
    // Each placement looks at y 10, 30 units north of the mouse at -20.
    for (float z : c.cameraZ)
        for (const Expected& e : Placement(10, -20, z, 10, 10, 0))
            want.push_back(e);
    ExpectWrites(os.writes, want);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTimerTest,
    ::testing::Values(KeyCase{"ZThreeTicks", {Key::Z}, 3, -60, {130, 110, 90}},
                      KeyCase{"XTwoTicks", {Key::X}, 2, 40, {170, 190}},
                      KeyCase{"ZAndXTogether", {Key::Z, Key::X}, 2, 0, {130, 150, 130, 150}},
                      KeyCase{"NoKey", {}, 3, 0, {}},
                      KeyCase{"CtrlIsNoZoomKey", {Key::Control}, 2, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the camera boxes -------------------------------------------------------------------

TEST_F(GameLinkTest, CameraBoxesSendNothingUntilTickedAndAllSixAreNumbers) {
    attachGame();
    // Valid texts include a sign, a fraction, an exponent and surrounding blanks: "1e2" has to
    // arrive as 100 and " 7 " as 7.
    const std::array<std::string, 6> numbers = {"100", "-200.5", "30", "1e2", "0", " 7 "};
    link.CameraBoxesChanged(false, numbers);
    EXPECT_TRUE(os.writes.empty()) << "unticked:" << Describe(os.writes);

    // Each bad text is tried in each of the six boxes while the other five stay valid, so one bad
    // box has to hold back all six. An empty box is not read as 0, and "12x" is not read as 12.
    for (const std::string bad : {"", "abc", "1.5.2", "-", "12x"})
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE("box " + std::to_string(i) + " holds '" + bad + "'");
            std::array<std::string, 6> texts = numbers;
            texts[i] = bad;
            link.CameraBoxesChanged(true, texts);
            EXPECT_TRUE(os.writes.empty()) << Describe(os.writes);
            // Keeps a failure in one combination from showing up again in the ones after it.
            os.writes.clear();
        }

    link.CameraBoxesChanged(true, numbers);
    ExpectWrites(os.writes, Placement(100, -200.5f, 30, 100, 0, 7));
}

// --- attaching --------------------------------------------------------------------------

TEST_F(GameLinkTest, AttachesWithinOneTickOfTheWindowAndOpensItOnce) {
    // A tick with no window must leave the link detached, so that the later handle can only come
    // from the window added below.
    link.FindGTATick();
    EXPECT_EQ(link.processHandle(), 0u);
    EXPECT_EQ(link.gameWindow(), 0u);

    os.addProcess(GamePid);
    os.addWindow(GameWin, GameWindowTitle, GamePid);
    link.FindGTATick();
    EXPECT_EQ(link.processHandle(), FirstHandle);
    EXPECT_EQ(link.gameWindow(), GameWin);
    EXPECT_EQ(os.opened, std::vector<ProcessId>{GamePid});

    // The finder runs on a timer for as long as the program does. Opening the process on each tick
    // would pile up handles, hence one open and no close over five more ticks.
    for (int i = 0; i < 5; ++i)
        link.FindGTATick();
    EXPECT_EQ(os.openCount, 1) << "an attached game is not opened again";
    EXPECT_EQ(os.closeCount, 0);
    EXPECT_EQ(link.processHandle(), FirstHandle);
}

// The near misses are a longer title, another case, a trailing blank and a missing colon. Not even
// an attempt to open the process is allowed for them, since any other program's window could carry
// such a title.
TEST_F(GameLinkTest, OnlyTheExactTitleIsTheGame) {
    os.addProcess(GamePid);
    for (const std::string title :
         {"GTA: Vice City - Notepad", "gta: vice city", "GTA: Vice City ", "GTA Vice City"}) {
        SCOPED_TRACE(title);
        os.addWindow(GameWin, title, GamePid);
        link.FindGTATick();
        EXPECT_EQ(link.processHandle(), 0u);
        os.removeWindow(GameWin);
    }
    EXPECT_EQ(os.openAttempts, 0);
}

// The window decides whether a game is attached, not the process. When it goes, the handle is
// closed once, reads fall back to 0 and writes go nowhere, and a window that returns gets a new
// handle.
TEST_F(GameLinkTest, DetachesWhenTheWindowGoesEvenWhileTheProcessRuns) {
    attachGame();
    const ProcessHandle old = link.processHandle();
    // A value other than 0 shows that reads really go through the handle, so the 0 after detaching
    // means something.
    os.process(GamePid)->poke(GameMemory::PlayerPointer, ToWord(std::int32_t{77}));
    ASSERT_EQ(link.PlayerPointer(), 77);

    os.removeWindow(GameWin); // the process keeps running
    link.FindGTATick();
    EXPECT_EQ(link.processHandle(), 0u);
    EXPECT_EQ(os.closed, std::vector<ProcessHandle>{old}) << "the old handle is closed";
    EXPECT_EQ(link.PlayerPointer(), 0);
    link.WriteGameValue(SlotAddress(0), 1.0f);
    // Looks at the process's own log, which would show a write made through the old handle while
    // the process is still running.
    EXPECT_TRUE(os.process(GamePid)->writes.empty()) << "the old handle is not used again";

    link.FindGTATick();
    EXPECT_EQ(os.closeCount, 1) << "closed once";

    os.addWindow(GameWin, GameWindowTitle, GamePid);
    link.FindGTATick();
    EXPECT_NE(link.processHandle(), 0u);
    EXPECT_NE(link.processHandle(), old);
}

// Attaching is retried on each tick, so a passing refusal heals by itself, while the reason goes
// to the debug lines once and not into a message box. Attaching and then losing the window does
// not bring it up again.
TEST_F(GameLinkTest, ARefusedOpenIsRetriedAndItsReasonSaidOnce) {
    const std::string reason = "No game can be reached: the system refuses access to it.";
    os.unavailable = reason;
    os.refuseOpen = true;
    os.addProcess(GamePid);
    os.addWindow(GameWin, GameWindowTitle, GamePid);
    for (int i = 0; i < 5; ++i)
        link.FindGTATick();
    EXPECT_EQ(link.processHandle(), 0u);
    EXPECT_EQ(os.openAttempts, 5) << "retried on every tick";
    EXPECT_EQ(host.lines, std::vector<std::string>{reason});
    EXPECT_TRUE(host.messages.empty());

    os.refuseOpen = false;
    link.FindGTATick();
    EXPECT_NE(link.processHandle(), 0u);
    os.removeWindow(GameWin);
    for (int i = 0; i < 5; ++i)
        link.FindGTATick();
    EXPECT_EQ(host.lines, std::vector<std::string>{reason}) << "still said only once";
}

TEST_F(GameLinkTest, UnavailableWithoutAnyWindowIsSaidOnceAndNothingWhenAvailable) {
    os.unavailable = "No display: the game cannot be found.";
    for (int i = 0; i < 5; ++i)
        link.FindGTATick();
    EXPECT_EQ(host.lines, std::vector<std::string>{os.unavailable});

    // A second link with its own fakes, because the first has already said its reason. Here
    // opening is refused too, but the system gives no reason, so nothing may be said.
    FakeGameOs quietOs;
    FakeGameLinkHost quietHost;
    GameLink quiet(quietOs, quietHost, ProgramFolder);
    quietOs.refuseOpen = true;
    quietOs.addProcess(GamePid);
    quietOs.addWindow(GameWin, GameWindowTitle, GamePid);
    for (int i = 0; i < 5; ++i)
        quiet.FindGTATick();
    EXPECT_TRUE(quietHost.lines.empty());
}

// --- the launcher -------------------------------------------------------------------------

class LaunchParametersTest : public GameLinkFixture,
                             public ::testing::WithParamInterface<std::string> {};

// The parameters go to the game unchanged. An empty string and one full of quotes, ampersands,
// bars and wildcards have to arrive character for character, so nothing on the way may interpret
// them.
TEST_P(LaunchParametersTest, FiveLinesAndTheGameStartedInItsFolderWithTheParametersAsGiven) {
    EXPECT_TRUE(launch(GetParam()));
    EXPECT_EQ(host.lines, LaunchLines);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(os.starts[0].folder, GameFolder);
    EXPECT_EQ(os.starts[0].program, "gta-vc.exe");
    EXPECT_EQ(os.starts[0].parameters, GetParam());
    // Compares the bytes seen when the game started, not the ones there now, as a copy made after
    // the start would also pass a later look at the folder.
    EXPECT_EQ(game.libraryAtStart, HookBytes) << "the hook was in place before the start";
    EXPECT_TRUE(link.GameReady);
    EXPECT_EQ(link.processHandle(), FirstHandle);
    EXPECT_TRUE(os.writes.empty()) << "launching writes nothing into the game";
}

INSTANTIATE_TEST_SUITE_P(Parameters, LaunchParametersTest,
                         ::testing::Values(std::string(DefaultLaunchParameters), std::string(),
                                           std::string("-x \"a b\" & del *.* | calc ; ..\\x")));

TEST_F(GameLinkTest, TheLaunchWaitsAsLongAsThePlayerPointerReadsZero) {
    script.playerAfter = 120;
    int waitsShowingBypassing = 0;
    // Replaces the fixture's function, so it moves the game and ticks the finder itself before it
    // looks at the lines. While the player is out, the last line may not have been written.
    host.pending = [&] {
        game.progress();
        link.FindGTATick();
        if (game.playerIn)
            return;
        EXPECT_EQ(std::count(host.lines.begin(), host.lines.end(), "Player is in the game."), 0);
        // Counts the passes made while the launch waits for the player. The wait is 120 seconds
        // long, so more than 100 passes show that the pointer is looked at again and again.
        if (!host.lines.empty() && host.lines.back() == "Bypassing menus..")
            ++waitsShowingBypassing;
    };
    EXPECT_TRUE(launch());
    EXPECT_GT(waitsShowingBypassing, 100) << "two minutes with the pointer at 0";
    EXPECT_EQ(host.lines, LaunchLines);
}

class MissingHookTest : public GameLinkFixture, public ::testing::WithParamInterface<bool> {};

// The hook is checked before anything else happens: no start, no entry in the file log, no debug
// line and no file in the game folder.
TEST_P(MissingHookTest, SaysWhichFileIsMissingAndStartsNothing) {
    if (GetParam())
        os.putFile(hook, ""); // an empty file counts as missing
    else
        os.files.erase(hook);
    // Set beforehand so that the test can tell a value left alone from one that was reset to
    // false.
    link.GameReady = true;
    EXPECT_FALSE(launch());
    ASSERT_EQ(host.messages.size(), 1u);
    // The program's folder is spelled out here, so this text has to follow the ProgramFolder
    // constant.
    EXPECT_EQ(host.messages[0].text, "The file 'brindle-home" + std::string(PathSeparator) +
                                         "DXHook.dll' was not found. Cannot continue.");
    EXPECT_EQ(host.messages[0].title, "Error");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(os.starts.empty());
    EXPECT_TRUE(os.fileLog.empty());
    EXPECT_FALSE(os.hasFile(copy));
    EXPECT_TRUE(host.lines.empty());
    EXPECT_TRUE(link.GameReady) << "keeps its value";
}

INSTANTIATE_TEST_SUITE_P(Hook, MissingHookTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Empty" : "Absent"; });

struct CopyFailureCase {
    const char* name;
    std::string before;      // the d3d8.dll already in the game folder; empty: none
    const char* failingFile; // the name in the game folder whose making fails
    std::string reason;      // what the message must say
};

void PrintTo(const CopyFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class CopyFailureTest : public GameLinkFixture,
                        public ::testing::WithParamInterface<CopyFailureCase> {};

// The new copy and the record of it each have a name of their own beside d3d8.dll, and either can
// fail to be made. Afterwards the folder has to look as it did before the launch: the user's
// library under its own name if there was one, and no helper file.
TEST_P(CopyFailureTest, NamesTheFileAndTheReasonAndLaunchesNothing) {
    const CopyFailureCase& c = GetParam();
    if (!c.before.empty())
        os.putFile(copy, c.before);
    // The failure is tied to the file being made, so "d3d8.dll.brindle-new" stops the copy itself,
    // and "d3d8.dll.brindle-placed" stops the launch at the record.
    os.copyFailures[JoinPath(GameFolder, c.failingFile)] = c.reason;
    EXPECT_FALSE(launch());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(copy), std::string::npos) << host.messages[0].text;
    EXPECT_NE(host.messages[0].text.find(c.reason), std::string::npos) << host.messages[0].text;
    EXPECT_EQ(host.messages[0].title, "Error");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(os.starts.empty());
    EXPECT_FALSE(link.GameReady);
    // Where no library was there before, both sides are empty, because the fake gives empty
    // content for a missing file.
    EXPECT_EQ(os.fileContent(copy), c.before) << "what was there is there still";
    const std::set<std::string> left =
        c.before.empty() ? std::set<std::string>{} : std::set<std::string>{"d3d8.dll"};
    EXPECT_EQ(folders.gameFolderNames(os), left) << "nothing of ours is left";
}

INSTANTIATE_TEST_SUITE_P(
    Copy, CopyFailureTest,
    ::testing::Values(
        CopyFailureCase{"FolderNotWritable", "", "d3d8.dll.brindle-new", "access is denied"},
        CopyFailureCase{"FolderNotWritableWithTheUsersOwn", ForeignBytes, "d3d8.dll.brindle-new",
                        "access is denied"},
        CopyFailureCase{"RecordNotWritable", ForeignBytes, "d3d8.dll.brindle-placed", "disk full"}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeping d3d8.dll aside a second time would put our own hook over the user's kept file and lose
// it. The launch must therefore be refused while the first copy is still held.
TEST_F(GameLinkTest, ASecondLaunchWhileOurCopyIsStillInUseIsRefused) {
    os.putFile(copy, ForeignBytes);
    ASSERT_TRUE(launch());
    // The game's window went, but its process still holds our copy.
    os.removeWindow(GameWin);
    // The window was removed in the fake system and not through the game, so this tick detaches
    // the link while the process and its hold on the library remain.
    link.FindGTATick();
    host.messages.clear();
    EXPECT_FALSE(launch());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("still in use"), std::string::npos)
        << host.messages[0].text;
    EXPECT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(os.fileContent(copy), HookBytes);
    EXPECT_EQ(os.fileContent(link.keptPath()), ForeignBytes) << "the user's file stays kept";
}

// The wait inside a launch lets other work run, so a second click can call LaunchGame before the
// first has returned. The second call must be turned away without touching the first one's files,
// lines or start.
TEST_F(GameLinkTest, ASecondLaunchDuringALaunchIsRefusedWithAMessage) {
    bool tried = false, second = true;
    std::size_t messagesBefore = 0;
    host.pending = [&] {
        game.progress();
        link.FindGTATick();
        // Allows one attempt only. The flag is set before the call, since a nested launch that did
        // wait would come through here again.
        if (!tried) {
            tried = true;
            messagesBefore = host.messages.size();
            second = link.LaunchGame(DefaultLaunchParameters);
            EXPECT_EQ(host.messages.size(), messagesBefore + 1) << "refused with a message";
        }
    };
    EXPECT_TRUE(launch());
    ASSERT_TRUE(tried);
    EXPECT_FALSE(second);
    EXPECT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(host.lines, LaunchLines);
    EXPECT_EQ(os.fileContent(copy), HookBytes);
}

struct LimitCase {
    const char* name;
    double windowAfter;
    double playerAfter;
    double exitsAfter;
    bool launched;
    // This line marks where the measured time begins, so it names the wait that fails. It is empty
    // for the cases that succeed, which leave the test before the measurement.
    const char* waitingLine; // the last debug line while the failing wait runs
    double limit;            // seconds that wait may take
    const char* message;     // the start of what the user is told
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

class LaunchLimitTest : public GameLinkFixture, public ::testing::WithParamInterface<LimitCase> {};

// Measures on the fake clock how long the failing wait took, from its debug line to the message.
// The same text has to appear in the message box and in the debug lines, and the game that was
// started must be gone.
TEST_P(LaunchLimitTest, EveryWaitEndsWithALineAndAMessage) {
    const LimitCase& c = GetParam();
    script.windowAfter = c.windowAfter;
    script.playerAfter = c.playerAfter;
    script.exitsAfter = c.exitsAfter;
    std::map<std::string, double> lastLineSince;
    host.pending = [&] {
        // emplace keeps the first time stored for a line, so each entry holds the moment the line
        // was first seen as the latest one, however many passes follow.
        if (!host.lines.empty())
            lastLineSince.emplace(host.lines.back(), host.seconds());
        game.progress();
        link.FindGTATick();
    };
    EXPECT_EQ(launch(), c.launched);
    EXPECT_EQ(link.GameReady, c.launched);
    if (c.launched) {
        EXPECT_EQ(host.lines, LaunchLines);
        EXPECT_TRUE(host.messages.empty());
        return;
    }
    ASSERT_EQ(host.messages.size(), 1u);
    // Searching backwards from position 0 matches only at the start, so the rest of the message is
    // left open.
    EXPECT_EQ(host.messages[0].text.rfind(c.message, 0), 0u) << host.messages[0].text;
    EXPECT_EQ(host.messages[0].title, "Error");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Critical);
    EXPECT_NE(std::find(host.lines.begin(), host.lines.end(), host.messages[0].text),
              host.lines.end())
        << "the reason also in the debug box";
    // Has to be certain before the subscript below, which would add a missing line with time 0 and
    // give a wrong duration.
    ASSERT_EQ(lastLineSince.count(c.waitingLine), 1u);
    const double waited = host.messages[0].at - lastLineSince[c.waitingLine];
    // The line is first seen a little after it is written, so the measured time may fall slightly
    // short of the limit. The second allowed above it covers the last pass of the wait.
    EXPECT_GE(waited, c.limit - 0.2);
    EXPECT_LE(waited, c.limit + 1);
    EXPECT_TRUE(game.ended) << "no game of ours outlives a launch that gave up";
    EXPECT_FALSE(os.startedRunning);
}

// The cases sit on either side of the limits: a window after 58 seconds and a player after 298
// succeed, while a negative delay runs into 60 or 300. A game that exits after 3 seconds has to
// end the wait then, not at 60.
INSTANTIATE_TEST_SUITE_P(
    Limits, LaunchLimitTest,
    ::testing::Values(LimitCase{"WindowJustInTime", 58, 1, -1, true, "", 0, ""},
                      LimitCase{"WindowNever", -1, 1, -1, false, "Launching the game..", 60,
                                "The game's window did not appear within 60 seconds"},
                      LimitCase{"GameEndsBeforeItsWindow", -1, 1, 3, false, "Launching the game..",
                                3, "The game ended before its window appeared."},
                      LimitCase{"PlayerJustInTime", 1, 298, -1, true, "", 0, ""},
                      LimitCase{"PlayerNever", 1, -1, -1, false, "Bypassing menus..", 300,
                                "The player was not in the game within 300 seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// Asking the window to close is not enough for this game, so the launcher has to end the process
// it started, once. Only then is the library released and the copy can be removed.
TEST_F(GameLinkTest, AGameThatIgnoresTheCloseRequestIsEndedWhenTheLaunchGivesUp) {
    script.playerAfter = -1;
    script.exitAfterClose = -1; // hangs: its window goes, the process stays
    EXPECT_FALSE(launch());
    EXPECT_EQ(os.endStartedCalls, 1);
    EXPECT_TRUE(game.ended);
    EXPECT_FALSE(os.hasFile(copy));
}

// --- the user's d3d8.dll is never lost ------------------------------------------------------

// What was in the game folder before: nothing, a library of the user's own, or the very hook
// library put there by hand.
enum class UserFile { None, Own, SameAsTheHook };

struct ClosingPath {
    const char* name;
    // Takes the fixture because the steps need its link, its fakes and its game. A fatal assertion
    // inside ends only this function, which is why the test looks for one afterwards.
    std::function<void(GameLinkFixture&)> run;
};

struct KeptCase {
    bool realFiles;
    UserFile user;
    ClosingPath path;
};

void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.path.name;
}

std::string UserBytes(UserFile user) {
    switch (user) {
    case UserFile::Own:
        // The length is given because the text begins with a zero byte, where a plain literal
        // would end. The zero, the 0xff and the line ending make a copy that treats the library as
        // text show up.
        return ForeignBytes + std::string("\0\xff\r\n", 4);
    case UserFile::SameAsTheHook:
        return HookBytes;
    case UserFile::None:
        break;
    }
    return {};
}

class KeptLibraryTest : public GameLinkFixture, public ::testing::WithParamInterface<KeptCase> {
  public:
    // The choice has to be made in the constructor, because the folders and the paths derived from
    // them are built before SetUp could run.
    KeptLibraryTest() : GameLinkFixture(GetParam().realFiles) {}
};

// Whatever way the game and the program end, the folder must hold exactly what it held before: the
// user's bytes under d3d8.dll, or nothing. Comparing the full set of names also catches a
// forgotten kept file, record or half-made copy.
TEST_P(KeptLibraryTest, TheUsersD3d8IsBackAndNothingOfOursIsLeft) {
    const std::string bytes = UserBytes(GetParam().user);
    if (GetParam().user != UserFile::None)
        os.putFile(copy, bytes);
    ASSERT_TRUE(finishes([&] { GetParam().path.run(*this); }));
    // The path's own assertions may have left it half way, and the checks below would then only
    // add noise.
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(os.startedRunning) << "the game is not running now";
    const std::set<std::string> expected = GetParam().user == UserFile::None
                                               ? std::set<std::string>{}
                                               : std::set<std::string>{"d3d8.dll"};
    EXPECT_EQ(folders.gameFolderNames(os), expected);
    EXPECT_EQ(os.fileContent(copy), bytes);
}

// A new run of the program on the same files, after the last one ended without cleaning up.
std::vector<std::string> NextStart(GameLinkFixture& f) {
    // A new host and a new link know nothing of the launch, so they can go only by the files in
    // the folders. Recovery must work without a message box; its debug lines are returned for the
    // caller to judge.
    FakeGameLinkHost host;
    GameLink fresh(f.os, host, f.folders.program);
    fresh.setGamePath(f.folders.game);
    fresh.RecoverKeptLibrary();
    EXPECT_TRUE(host.messages.empty());
    return host.lines;
}

// Every way a game started by the program can end, and the program with it.
const ClosingPath ClosingPaths[] = {
    {"UntickedWithYes",
     [](GameLinkFixture& f) {
         // The return value is what the box shows after the click. No answer is queued here, and
         // the fake host then says Yes.
         ASSERT_TRUE(f.link.RenderIngameClicked(true, f.editor.drawnBox()));
         ASSERT_EQ(f.game.libraryAtStart, HookBytes);
         EXPECT_FALSE(f.link.RenderIngameClicked(false, f.editor.drawnBox()));
         EXPECT_EQ(f.os.closeRequests, std::vector<WindowId>{GameWin});
         EXPECT_TRUE(f.game.ended);
         // The box ticked and unticked once more: nothing of the user's is touched again.
         f.host.answers = {MessageAnswer::No};
         EXPECT_FALSE(f.link.RenderIngameClicked(true, f.editor.drawnBox()));
         f.link.CloseMapWindow();
     }},
    {"UntickedWithNoThenClosedOutsideThenMapWindowClosed",
     [](GameLinkFixture& f) {
         ASSERT_TRUE(f.link.RenderIngameClicked(true, f.editor.drawnBox()));
         f.host.answers = {MessageAnswer::No};
         EXPECT_TRUE(f.link.RenderIngameClicked(false, f.editor.drawnBox()));
         EXPECT_EQ(f.os.fileContent(f.copy), HookBytes) << "the running game keeps the hook";
         // The game goes on its own and the next tick detaches the link, so the untick below finds
         // no game to ask about.
         f.game.end();
         f.link.FindGTATick();
         EXPECT_FALSE(f.link.RenderIngameClicked(false, f.editor.drawnBox()))
             << "no game: unticking does nothing";
         f.link.CloseMapWindow();
         EXPECT_TRUE(f.host.messages.size() == 2u) << "the two questions, nothing else";
     }},
    {"PlayerWaitTimesOut",
     [](GameLinkFixture& f) {
         f.script.playerAfter = -1;
         EXPECT_FALSE(f.launch());
         EXPECT_TRUE(f.game.ended);
     }},
    {"MapWindowClosedAfterTheGameEnded",
     [](GameLinkFixture& f) {
         ASSERT_TRUE(f.launch());
         f.game.end();
         f.link.FindGTATick();
         f.link.CloseMapWindow();
         EXPECT_TRUE(f.host.messages.empty());
     }},
    {"MapWindowClosedWhileTheGameRunsThenNextStart",
     [](GameLinkFixture& f) {
         // In the fake the running game holds the library, so closing the map window cannot remove
         // it, and the next start finishes the work once the game has ended.
         ASSERT_TRUE(f.launch());
         f.link.CloseMapWindow(); // where the game holds its library, it cannot go yet
         f.game.end();
         NextStart(f);
     }},
    {"GameEndsBeforeItsWindow",
     [](GameLinkFixture& f) {
         f.script.windowAfter = -1;
         f.script.exitsAfter = 2;
         EXPECT_FALSE(f.launch());
     }},
    {"WindowNeverAppears",
     [](GameLinkFixture& f) {
         f.script.windowAfter = -1;
         EXPECT_FALSE(f.launch());
         // There is no window to send a close request to, so ending the started program is the
         // only way left.
         EXPECT_EQ(f.os.endStartedCalls, 1) << "the program we started is ended";
     }},
    {"StartFails",
     [](GameLinkFixture& f) {
         // The start comes after the hook has been copied, so a failed start has to take the copy
         // back and return the user's file.
         f.os.startFailure = "the file is not a program";
         EXPECT_FALSE(f.launch());
     }},
    {"KilledDuringTheGameThenNextStart",
     [](GameLinkFixture& f) {
         ASSERT_TRUE(f.launch());
         // No tick and no closing of the map window follow, so the link's own clean-up does not
         // run and everything is left to the next start.
         f.game.end(); // the program went without a word; then the game
         EXPECT_FALSE(NextStart(f).empty()) << "the debug box says what was done";
         // Recovery has to leave nothing that a later start would take up again, neither a kept
         // file nor a record.
         EXPECT_TRUE(NextStart(f).empty()) << "and a second start finds nothing to do";
     }},
    {"KilledBetweenKeepingAsideAndCopyingThenNextStart",
     [](GameLinkFixture& f) {
         std::string ignored;
         // Makes by hand the state in the middle of a launch: the user's file moved aside and no
         // hook in its place. Where the user had no file the move has nothing to move, and its
         // error is ignored.
         f.os.moveFile(f.copy, f.link.keptPath(), ignored);
         NextStart(f);
     }},
    {"MapWindowClosedWithoutALaunch", [](GameLinkFixture& f) { f.link.CloseMapWindow(); }},
};

// Each closing path runs with each kind of user file, on the fake's files and on real ones: 11 * 3
// * 2 = 66 cases. A new entry in ClosingPaths is thus tested six times.
std::vector<KeptCase> KeptCases() {
    std::vector<KeptCase> cases;
    for (bool real : {false, true})
        for (UserFile user : {UserFile::None, UserFile::Own, UserFile::SameAsTheHook})
            for (const ClosingPath& path : ClosingPaths)
                cases.push_back({real, user, path});
    return cases;
}

// GoogleTest wants unique names made of letters, digits and underscores, so the three parts are
// joined like "Fake_OwnFile_StartFails".
std::string KeptCaseName(const ::testing::TestParamInfo<KeptCase>& info) {
    static const std::map<UserFile, std::string> users = {
        {UserFile::None, "NoFile"},
        {UserFile::Own, "OwnFile"},
        {UserFile::SameAsTheHook, "FileSameAsTheHook"}};
    const KeptCase& c = info.param;
    return std::string(c.realFiles ? "Real" : "Fake") + "_" + users.at(c.user) + "_" + c.path.name;
}

INSTANTIATE_TEST_SUITE_P(Paths, KeptLibraryTest, ::testing::ValuesIn(KeptCases()), KeptCaseName);

// Files left in the game folder by hand or by other programs, and by no launch of this run.
struct OwnershipCase {
    const char* name;
    std::string copyBefore; // empty: none
    std::string keptBefore; // empty: none
    std::string record;     // the record beside them; empty: none
    std::string copyAfter;  // empty: none
    std::string keptAfter;  // empty: none
};

void PrintTo(const OwnershipCase& c, std::ostream* out) {
    *out << c.name;
}

class OwnershipTest : public GameLinkFixture,
                      public ::testing::WithParamInterface<std::tuple<OwnershipCase, bool>> {
  public:
    OwnershipTest() : GameLinkFixture(std::get<1>(GetParam())) {}
};

// Closing the map window and the next start never delete a file they did not record placing.
TEST_P(OwnershipTest, OnlyARecordedCopyIsEverDeleted) {
    // The arranged files do not come from a launch of this link, so the only proof of ownership is
    // the record. Both clean-up routes face the same arrangement in turn, the fixture's link when
    // the map window closes and a fresh one at the next start.
    const OwnershipCase& c = std::get<0>(GetParam());
    const std::string kept = link.keptPath();
    const std::string record = copy + ".brindle-placed";
    for (int when = 0; when < 2; ++when) {
        SCOPED_TRACE(when == 0 ? "closing the map window" : "the next start");
        // Clears what the first round left, as an empty field below means that the file must be
        // absent and not merely left unwritten.
        for (const std::string& path : {copy, kept, record})
            if (os.hasFile(path))
                os.deleteOwnFile(path);
        if (!c.copyBefore.empty())
            os.putFile(copy, c.copyBefore);
        if (!c.keptBefore.empty())
            os.putFile(kept, c.keptBefore);
        if (!c.record.empty())
            os.putFile(record, c.record);
        if (when == 0)
            ASSERT_TRUE(finishes([&] { link.CloseMapWindow(); }));
        else
            NextStart(*this);
        EXPECT_EQ(os.hasFile(copy), !c.copyAfter.empty());
        EXPECT_EQ(os.fileContent(copy), c.copyAfter);
        EXPECT_EQ(os.hasFile(kept), !c.keptAfter.empty());
        EXPECT_EQ(os.fileContent(kept), c.keptAfter);
        // The record goes in either round, even when it is unreadable or describes another file;
        // what it fails to match is left alone.
        EXPECT_FALSE(os.hasFile(record));
    }
}

// The last line follows the order named in the text: volume 1, file 999999, size 24, modified 0.
// HookBytes is 24 bytes long too, so the size agrees and the other values have to show that this
// is another file.
const std::string NotOurRecord =
    "Brindle placed d3d8.dll here and deletes it only while it is still this file (volume, "
    "file, size, modified):\n1 999999 24 0\n";

INSTANTIATE_TEST_SUITE_P(
    Files, OwnershipTest,
    ::testing::Combine(
        ::testing::Values(OwnershipCase{"SameAsTheHookStays", HookBytes, "", "", HookBytes, ""},
                          OwnershipCase{"OwnStays", ForeignBytes, "", "", ForeignBytes, ""},
                          OwnershipCase{"KeptComesBackWhereNothingIs", "", ForeignBytes, "",
                                        ForeignBytes, ""},
                          OwnershipCase{"KeptAndAnUnrecordedHookBothStay", HookBytes, ForeignBytes,
                                        "", HookBytes, ForeignBytes},
                          OwnershipCase{"TwoOfTheUsersBothStay", OtherForeignBytes, ForeignBytes,
                                        "", OtherForeignBytes, ForeignBytes},
                          OwnershipCase{"ARecordOfAnotherFileDeletesNothing", HookBytes,
                                        ForeignBytes, NotOurRecord, HookBytes, ForeignBytes},
                          OwnershipCase{"AnUnreadableRecordDeletesNothing", HookBytes, "",
                                        "garbage", HookBytes, ""},
                          OwnershipCase{"NothingThere", "", "", "", "", ""}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_Real" : "_Fake");
    });

// The very file placed is recorded: replaced by another under the same name, with the same
// bytes, it is no longer ours.
TEST_F(GameLinkTest, OurCopyReplacedByTheSameBytesIsNotDeleted) {
    ASSERT_TRUE(launch());
    game.end();
    link.FindGTATick();
    os.putFile(copy, HookBytes); // the user installs the hook by hand over ours
    link.CloseMapWindow();
    EXPECT_EQ(os.fileContent(copy), HookBytes);
    EXPECT_FALSE(os.hasFile(copy + ".brindle-placed"));
}

// --- the "ShowMe Ingame" box ------------------------------------------------------------

const std::string LaunchQuestion =
    "Are you sure you want me to load Vice City and virtually show you the confined boundaries?";
const std::string CloseQuestion = "Are you sure you want to close the gta: Vice City window?";
const std::string Problem = "There seems to have been a problem. Exiting process.";

struct ShownMessage {
    std::string text;
    std::string title;
    MessageIcon icon;
    MessageButtons buttons;
};

// One click on the box, after the arrangement; the click is judged by what it adds.
struct ShowMeCase {
    // The entries below are filled by position, and several neighbouring fields are plain
    // booleans, so a field moved or added in the middle would shift the meaning of the others
    // without an error.
    const char* name;
    std::function<void(GameLinkFixture&)> arrange;
    bool tick;                          // what the click makes of the box
    bool ticked;                        // what the box shows after it
    std::vector<ShownMessage> messages; // every message the click shows, in order
    std::vector<std::string> lines;     // what it writes to the debug box
    bool starts;                        // a game is started
    bool closes;                        // the game is asked to close
    bool running;                       // a game is attached afterwards
    bool hookCopied;                    // our copy of the hook is in the game folder afterwards
    // May be null, for a case with nothing more to show; the test checks before calling it.
    std::function<void(GameLinkFixture&)> also; // what only this case shows
};

void PrintTo(const ShowMeCase& c, std::ostream* os) {
    *os << c.name;
}

const ShownMessage LaunchAsked{LaunchQuestion, "Confirmation", MessageIcon::Information,
                               MessageButtons::YesNo};
const ShownMessage CloseAsked{CloseQuestion, "Confirmation", MessageIcon::Information,
                              MessageButtons::YesNo};

// Brings a case to the state where the game was launched from the box. The inner assertion leaves
// only the lambda, so a failed launch is noticed by the HasFatalFailure check in the test.
void TickFirst(GameLinkFixture& f) {
    ASSERT_TRUE(
        f.finishes([&] { ASSERT_TRUE(f.link.RenderIngameClicked(true, f.editor.drawnBox())); }));
}

// Takes the lines by value, so the shared LaunchLines stays as it is. The two lines added follow
// the five of the launch and have the indexes 5 and 6.
std::vector<std::string> WithSend(std::vector<std::string> lines) {
    lines.push_back("Sending boundaries to game..");
    lines.push_back("Ready.");
    return lines;
}

const ShowMeCase ShowMeCases[] = {
    {"TickYesLaunchesThenSendsTheBox",
     [](GameLinkFixture& f) { f.dragBox(); },
     true,
     true,
     {LaunchAsked},
     WithSend(LaunchLines),
     true,
     false,
     true,
     true,
     [](GameLinkFixture& f) {
         EXPECT_EQ(f.os.starts[0].parameters, DefaultLaunchParameters);
         // Ctrl is free, so the box supplies a SubZ of 1225 and the camera stands 100 above it.
         ExpectWrites(f.os.writes, DraggedBoxWrites(1325));
         // Both indexes below need a stamp for each line, so the counts are compared first.
         ASSERT_EQ(f.host.lineStamps.size(), f.host.lines.size());
         EXPECT_EQ(f.host.lineStamps[5], 0u) << "nothing written before the box is sent";
         EXPECT_EQ(f.host.lineStamps[6], f.os.writes.size()) << "the box is sent before 'Ready.'";
     }},
    {"TickNoStartsNothing",
     [](GameLinkFixture& f) { f.host.answers = {MessageAnswer::No}; },
     true,
     false,
     {LaunchAsked},
     {},
     false,
     false,
     false,
     false,
     [](GameLinkFixture& f) { EXPECT_TRUE(f.os.fileLog.empty()); }},
    {"TickWhileAttachedSaysAlreadyLoaded",
     [](GameLinkFixture& f) { f.attachGame(); },
     true,
     true,
     {{"already loaded..", std::string(AppTitle), MessageIcon::None, MessageButtons::Ok}},
     {},
     false,
     false,
     true,
     false,
     [](GameLinkFixture& f) { EXPECT_TRUE(f.os.fileLog.empty()); }},
    // Nothing was launched: the box unticks, and the log claims no sending.
    {"TickWithoutTheHookSaysSoThenThatThereWasAProblem",
     [](GameLinkFixture& f) { f.os.files.erase(f.hook); },
     true,
     false,
     {LaunchAsked,
      {"The file '" + JoinPath(ProgramFolder, "DXHook.dll") + "' was not found. Cannot continue.",
       "Error", MessageIcon::Critical, MessageButtons::Ok},
      {Problem, "Error", MessageIcon::Critical, MessageButtons::Ok}},
     {},
     false,
     false,
     false,
     false,
     [](GameLinkFixture& f) { EXPECT_TRUE(f.os.writes.empty()); }},
    {"UntickNoKeepsTheGame",
     [](GameLinkFixture& f) {
         TickFirst(f);
         f.host.answers = {MessageAnswer::No};
     },
     false,
     true,
     {CloseAsked},
     {},
     false,
     false,
     true,
     true,
     [](GameLinkFixture& f) { EXPECT_FALSE(f.game.ended); }},
    {"UntickWithNoGameAsksNothing",
     [](GameLinkFixture&) {},
     false,
     false,
     {},
     {},
     false,
     false,
     false,
     false,
     nullptr},
    {"UntickYesClosesTheGameAndRemovesOurCopy",
     TickFirst,
     false,
     false,
     {CloseAsked},
     {},
     false,
     true,
     false,
     false,
     [](GameLinkFixture& f) { EXPECT_TRUE(f.game.ended); }},
};

class ShowMeIngameTest : public GameLinkFixture,
                         public ::testing::WithParamInterface<ShowMeCase> {};

// Everything is judged by what this one click adds. The messages, lines and stamps of the
// arrangement are dropped and its starts are counted beforehand, while the close requests are
// compared whole, as none of the arrangements closes a game.
TEST_P(ShowMeIngameTest, OneClick) {
    const ShowMeCase& c = GetParam();
    c.arrange(*this);
    if (HasFatalFailure())
        return;
    host.messages.clear();
    host.lines.clear();
    host.lineStamps.clear();
    const std::size_t startsBefore = os.starts.size();

    // Begins as the opposite of the expected value, so a click that does not set it cannot pass.
    bool ticked = !c.ticked;
    ASSERT_TRUE(finishes([&] { ticked = link.RenderIngameClicked(c.tick, editor.drawnBox()); }));

    EXPECT_EQ(ticked, c.ticked);
    ASSERT_EQ(host.messages.size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i));
        EXPECT_EQ(host.messages[i].text, c.messages[i].text);
        EXPECT_EQ(host.messages[i].title, c.messages[i].title);
        EXPECT_EQ(host.messages[i].icon, c.messages[i].icon);
        EXPECT_EQ(host.messages[i].buttons, c.messages[i].buttons);
    }
    EXPECT_EQ(host.lines, c.lines);
    EXPECT_EQ(os.starts.size() - startsBefore, c.starts ? 1u : 0u);
    EXPECT_EQ(os.closeRequests,
              c.closes ? std::vector<WindowId>{GameWin} : std::vector<WindowId>{});
    // Tells whether a game is attached, whoever started it: the case with a game started by hand
    // expects one without a copy of the hook.
    EXPECT_EQ(link.processHandle() != 0, c.running);
    EXPECT_EQ(os.hasFile(copy), c.hookCopied);
    if (c.hookCopied) {
        EXPECT_EQ(os.fileContent(copy), HookBytes);
    }
    if (c.also)
        c.also(*this);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ShowMeIngameTest, ::testing::ValuesIn(ShowMeCases),
                         [](const ::testing::TestParamInfo<ShowMeCase>& info) {
                             return std::string(info.param.name);
                         });

// A launch that gives up while the game is still attached must not leave the box's click
// waiting for a ready game that never comes.
TEST_F(GameLinkTest, ShowMeIngameComesBackWhenThePlayerNeverArrives) {
    // The window does appear, so the link is attached when the wait for the player gives up. The
    // click must return all the same, and not wait for GameReady, which stays false here.
    script.playerAfter = -1;
    ASSERT_TRUE(finishes([&] { link.RenderIngameClicked(true, editor.drawnBox()); }));
    EXPECT_FALSE(link.GameReady);
    bool critical = false;
    // Starts at 1 because the first message is the question whether to launch, and only what
    // follows can tell the user of the failure.
    for (std::size_t i = 1; i < host.messages.size(); ++i)
        critical = critical || host.messages[i].icon == MessageIcon::Critical;
    EXPECT_TRUE(critical) << "the user is told it failed";
}

} // namespace
} // namespace brindle
