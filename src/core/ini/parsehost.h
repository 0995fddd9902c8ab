#pragma once

// What reading an INI needs from the window around it. The main window implements it; a
// recording host serves the dump and the tests. The calls are named after what they do on
// screen, in the order the reader makes them.

#include "core/platform/messagebox.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace brindle {

// The panel controls a read fills, in the order dumps list them.
enum class PanelControl : std::size_t {
    maxPlayers,
    listenPort,
    needPasswordYes,
    needPasswordNo,
    passwordBox,
    adminPasswordBox,
    serverNameBox,
    gameModeBox,
    modeVersionBox,
    teamsOption,
    freeForAllOption,
    charSelX,
    charSelY,
    charSelZ,
    camPosX,
    camPosY,
    camPosZ,
    camLookX,
    camLookY,
    camLookZ,
    masterListYes,
    masterListNo,
    radarYes,
    radarNo,
    friendlyFireYes,
    friendlyFireNo,
    rconPortBox,
    rconMaxUsersBox,
    Count
};
inline constexpr std::size_t PanelControlCount = static_cast<std::size_t>(PanelControl::Count);

struct PanelControlInfo {
    const char* name;
    bool isOption;
    bool designChecked; // option buttons only
};
const PanelControlInfo& Info(PanelControl control);

// The other button of an option pair (needPasswordYes <-> needPasswordNo, ...); Count for text
// boxes.
PanelControl Partner(PanelControl option);

inline constexpr std::string_view AppTitle = "Brindle";

class ParseHost {
  public:
    virtual ~ParseHost() = default;
    virtual std::string timeOfDay() = 0;
    virtual void debugLog(const std::string& message) = 0;
    virtual void ExpandForm() = 0;
    virtual void ArrangeTests(const std::string& worldBounds) = 0;
    virtual void setPanelText(PanelControl control, const std::string& text) = 0;
    // Selecting an option button clears its partner.
    virtual void selectOption(PanelControl control) = 0;
    virtual void messageBox(const std::string& text, const std::string& title,
                            MessageIcon icon) = 0;
};

} // namespace brindle
