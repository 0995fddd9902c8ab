#include "core/gamelink/gamelink.h"

#include "core/platform/paths.h"
#include "core/text/textutil.h"
#include "core/world/maptransform.h"

#include <locale>
#include <optional>
#include <sstream>
#include <string_view>

namespace brindle {

GameLink::GameLink(GameOs& os, GameLinkHost& host, std::string programFolder)
    : m_os(os), m_host(host), m_programFolder(std::move(programFolder)) {}

std::string GameLink::hookPath() const {
    return JoinPath(m_programFolder, "DXHook.dll");
}
std::string GameLink::copyPath() const {
    return JoinPath(m_gamePath, "d3d8.dll");
}
std::string GameLink::keptPath() const {
    return copyPath() + ".brindle-kept";
}

// --- attaching and memory ---------------------------------------------------------------

void GameLink::FindGTATick() {
    m_window = m_os.findWindow(GameWindowTitle);
    if (m_window == 0) {
        if (m_handle != 0)
            m_os.closeProcess(m_handle); // a game that went away is not used again
        m_handle = 0;
        sayUnavailableOnce();
        return;
    }
    if (m_handle != 0)
        return;
    m_processId = m_os.windowProcessId(m_window);
    if (m_processId == 0)
        return;
    m_handle = m_os.openProcess(m_processId);
    if (m_handle == 0)
        sayUnavailableOnce();
}

void GameLink::sayUnavailableOnce() {
    if (m_unavailableSaid)
        return;
    std::string reason = m_os.unavailableReason();
    if (reason.empty())
        return;
    m_unavailableSaid = true;
    m_host.DEBG(reason);
}

std::int32_t GameLink::ReadGameLong(GameAddress address) {
    Word bytes{};
    if (m_handle == 0 || !m_os.read4(m_handle, address, bytes))
        return 0;
    return static_cast<std::int32_t>(FromWord(bytes));
}

void GameLink::WriteGameValue(GameAddress address, float value) {
    if (m_handle != 0)
        m_os.write4(m_handle, address, ToWord(value));
}

void GameLink::WriteGameValue(GameAddress address, std::int32_t value) {
    if (m_handle != 0)
        m_os.write4(m_handle, address, ToWord(value));
}

// --- the hook's copy ----------------------------------------------------------------------
//
// Which d3d8.dll is ours is known by what was recorded when it was placed (the identity of the
// file, in a record beside it), never by its content: a user may have put the very same
// library there by hand. The steps of placing it leave the folder recoverable after a crash at
// any point: the user's file is moved aside first, our copy is made under a name of our own,
// its identity is recorded, and only then does it take the library's name.

namespace {

constexpr const char* PlacementHeading = "Brindle placed d3d8.dll here and deletes it only while "
                                         "it is still this file (volume, file, size, modified):";

std::string DescribePlacement(const FileIdentity& id) {
    return std::string(PlacementHeading) + "\n" + std::to_string(id.volume) + " " +
           std::to_string(id.file) + " " + std::to_string(id.size) + " " +
           std::to_string(id.modified) + "\n";
}

std::optional<FileIdentity> ParsePlacement(const std::string& text) {
    const std::size_t heading = std::string_view(PlacementHeading).size();
    if (text.compare(0, heading, PlacementHeading) != 0 || text.size() <= heading ||
        text[heading] != '\n')
        return std::nullopt;
    std::istringstream numbers(text.substr(heading + 1));
    numbers.imbue(std::locale::classic());
    FileIdentity id;
    if (!(numbers >> id.volume >> id.file >> id.size >> id.modified))
        return std::nullopt;
    return id;
}

} // namespace

std::string GameLink::placedPath() const {
    return copyPath() + ".brindle-placed";
}
std::string GameLink::newCopyPath() const {
    return copyPath() + ".brindle-new";
}

void GameLink::failure(const std::string& text) {
    m_host.DEBG(text);
    m_host.messageBox(text, "Error", MessageIcon::Critical, MessageButtons::Ok);
}

bool GameLink::takeBack(bool tell) {
    if (m_gamePath.empty())
        return true;
    std::string record;
    const bool recorded = m_os.fileIdentity(placedPath()).has_value();
    std::optional<FileIdentity> ours;
    if (recorded && m_os.readFile(placedPath(), record))
        ours = ParsePlacement(record);
    bool removed = false;
    if (ours) {
        switch (m_os.deleteFileIf(copyPath(), *ours)) {
        case DeleteOutcome::Failed:
            return false; // still loaded by a running game: tried again later
        case DeleteOutcome::Deleted:
            removed = true;
            break;
        case DeleteOutcome::Different:
            m_host.DEBG("'" + copyPath() +
                        "' is no longer the copy of the hook Brindle placed; it is left as it is.");
            break;
        case DeleteOutcome::Absent:
            break;
        }
        m_os.deleteFileIf(newCopyPath(), *ours); // a copy that never got the library's name
    } else if (recorded) {
        m_host.DEBG("The record '" + placedPath() +
                    "' cannot be read; no d3d8.dll is deleted on its word.");
    }

    bool gaveBack = false;
    if (m_os.fileIdentity(keptPath())) {
        std::string error;
        if (m_os.fileIdentity(copyPath())) {
            m_host.DEBG("Your own d3d8.dll is kept as '" + keptPath() + "' because '" + copyPath() +
                        "' is not a copy Brindle placed. Put back the one you want by hand.");
        } else if (m_os.moveFile(keptPath(), copyPath(), error)) {
            gaveBack = true;
        } else {
            m_host.DEBG("Could not give back '" + keptPath() + "' as '" + copyPath() +
                        "': " + error + ". Rename it by hand.");
        }
    }
    if (recorded)
        m_os.deleteOwnFile(placedPath());
    if (tell && gaveBack)
        m_host.DEBG("Gave back the game's own d3d8.dll kept by an earlier run.");
    else if (tell && removed)
        m_host.DEBG("Removed the hook's copy left in the game folder by an earlier run.");
    return true;
}

bool GameLink::installHook() {
    // Whatever an earlier launch left is taken back first, so what is kept aside now is the
    // user's file and nothing of ours.
    if (!takeBack(false)) {
        failure("The hook's copy '" + copyPath() +
                "' of an earlier launch is still in use. Close the game first.");
        return false;
    }
    std::string error;
    if (m_os.fileIdentity(copyPath())) {
        // A d3d8.dll of the user's own: kept aside, given back when our copy goes.
        if (m_os.fileIdentity(keptPath())) {
            failure("The game folder holds both '" + copyPath() + "' and '" + keptPath() +
                    "'; neither is the hook. Cannot continue.");
            return false;
        }
        if (!m_os.moveFile(copyPath(), keptPath(), error)) {
            failure("Could not keep '" + copyPath() + "' aside: " + error + ".");
            return false;
        }
    }
    m_os.deleteOwnFile(newCopyPath()); // one left by a launch that was cut short
    std::optional<FileIdentity> placed;
    bool ok = m_os.copyFile(hookPath(), newCopyPath(), error);
    if (ok) {
        placed = m_os.fileIdentity(newCopyPath());
        if (!placed)
            error = "the copy cannot be examined";
        ok = placed && m_os.writeFile(placedPath(), DescribePlacement(*placed), error) &&
             m_os.moveFile(newCopyPath(), copyPath(), error);
    }
    if (!ok) {
        if (!placed || !m_os.fileIdentity(placedPath()))
            m_os.deleteOwnFile(newCopyPath());
        takeBack(false); // gives a file kept aside back
        failure("Could not copy '" + hookPath() + "' to '" + copyPath() + "': " + error + ".");
        return false;
    }
    return true;
}

bool GameLink::waitUntil(double limit, const auto& done, int pollMilliseconds) {
    const double start = m_host.seconds();
    while (!done()) {
        if (m_host.seconds() - start >= limit)
            return false;
        m_host.waitForEvents(pollMilliseconds);
    }
    return true;
}

bool GameLink::takeBackWaiting(double limit) {
    if (waitUntil(
            limit, [this] { return takeBack(false); }, 10))
        return true;
    failure("Could not remove the hook's copy '" + copyPath() +
            "': it is still in use. Your own d3d8.dll, if you had one, is kept as '" + keptPath() +
            "' and given back when the game has ended and Brindle starts again.");
    return false;
}

void GameLink::closeGameTakingBack() {
    // Done when our copy is gone and so is the game: where a running game holds its library
    // (Windows) the one waits for the other; where it does not (Linux) the game is still
    // waited for, so the box and the game agree when the click returns.
    double windowGoneAt = -1;
    const double start = m_host.seconds();
    bool tookBack = false;
    const auto gameGone = [this] { return m_window == 0 && !m_os.startedProgramRunning(); };
    const bool done = waitUntil(
        m_limits.gameCloses + m_limits.deleteAfterGameGone,
        [&] {
            tookBack = tookBack || takeBack(false);
            if (tookBack && gameGone())
                return true;
            const double now = m_host.seconds();
            if (gameGone() && windowGoneAt < 0)
                windowGoneAt = now;
            // The game still open past its time, or gone and the file still held: give up.
            return windowGoneAt < 0 ? now - start >= m_limits.gameCloses
                                    : now - windowGoneAt >= m_limits.deleteAfterGameGone;
        },
        10);
    if (done && tookBack && gameGone())
        return;
    failure("The game did not close within " +
            FormatFloat(static_cast<float>(m_limits.gameCloses)) + " seconds" +
            (tookBack ? std::string(".")
                      : "; the hook's copy stays until it ends. Your own d3d8.dll, if you had "
                        "one, is given back when Brindle next starts."));
}

void GameLink::abandonLaunch() {
    // A launch that gave up leaves the game folder as it found it and no game of ours
    // running: a game with a window is asked to close; the program we started, which is ours,
    // is ended if it is still there after that.
    if (m_window != 0) {
        m_os.sendClose(m_window);
        waitUntil(
            m_limits.gameCloses, [this] { return m_window == 0 && !m_os.startedProgramRunning(); },
            50);
    }
    if (m_os.startedProgramRunning()) {
        m_host.DEBG("Ending the game Brindle started.");
        m_os.endStartedProgram();
    }
    takeBackWaiting(m_limits.deleteAfterGameGone);
}

void GameLink::RecoverKeptLibrary() {
    if (m_gamePath.empty())
        return;
    if (!takeBack(true)) {
        m_host.DEBG("The hook's copy '" + copyPath() +
                    "' of an earlier run is still in use by a game; it is removed when the game "
                    "is closed from Brindle.");
    }
}

// --- the launcher --------------------------------------------------------------------------

bool GameLink::LaunchGame(const std::string& parameters) {
    if (m_launching) {
        m_host.messageBox("The game is being launched already.", std::string(AppTitle),
                          MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
    }
    if (m_os.fileLength(hookPath()) <= 0) {
        m_host.messageBox("The file '" + hookPath() + "' was not found. Cannot continue.", "Error",
                          MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_launching);

    GameReady = false;
    m_host.DEBG("Copying DXHook.dll to d3d8.dll..");
    if (!installHook())
        return false;
    if (!waitUntil(
            m_limits.deleteAfterGameGone, [this] { return m_os.fileLength(copyPath()) > 0; }, 10)) {
        failure("The hook's copy '" + copyPath() + "' did not appear.");
        takeBack(false);
        return false;
    }

    m_host.DEBG("Launching the game..");
    std::string error;
    if (!m_os.startProgram(m_gamePath, "gta-vc.exe", parameters, error)) {
        failure("Could not start '" + JoinPath(m_gamePath, "gta-vc.exe") + "': " + error + ".");
        takeBack(false);
        return false;
    }
    // The program started is watched too: a game that ends before its window is not waited
    // for.
    bool endedEarly = false;
    if (!waitUntil(
            m_limits.windowAppears,
            [this, &endedEarly] {
                endedEarly = m_handle == 0 && !m_os.startedProgramRunning();
                return m_handle != 0 || endedEarly;
            },
            100)) {
        failure("The game's window did not appear within " +
                FormatFloat(static_cast<float>(m_limits.windowAppears)) +
                " seconds; the game is ended.");
        abandonLaunch();
        return false;
    }
    if (endedEarly) {
        failure("The game ended before its window appeared.");
        abandonLaunch();
        return false;
    }
    m_host.DEBG("ProcessHandle: " + std::to_string(m_handle));
    m_host.DEBG("Bypassing menus..");
    if (!waitUntil(
            m_limits.playerInGame, [this] { return m_handle == 0 || PlayerPointer() != 0; }, 50)) {
        failure("The player was not in the game within " +
                FormatFloat(static_cast<float>(m_limits.playerInGame)) +
                " seconds; the game is closed.");
        abandonLaunch();
        return false;
    }
    if (m_handle == 0) {
        failure("The game closed before the player was in the game.");
        abandonLaunch();
        return false;
    }
    m_host.DEBG("Player is in the game.");
    GameReady = true;
    return true;
}

// --- the in-game display -------------------------------------------------------------------

void GameLink::RedefCamera(float posX, float posY, float posZ, float lookX, float lookY,
                           float lookZ) {
    const std::array<float, 6> values = {posX, posY, posZ, lookX, lookY, lookZ};
    for (int i = 0; i < 6; ++i)
        WriteGameValue(SlotAddress(GameMemory::FirstCameraSlot + i),
                       values[static_cast<std::size_t>(i)]);
    WriteGameValue(GameMemory::CameraSignalAddress, GameMemory::CameraSignal);
}

void GameLink::ShowIngame(const WorldBox& box) {
    if (m_handle == 0)
        return;
    // Two triangles covering the box: NW, SW, SE, then NW, NE, SE.
    const std::array<std::array<float, 2>, 6> vertices = {{{box.lowerX, box.upperY},
                                                           {box.lowerX, box.lowerY},
                                                           {box.upperX, box.lowerY},
                                                           {box.lowerX, box.upperY},
                                                           {box.upperX, box.upperY},
                                                           {box.upperX, box.lowerY}}};
    for (int k = 0; k < 6; ++k) {
        WriteGameValue(SlotAddress(2 * k), vertices[static_cast<std::size_t>(k)][0]);
        WriteGameValue(SlotAddress(2 * k + 1), vertices[static_cast<std::size_t>(k)][1]);
    }
    WriteGameValue(GameMemory::BoundsSignalAddress, GameMemory::BoundsSignal);
    // The camera's place and height are counted in map pixels, as the map shows the box.
    const std::optional<PixelBox> pixels = PixelsOf(box);
    if (pixels) {
        const PixelBox& p = *pixels;
        UpdateCamera(p);
        // The middle of an odd side lies on a half pixel, rounded as the map rounds the mouse.
        const double west = p.west, north = p.north, east = p.east, south = p.south;
        PixelToCoord(RoundToInt32Or0(east + (west - east) / 2),
                     RoundToInt32Or0(north + (south - north) / 2), false, tmpX, tmpY);
        RedefCamera(tmpX, tmpY, SubZ + 100, tmpX, tmpY + 30, 0);
    }
    // A drag sends a box at every mouse move: the attach and key ticks get their turn between.
    m_host.letEventsRun();
}

void GameLink::UpdateCamera(const PixelBox& box) {
    if (m_os.keyHeld(Key::Control))
        return;
    SubZ = static_cast<float>((static_cast<double>(box.south) - box.north) * 3.5 +
                              (static_cast<double>(box.east) - box.west) * 3.5);
}

void GameLink::ScrollMap(float theX, float theY) {
    const auto z = static_cast<float>(static_cast<double>(ZoomLevel) + 100 + SubZ);
    const auto lookY = static_cast<float>(static_cast<double>(theY) + 30);
    RedefCamera(theX, theY, z, theX, lookY, 0);
}

bool GameLink::KeyTimerTick(float x, float y) {
    bool scrolled = false;
    if (m_os.keyHeld(Key::Z)) {
        ZoomLevel -= 20;
        ScrollMap(x, y);
        scrolled = true;
    }
    if (m_os.keyHeld(Key::X)) {
        ZoomLevel += 20;
        ScrollMap(x, y);
        scrolled = true;
    }
    return scrolled;
}

void GameLink::writeScroll(float x, float y) {
    WriteGameValue(SlotAddress(GameMemory::ScrollXSlot), x);
    WriteGameValue(SlotAddress(GameMemory::ScrollYSlot), y);
}

void GameLink::CameraBoxesChanged(bool showMeCam, const std::array<std::string, 6>& texts) {
    if (!showMeCam)
        return;
    std::array<float, 6> v{};
    for (std::size_t i = 0; i < 6; ++i) {
        if (!IsNumeric(texts[i]))
            return; // half-typed boxes send nothing
        v[i] = static_cast<float>(Val(texts[i]));
    }
    RedefCamera(v[0], v[1], v[2], v[3], v[4], v[5]);
}

bool GameLink::RenderIngameClicked(bool ticked, const WorldBox& box) {
    if (ticked) {
        if (m_handle != 0) {
            m_host.messageBox("already loaded..", std::string(AppTitle), MessageIcon::None,
                              MessageButtons::Ok);
            return true;
        }
        if (m_host.messageBox("Are you sure you want me to load Vice City and virtually show you "
                              "the confined boundaries?",
                              "Confirmation", MessageIcon::Information,
                              MessageButtons::YesNo) != MessageAnswer::Yes)
            return false;
        const bool launched = LaunchGame(DefaultLaunchParameters);
        for (;;) {
            if (m_handle == 0 || !launched) {
                m_host.messageBox("There seems to have been a problem. Exiting process.", "Error",
                                  MessageIcon::Critical, MessageButtons::Ok);
                // Nothing reached the game: the box unticks and the log claims no sending.
                return false;
            }
            if (GameReady)
                break;
            m_host.waitForEvents(50);
        }
        m_host.DEBG("Sending boundaries to game..");
        ShowIngame(box);
        m_host.DEBG("Ready.");
        return true;
    }
    if (m_handle == 0)
        return false;
    if (m_host.messageBox("Are you sure you want to close the gta: Vice City window?",
                          "Confirmation", MessageIcon::Information,
                          MessageButtons::YesNo) != MessageAnswer::Yes)
        return true;
    m_os.sendClose(m_window);
    closeGameTakingBack();
    return false;
}

// The map window's closing does not close the game; it gives the delete a few seconds.
void GameLink::CloseMapWindow() {
    takeBackWaiting(m_limits.deleteAfterGameGone);
}

} // namespace brindle
