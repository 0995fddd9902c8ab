/*
 * Starts the game with the hook library in its folder, attaches to it, and shows the editor's box
 * and camera by writing values into its memory. FindGTATick keeps m_window and m_handle current;
 * the launch and closing waits only poll, so they depend on it being run while waitForEvents lets
 * events through. A d3d8.dll already in the game folder is moved aside during installation and
 * moved back when the hook's copy is removed. Display methods convert editor positions, fill
 * numbered slots and then write a signal value, and without a handle their writes do nothing.
 */
#include "gamelink/gamelink.h"

#include "config/textutil.h"
#include "map/maptransform.h"
#include "platform/paths.h"

namespace brindle {

GameLink::GameLink(GameOs& os, GameLinkHost& host, std::string programFolder)
    : m_os(os), m_host(host), m_programFolder(std::move(programFolder)) {}

std::string GameLink::hookPath() const {
    return JoinPath(m_programFolder, "DXHook.dll");
}
// The hook is copied under the name of the Direct3D 8 library, so the game loads it from its own
// folder.
std::string GameLink::copyPath() const {
    return JoinPath(m_gamePath, "d3d8.dll");
}
std::string GameLink::keptPath() const {
    return copyPath() + ".brindle-kept";
}

// --- attaching and memory ---------------------------------------------------------------

void GameLink::FindGTATick() {
    // Looked up anew on each tick, which is how a game that closed is noticed.
    m_window = m_os.findWindow(GameWindowTitle);
    if (m_window == 0) {
        if (m_handle != 0)
            m_os.closeProcess(m_handle); // a game that went away is not used again
        // A zero handle turns later reads into 0 and writes into nothing, and it ends the wait for
        // the player in LaunchGame.
        m_handle = 0;
        sayUnavailableOnce();
        return;
    }
    if (m_handle != 0)
        return;
    m_processId = m_os.windowProcessId(m_window);
    // No process id yet, or a refused open below, leaves m_handle at 0, so the next tick tries
    // again.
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
    // An empty reason does not use up the single message: a reason that turns up on a later tick
    // is still logged.
    if (reason.empty())
        return;
    m_unavailableSaid = true;
    m_host.DEBG(reason);
}

std::int32_t GameLink::ReadGameLong(GameAddress address) {
    Word bytes{};
    // A failed read gives 0, which the caller cannot tell from a stored zero.
    if (m_handle == 0 || !m_os.read4(m_handle, address, bytes))
        return 0;
    return static_cast<std::int32_t>(FromWord(bytes));
}

void GameLink::WriteGameValue(GameAddress address, float value) {
    // Without a game the write is dropped, and a failed write is not reported, so callers need not
    // check the handle first.
    if (m_handle != 0)
        m_os.write4(m_handle, address, ToWord(value));
}

void GameLink::WriteGameValue(GameAddress address, std::int32_t value) {
    if (m_handle != 0)
        m_os.write4(m_handle, address, ToWord(value));
}

// --- the hook's copy ----------------------------------------------------------------------

bool GameLink::isOurCopy() {
    // Ours is recognised by its content, never by its name alone.
    std::string ours, there;
    // If either file cannot be read the answer is no, so a doubtful file is treated as the game's
    // own and left alone.
    return m_os.readFile(hookPath(), ours) && m_os.readFile(copyPath(), there) && ours == there;
}

void GameLink::failure(const std::string& text) {
    m_host.DEBG(text);
    m_host.messageBox(text, "Error", MessageIcon::Critical, MessageButtons::Ok);
}

// False means the user has already been told why, so the caller only has to stop.
bool GameLink::installHook() {
    std::string error;
    bool movedAside = false;
    // A length of -1 means no file, so >= 0 also catches an empty one.
    if (m_os.fileLength(copyPath()) >= 0 && !isOurCopy()) {
        // A d3d8.dll of the game's own: kept aside, given back when our copy goes.
        if (m_os.fileLength(keptPath()) >= 0) {
            // Moving now would put a second library under a kept name that is already taken.
            failure("The game folder holds both '" + copyPath() + "' and '" + keptPath() +
                    "'; neither is the hook. Cannot continue.");
            return false;
        }
        if (!m_os.moveFile(copyPath(), keptPath(), error)) {
            failure("Could not keep '" + copyPath() + "' aside: " + error + ".");
            return false;
        }
        movedAside = true;
    }
    if (!m_os.copyFile(hookPath(), copyPath(), error)) {
        // Only a move made by this call is undone. Its own error goes into a separate string, so
        // the message below still gives the reason the copy failed.
        if (movedAside) {
            std::string ignored;
            m_os.moveFile(keptPath(), copyPath(), ignored);
        }
        failure("Could not copy '" + hookPath() + "' to '" + copyPath() + "': " + error + ".");
        return false;
    }
    return true;
}

bool GameLink::removeHookCopy() {
    // A missing copy does not stop here: it goes on to the next step, so a kept library can still
    // be given back.
    if (m_os.fileLength(copyPath()) >= 0 && !isOurCopy())
        return true; // not ours: never deleted
    return deleteCopyAndRestore();
}

// Deletes what is under the copy's name without asking whose it is; the caller must have checked
// that. The delete has to come before the move, because the kept library returns to the same name.
bool GameLink::deleteCopyAndRestore() {
    if (m_os.fileLength(copyPath()) >= 0 && !m_os.deleteFile(copyPath()))
        return false;
    if (m_os.fileLength(keptPath()) >= 0) {
        std::string ignored;
        m_os.moveFile(keptPath(), copyPath(), ignored);
    }
    return true;
}

// The condition is tested before the clock, so even a limit of 0 gives it one try. It may do work
// of its own: the removal code passes the delete itself, which makes each poll a retry.
bool GameLink::waitUntil(double limit, const auto& done, int pollMilliseconds) {
    const double start = m_host.seconds();
    while (!done()) {
        if (m_host.seconds() - start >= limit)
            return false;
        m_host.waitForEvents(pollMilliseconds);
    }
    return true;
}

// `gameClosing` is passed as true right after sendClose, and adds the wait for the game to end.
// CloseMapWindow passes false, so only the deleteAfterGameGone limit applies there.
void GameLink::removeHookCopyWaiting(bool gameClosing) {
    if (m_gamePath.empty())
        return;
    // Whose copy it is does not change while the delete is retried: both files are read
    // once here, not every 10 ms.
    if (m_os.fileLength(copyPath()) >= 0 && !isOurCopy())
        return;
    // While the game runs it holds the file: wait for it to go, then give the delete a
    // little longer before saying so.
    if (gameClosing &&
        !waitUntil(
            m_limits.gameCloses, [this] { return deleteCopyAndRestore() || m_window == 0; }, 10)) {
        failure("The game did not close within " +
                FormatFloat(static_cast<float>(m_limits.gameCloses)) +
                " seconds; the hook's copy stays until it ends.");
        return;
    }
    if (!waitUntil(
            m_limits.deleteAfterGameGone, [this] { return deleteCopyAndRestore(); }, 10))
        failure("Could not remove the hook's copy '" + copyPath() + "'.");
}

void GameLink::abandonLaunch() {
    // A launch that gave up leaves the game folder as it found it: a game still running
    // holds the hook's copy, so it is asked to close first.
    if (m_window != 0) {
        m_os.sendClose(m_window);
        removeHookCopyWaiting(true);
    } else {
        // No window to close: a game still starting may hold the copy; then it goes on a
        // closing path or at the next start, and the failure already said is enough.
        removeHookCopy();
    }
}

// A kept file still in the game folder means an earlier run did not give it back. Past both
// checks, the d3d8.dll name is either free or holds our copy, so removeHookCopy may act on it.
void GameLink::RecoverKeptLibrary() {
    if (m_gamePath.empty() || m_os.fileLength(keptPath()) < 0)
        return;
    if (m_os.fileLength(copyPath()) >= 0 && !isOurCopy())
        return; // both are the game's own: leave them for the user
    if (removeHookCopy())
        m_host.DEBG("Gave back the game's own d3d8.dll kept by an earlier run.");
}

// --- the launcher --------------------------------------------------------------------------

bool GameLink::LaunchGame(const std::string& parameters) {
    // The waits below let events run, so a second launch can be requested while the first is still
    // in progress.
    if (m_launching) {
        m_host.messageBox("The game is being launched already.", std::string(AppTitle),
                          MessageIcon::Exclamation, MessageButtons::Ok);
        return false;
    }
    // Covers both a missing file (-1) and an empty one (0).
    if (m_os.fileLength(hookPath()) <= 0) {
        m_host.messageBox("The file '" + hookPath() + "' was not found. Cannot continue.", "Error",
                          MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    // The destructor clears m_launching on every return below, so a failed launch does not block
    // the next.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_launching);

    GameReady = false;
    m_host.DEBG("Copying DXHook.dll to d3d8.dll..");
    if (!installHook())
        return false;
    // Must be above 0, not merely present: an empty file does not count as the hook's copy.
    if (!waitUntil(
            m_limits.deleteAfterGameGone, [this] { return m_os.fileLength(copyPath()) > 0; }, 10)) {
        failure("The hook's copy '" + copyPath() + "' did not appear.");
        return false;
    }

    m_host.DEBG("Launching the game..");
    std::string error;
    if (!m_os.startProgram(m_gamePath, "gta-vc.exe", parameters, error)) {
        failure("Could not start '" + JoinPath(m_gamePath, "gta-vc.exe") + "': " + error + ".");
        removeHookCopy();
        return false;
    }
    // The handle is set by FindGTATick once the window is found and its process opened, so a
    // refused open also runs into this limit.
    if (!waitUntil(
            m_limits.windowAppears, [this] { return m_handle != 0; }, 100)) {
        failure("The game's window did not appear within " +
                FormatFloat(static_cast<float>(m_limits.windowAppears)) + " seconds.");
        abandonLaunch();
        return false;
    }
    m_host.DEBG("ProcessHandle: " + std::to_string(m_handle));
    m_host.DEBG("Bypassing menus..");
    // Also ends when the handle drops to 0, so a game that closed early does not use up the whole
    // limit. The check after the wait tells the two outcomes apart.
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
    // Set only after every step has succeeded; it was cleared before the hook was installed.
    GameReady = true;
    return true;
}

// --- the in-game display -------------------------------------------------------------------

void GameLink::RedefCamera(float posX, float posY, float posZ, float lookX, float lookY,
                           float lookZ) {
    // Slots take the position first, then the point looked at. The signal is written last, when
    // all six slots already hold the new camera.
    const std::array<float, 6> values = {posX, posY, posZ, lookX, lookY, lookZ};
    for (int i = 0; i < 6; ++i)
        WriteGameValue(SlotAddress(GameMemory::FirstCameraSlot + i),
                       values[static_cast<std::size_t>(i)]);
    WriteGameValue(GameMemory::CameraSignalAddress, GameMemory::CameraSignal);
}

void GameLink::ShowIngame() {
    if (m_handle == 0 || m_editor == nullptr)
        return;
    const auto& test = m_editor->test;
    // Two triangles covering the box: NW, SW, SE, then NW, NE, SE.
    const std::array<PointF, 6> vertices = {test[0], test[1], test[5], test[0], test[4], test[5]};
    // Vertex k fills slots 2k and 2k + 1 with its x and y, so the last one, k = 5, fills 10 and
    // 11.
    for (int k = 0; k < 6; ++k) {
        float x = 0, y = 0;
        const PointF& p = vertices[static_cast<std::size_t>(k)];
        PixelToCoord(RoundToInt32Or0(p.x), RoundToInt32Or0(p.y), false, x, y);
        WriteGameValue(SlotAddress(2 * k), x);
        WriteGameValue(SlotAddress(2 * k + 1), y);
    }
    // Written after all twelve slots, so the signal never stands for a half-written box.
    WriteGameValue(GameMemory::BoundsSignalAddress, GameMemory::BoundsSignal);
    // Must come before RedefCamera below, which takes its height from SubZ.
    UpdateCamera();
    PixelToCoord(RoundToInt32Or0(test[3].x), RoundToInt32Or0(m_editor->dot3.y), false, tmpX, tmpY);
    RedefCamera(tmpX, tmpY, SubZ + 100, tmpX, tmpY + 30, 0);
    m_host.letEventsRun();
}

void GameLink::UpdateCamera() {
    // Holding Control keeps the previous SubZ, and with it the camera height, while the box
    // changes.
    if (m_editor == nullptr || m_os.keyHeld(Key::Control))
        return;
    const auto& test = m_editor->test;
    // Box height plus width in pixels, times 3.5: a box 100 wide and 40 high gives 140 + 350 =
    // 490, and ShowIngame then places the camera at 590.
    SubZ = static_cast<float>((test[1].y - test[0].y) * 3.5 + (test[4].x - test[0].x) * 3.5);
}

void GameLink::ScrollMap(float theX, float theY) {
    if (m_editor)
        m_editor->PixelCount = 0;
    // Summed in double and rounded to float once. With ZoomLevel 20 and SubZ 490 the height is
    // 610, and the camera looks at a ground point 30 further along y.
    const auto z = static_cast<float>(static_cast<double>(ZoomLevel) + 100 + SubZ);
    const auto lookY = static_cast<float>(static_cast<double>(theY) + 30);
    RedefCamera(theX, theY, z, theX, lookY, 0);
}

void GameLink::KeyTimerTick() {
    const float x = m_editor ? m_editor->ScrollX : 0;
    const float y = m_editor ? m_editor->ScrollY : 0;
    // Each tick with the key held moves the camera by 20: from ZoomLevel 0 and SubZ 490, Z takes
    // the height from 590 to 570. ZoomLevel has no limit here and can go below zero.
    if (m_os.keyHeld(Key::Z)) {
        ZoomLevel -= 20;
        ScrollMap(x, y);
    }
    if (m_os.keyHeld(Key::X)) {
        ZoomLevel += 20;
        ScrollMap(x, y);
    }
}

void GameLink::writeScroll(float x, float y) {
    // No signal follows these two slots, unlike the box and the camera.
    WriteGameValue(SlotAddress(GameMemory::ScrollXSlot), x);
    WriteGameValue(SlotAddress(GameMemory::ScrollYSlot), y);
}

void GameLink::CameraBoxesChanged(bool showMeCam, const std::array<std::string, 6>& texts) {
    if (!showMeCam)
        return;
    // All six texts are converted before anything is sent, so the game never gets a mix of new and
    // old values.
    std::array<float, 6> v{};
    for (std::size_t i = 0; i < 6; ++i) {
        if (!IsNumeric(texts[i]))
            return; // half-typed boxes send nothing
        v[i] = static_cast<float>(Val(texts[i]));
    }
    RedefCamera(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// Declining a question returns the state from before the click: false for a refused load, true for
// a refused close.
bool GameLink::RenderIngameClicked(bool ticked) {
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
                break;
            }
            if (GameReady)
                break;
            m_host.waitForEvents(50);
        }
        m_host.DEBG("Sending boundaries to game..");
        ShowIngame();
        m_host.DEBG("Ready.");
        return true;
    }
    if (m_handle == 0)
        return false;
    if (m_host.messageBox("Are you sure you want to close the gta: Vice City window?",
                          "Confirmation", MessageIcon::Information,
                          MessageButtons::YesNo) != MessageAnswer::Yes)
        return true;
    // This only asks the game to close. The call below then waits for it, since a running game
    // holds the hook's copy.
    m_os.sendClose(m_window);
    removeHookCopyWaiting(true);
    return false;
}

// The map window's closing does not close the game; it gives the delete a few seconds.
void GameLink::CloseMapWindow() {
    removeHookCopyWaiting(false);
}

} // namespace brindle
