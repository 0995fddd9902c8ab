/*
 * Turns the key of a chosen tree node into calls on a PanelHost: which panel to show, what the
 * tool bar says and which values fill the boxes. For a class's key, the class line is split into
 * tokens and the class selected first; the tag then picks the panel, and its boxes get the tokens
 * at their fields' positions. Nothing is kept between calls.
 */
#include "tree/nodedispatch.h"

#include "config/inidocument.h"
#include "config/serverdocument.h"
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

// Empty only when the position is missing; a token that is present yields a number.
std::optional<std::int32_t> TokenNumber(const std::vector<std::string>& tokens,
                                        std::int32_t position) {
    auto token = Token(tokens, position);
    if (!token)
        return std::nullopt;
    return RoundToInt32Or0(Val(*token));
}

} // namespace

// Prefers the document's own line, found through ClassSource. Without a document, with a negative
// source or when classLine finds nothing, the model's slot text is split instead. A team or class
// out of range gives no tokens, so later lookups come back empty.
std::vector<std::string> ShownClassTokens(const ServerModel& model, const IniDocument* document,
                                          std::int32_t team, std::int32_t cls) {
    if (team < 0 || team >= TeamCount || cls < 0 || cls >= SlotsPerTeam)
        return {};
    const auto t = static_cast<std::size_t>(team), c = static_cast<std::size_t>(cls);
    if (document && model.ClassSource[t][c] >= 0)
        if (const std::optional<std::string> line =
                document->classLine(static_cast<std::size_t>(model.ClassSource[t][c])))
            return ClassTokens(*line); // as the document's edits count them
    return Split(model.ClassSlots[t][c], " ");
}

void ShowNodePanel(const std::string& key, const ServerModel& model, const IniDocument* document,
                   PanelHost& host) {
    const NodeKeyInfo info = ClassifyNodeKey(key);
    std::vector<std::string> tokens;
    std::optional<std::int32_t> modelNumber;

    if (info.Kind == 1) {
        // Without the tag, the key is the suffix that names team and class. It is decoded before
        // the first host call, so a bad key changes nothing on screen.
        auto ref = DecodeClassSuffix(RemoveAll(key, info.Tag));
        if (!ref)
            return; // not a key the tree builds
        tokens = ShownClassTokens(model, document, ref->team, ref->cls);
        modelNumber = TokenNumber(tokens, ClassField.ModelId);
        host.selectClass(ref->team, ref->cls);
        host.setModifying(ref->team, ref->cls);
        host.loadModelPicture(modelNumber.value_or(0));
    }

    const ClassFieldPositions& f = ClassField;
    if (info.Tag == "general") {
        host.showPanel(0);
        host.setToolBar("General", 2, "Configuration");
    } else if (info.Tag == "general2") {
        host.showPanel(1);
        host.setToolBar("More options", 2, "Configuration");
    } else if (info.Tag == "otherlines") {
        // The window shows its own table in the panels' place.
        host.showPanel(NoPanel);
        host.setToolBar("Other lines", Picture::Gear, "Lines no panel shows");
    } else if (info.Tag == "vehicle") {
        host.showPanel(NoPanel);
    } else if (info.Tag == "worldbounds") {
        host.showPanel(NoPanel);
        host.setToolBar("World Boundaries", Picture::Globe, "Configuration");
        // A given document decides alone: if it lacks the key, the map gets an empty text, not the
        // model's.
        host.arrangeTestsAndShowMap(document ? document->general("worldbounds").value_or("")
                                             : model.General.WorldBoundsText);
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
        // The tokens are a copy, so a box whose change rewrites the class line cannot alter the
        // coordinates still to be shown.
        for (int i = 0; i < 3; ++i)
            host.setCoordText(i, Token(tokens, std::array{f.PosX, f.PosY, f.PosZ}[i]));
    } else if (info.Tag == "stat_modelid") {
        host.showPanel(2);
        host.setToolBar("Model ID", 36, "None");
        host.selectModelEntry(modelNumber);
    } else {
        host.showPanel(NoPanel);
        host.setToolBar("Unknown", 1, "Unknown");
    }
}

} // namespace brindle
