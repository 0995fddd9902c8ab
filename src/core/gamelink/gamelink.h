#pragma once

// The game link: attaching to the running game, the launcher that starts it with the hook
// library, and the in-game display of the boundary box and the free camera. All of it over
// GameOs, so the same logic runs on Windows, under Wine on Linux, and in tests.

#include "core/gamelink/gamememory.h"
#include "core/gamelink/gameos.h"
#include "core/gamelink/mapgamelink.h"
#include "core/ini/parsehost.h"

#include <array>
#include <string>

namespace brindle {

// What the link needs from the windows around it.
class GameLinkHost {
  public:
    virtual ~GameLinkHost() = default;
    // A line in the map window's debug box.
    virtual void DEBG(const std::string& what) = 0;
    virtual MessageAnswer messageBox(const std::string& text, const std::string& title,
                                     MessageIcon icon, MessageButtons buttons) = 0;
    // Lets pending events run once.
    virtual void letEventsRun() = 0;
    // Lets events run, sleeping when there are none, for up to `milliseconds`.
    virtual void waitForEvents(int milliseconds) = 0;
    virtual double seconds() = 0;
};

// How long the link waits before it gives up, in seconds.
struct GameLinkLimits {
    double windowAppears = 60;
    double playerInGame = 300;
    double gameCloses = 60;
    double deleteAfterGameGone = 10;
};

inline constexpr const char* DefaultLaunchParameters = "-skipmenu -nopeds -boundaries";

class GameLink : public MapGameLink {
  public:
    GameLink(GameOs& os, GameLinkHost& host, std::string programFolder);

    void setGamePath(const std::string& gamePath) { m_gamePath = gamePath; }
    void setLimits(const GameLinkLimits& limits) { m_limits = limits; }

    // Attaching (every 100 ms).
    void FindGTATick();
    std::int32_t ReadGameLong(GameAddress address);
    void WriteGameValue(GameAddress address, float value);
    void WriteGameValue(GameAddress address, std::int32_t value);
    std::int32_t PlayerPointer() { return ReadGameLong(GameMemory::PlayerPointer); }

    // The launcher. False when it stopped before the player was in the game.
    bool LaunchGame(const std::string& parameters);

    // The in-game display and camera.
    void RedefCamera(float posX, float posY, float posZ, float lookX, float lookY,
                     float lookZ) override;
    // Sends the box as its two triangles, then puts the camera above its middle.
    void ShowIngame(const WorldBox& box) override;
    void ScrollMap(float theX, float theY) override;
    // Z lowers and X raises the camera above the map point (x, y); true when it moved.
    bool KeyTimerTick(float x, float y);
    // The six camera boxes changed; nothing is sent until all six hold numbers.
    void CameraBoxesChanged(bool showMeCam, const std::array<std::string, 6>& texts);
    // The "ShowMe Ingame" box was clicked into `ticked`; returns the state it ends in.
    // A launch ends by showing `box`.
    bool RenderIngameClicked(bool ticked, const WorldBox& box);
    // Closing the map window: the hook's copy goes, a kept d3d8.dll comes back.
    void CloseMapWindow();
    // At start-up: puts back a d3d8.dll kept aside by a run that ended without cleaning up.
    void RecoverKeptLibrary();

    // MapGameLink
    void writeScroll(float x, float y) override;
    float cameraSubZ() const override { return SubZ; }

    ProcessHandle processHandle() const { return m_handle; }
    WindowId gameWindow() const { return m_window; }
    bool GameReady = false;
    float SubZ = 0, ZoomLevel = 0, tmpX = 0, tmpY = 0;

    std::string hookPath() const; // DXHook.dll beside the program
    std::string copyPath() const; // d3d8.dll in the game folder
    std::string keptPath() const; // the user's own d3d8.dll, kept aside while ours is there

  private:
    // Without Ctrl held, the camera's height follows the box's size.
    void UpdateCamera(const PixelBox& box);
    std::string placedPath() const;  // the record of the copy we placed
    std::string newCopyPath() const; // our copy before it takes the library's name
    bool installHook();
    // Takes back what a launch placed: our copy goes (only while it is still the file we
    // recorded), a kept file comes back, the record goes. Says so when `tell`. False only
    // while our copy cannot be deleted yet; then nothing else has changed.
    bool takeBack(bool tell);
    // takeBack, retried for up to `limit` seconds; says so when it gives up.
    bool takeBackWaiting(double limit);
    // After the close request: takeBack until the game has gone, within the limits.
    void closeGameTakingBack();
    void abandonLaunch();
    bool waitUntil(double limit, const auto& done, int pollMilliseconds);
    void sayUnavailableOnce();
    void failure(const std::string& text);

    GameOs& m_os;
    GameLinkHost& m_host;
    std::string m_programFolder;
    std::string m_gamePath;
    GameLinkLimits m_limits;
    WindowId m_window = 0;
    ProcessId m_processId = 0;
    ProcessHandle m_handle = 0;
    bool m_launching = false;
    bool m_unavailableSaid = false;
};

} // namespace brindle
