#pragma once

// The game link's view of the windows: its log lines go to the map window's debug box, its
// questions to the dialogs, and its waits run the event loop without spinning a core.

#include "core/gamelink/gamelink.h"
#include "core/platform/clock.h"
#include "core/platform/dialogs.h"

#include <QObject>
#include <set>

namespace brindle {

class MapWindow;

class QtGameLinkHost : public GameLinkHost {
  public:
    QtGameLinkHost(MapWindow& map, Dialogs& dialogs, Clock& clock)
        : m_map(map), m_dialogs(dialogs), m_clock(clock) {}
    void DEBG(const std::string& what) override;
    MessageAnswer messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons) override {
        return m_dialogs.messageBox(text, title, icon, buttons);
    }
    void letEventsRun() override;
    void waitForEvents(int milliseconds) override;
    double seconds() override { return m_clock.seconds(); }

  private:
    MapWindow& m_map;
    Dialogs& m_dialogs;
    Clock& m_clock;
};

// Ctrl, Z and X as the program's own windows see them.
class KeyStateTracker : public QObject {
  public:
    explicit KeyStateTracker(QObject* parent = nullptr);
    bool held(int virtualKey) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::set<int> m_down;
};

} // namespace brindle
