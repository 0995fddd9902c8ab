#pragma once

// What a click on a tree node does: which class becomes current, which panel shows, what the
// tool bar says, and what the panel's controls are filled with: the file's class line as it now
// stands. Filling writes nothing; only the user's own input in a control is an edit.

#include "core/ini/servermodel.h"

#include <cstdint>
#include <optional>
#include <string>

#include <vector>

namespace brindle {

class IniDocument;

inline constexpr int NoPanel = 500;

class PanelHost {
  public:
    virtual ~PanelHost() = default;
    // The class the class panels edit from now on: comes before anything of its panels.
    virtual void selectClass(std::int32_t team, std::int32_t cls) = 0;
    virtual void SetModifying(std::int32_t team, std::int32_t cls) = 0;
    // Shows the model's picture in the tool bar and on the spawn map; false when it could
    // not be loaded (both pictures are then cleared).
    virtual bool loadModelPicture(std::int32_t modelNumber) = 0;
    virtual void ShowPanel(int index) = 0;
    virtual void SetToolBar(const std::string& caption, int image,
                            const std::string& secondary) = 0;
    virtual void arrangeTestsAndShowMap(const std::string& worldBounds) = 0;
    // The panels' fillers. Empty stands for a token the class line does not have: the
    // control then shows an empty field and nothing is written back.
    virtual void SelectModelEntry(std::optional<std::int32_t> modelNumber) = 0;
    virtual void SelectWeapon(std::optional<std::int32_t> weaponNumber, int slot) = 0;
    virtual void setRoundsText(int slot, const std::optional<std::string>& text) = 0;
    virtual void setCoordText(int index, const std::optional<std::string>& text) = 0;
};

// The tokens a class's panels show: the file's line when the slot has one and a file is open,
// else the line as the read placed it.
std::vector<std::string> ShownClassTokens(const ServerModel& model, const IniDocument* document,
                                          std::int32_t team, std::int32_t cls);

// Without a document the panels show what the read placed.
void ShowNodePanel(const std::string& key, const ServerModel& model, const IniDocument* document,
                   PanelHost& host);

} // namespace brindle
