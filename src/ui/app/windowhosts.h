/*
 * Lets the core drive the main window through two thin adapters, one used while a file is read and
 * one when a tree node is shown. The overrides forward to the main window, its panels, the map or
 * the dialogs and keep no state between calls. The references are not owned, so the window, map,
 * dialogs and clock must outlive the hosts.
 */
#pragma once

// What the core asks of the window, done on its controls: the read's host (ParseHost) and the
// tree dispatch's (PanelHost). The main window owns one of each and hands them to the core.

#include "core/edit/nodedispatch.h"
#include "core/ini/parsehost.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brindle {

class Clock;
class Dialogs;
class MainWindow;
class MapWindow;

class WindowParseHost final : public ParseHost {
  public:
    WindowParseHost(MainWindow& window, MapWindow& map, Dialogs& dialogs, Clock& clock)
        : m_window(window), m_map(map), m_dialogs(dialogs), m_clock(clock) {}

    std::string timeOfDay() override;
    void debugLog(const std::string& message) override;
    void ExpandForm() override;
    void ArrangeTests(const std::string& worldBounds) override;
    void setPanelText(PanelControl control, const std::string& text) override;
    // Goes through MainWindow::fillControl as setPanelText does; passing no text instead of a
    // string is what marks the call as a choice.
    void selectOption(PanelControl control) override;
    void messageBox(const std::string& text, const std::string& title, MessageIcon icon) override;

  private:
    MainWindow& m_window;
    MapWindow& m_map;
    Dialogs& m_dialogs;
    Clock& m_clock;
};

class WindowPanelHost final : public PanelHost {
  public:
    WindowPanelHost(MainWindow& window, MapWindow& map, std::string programFolder)
        : m_window(window), m_map(map), m_programFolder(std::move(programFolder)) {}

    void selectClass(std::int32_t team, std::int32_t cls) override;
    void SetModifying(std::int32_t team, std::int32_t cls) override;
    // One load, at the window's device pixel ratio, serves both the tool bar and the spawn panel's
    // pin. False means the loaded pixmap was null.
    bool loadModelPicture(std::int32_t modelNumber) override;
    void ShowPanel(int index) override;
    void SetToolBar(const std::string& caption, int image, const std::string& secondary) override;
    void arrangeTestsAndShowMap(const std::string& worldBounds) override;
    void SelectModelEntry(std::optional<std::int32_t> modelNumber) override;
    void SelectWeapon(std::optional<std::int32_t> weaponNumber, int slot) override;
    void setRoundsText(int slot, const std::optional<std::string>& text) override;
    void setCoordText(int index, const std::optional<std::string>& text) override;

  private:
    MainWindow& m_window;
    MapWindow& m_map;
    // The host's own copy; loadModelPicture builds each picture's path from it.
    std::string m_programFolder;
};

} // namespace brindle
