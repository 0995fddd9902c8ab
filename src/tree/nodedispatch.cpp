#include "tree/nodedispatch.h"

#include "config/textutil.h"
#include "config/treebuild.h"

#include <array>
#include <vector>

namespace brindle {
namespace {

std::optional<std::string> Token(const std::vector<std::string>& tokens, std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= tokens.size())
        return std::nullopt;
    return tokens[static_cast<std::size_t>(position)];
}

std::optional<std::int32_t> TokenNumber(const std::vector<std::string>& tokens,
                                        std::int32_t position) {
    auto token = Token(tokens, position);
    if (!token)
        return std::nullopt;
    return RoundToInt32Or0(Val(*token));
}

} // namespace

void ShowNodePanel(const std::string& key, ServerModel& model, PanelHost& host) {
    const NodeKeyInfo info = ClassifyNodeKey(key);
    std::vector<std::string> tokens;
    std::optional<std::int32_t> modelNumber;

    if (info.Kind == 1) {
        auto ref = DecodeClassSuffix(RemoveAll(key, info.Tag));
        if (!ref)
            return; // not a key the tree builds
        const std::string& line = model.ClassSlots[static_cast<std::size_t>(ref->team)]
                                                  [static_cast<std::size_t>(ref->cls)];
        tokens = Split(line, " ");
        modelNumber = TokenNumber(tokens, model.ClassField.ModelId);
        model.CurrentTeam = ref->team;
        model.CurrentClass = ref->cls;
        host.setModifying(model.CurrentTeam, model.CurrentClass);
        host.loadModelPicture(modelNumber.value_or(0));
    } else {
        host.letEventsRun();
    }

    const ClassFieldPositions& f = model.ClassField;
    if (info.Tag == "general") {
        host.showPanel(0);
        host.setToolBar("General", 2, "Configuration");
    } else if (info.Tag == "general2") {
        host.showPanel(1);
        host.setToolBar("More options", 2, "Configuration");
    } else if (info.Tag == "vehicle") {
        host.showPanel(NoPanel);
    } else if (info.Tag == "worldbounds") {
        host.showPanel(NoPanel);
        host.setToolBar("World Boundaries", Picture::Globe, "Configuration");
        host.arrangeTestsAndShowMap(model.General.WorldBoundsText);
    } else if (info.Tag == "stat_weapon") {
        host.showPanel(4);
        host.setToolBar("Weapons", 38, "None");
        for (int slot = 0; slot < 3; ++slot) {
            const WeaponField& w = f.Weapons[static_cast<std::size_t>(slot)];
            host.selectWeapon(TokenNumber(tokens, w.WeaponId), slot);
            host.setRoundsText(slot, Token(tokens, w.Rounds));
        }
    } else if (info.Tag == "stat_position") {
        host.showPanel(3);
        host.setToolBar("Coords", 37, "None");
        // Each box's change writes all three into the line: a box the line has no token for
        // is emptied first, so the previous class's values never reach this line.
        const std::array<std::optional<std::string>, 3> coords = {
            Token(tokens, f.PosX), Token(tokens, f.PosY), Token(tokens, f.PosZ)};
        for (int i = 0; i < 3; ++i)
            if (!coords[static_cast<std::size_t>(i)])
                host.setCoordText(i, std::nullopt);
        for (int i = 0; i < 3; ++i)
            if (coords[static_cast<std::size_t>(i)])
                host.setCoordText(i, coords[static_cast<std::size_t>(i)]);
    } else if (info.Tag == "stat_modelid") {
        host.showPanel(2);
        host.setToolBar("Model ID", 36, "None");
        host.selectModelEntry(modelNumber);
    } else {
        host.showPanel(NoPanel);
        host.setToolBar("Unknown", 1, "Unknown");
    }
    host.letEventsRun();
}

} // namespace brindle
