/*
 * Turns a tree key into calls on the panel host. The key is classified first; for a class key the
 * class is decoded, its tokens are read and the host is told which class is current. Then the tag
 * picks the panel, the tool bar text and the values for the controls. Tokens come from the open
 * document where it has the line, else from the model.
 */
#include "core/edit/nodedispatch.h"

#include "core/edit/classline.h"
#include "core/edit/serverdocument.h"
#include "core/ini/inidocument.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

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
    // A token that exists yields a number whatever its text, so an empty result means only that
    // the line has no such position.
    return RoundToInt32Or0(Val(*token));
}

} // namespace

std::vector<std::string> ShownClassTokens(const ServerModel& model, const IniDocument* document,
                                          std::int32_t team, std::int32_t cls) {
    // Each of the three conditions may fail by itself: no document, a slot without a line of its
    // own, or no such line in the document. Either way the slot's text below is used.
    if (document)
        if (const std::optional<std::size_t> source = ClassSourceOf(model, team, cls))
            if (const std::optional<std::string> line = document->classLine(*source))
                return ClassTokens(*line); // as the document's edits count them
    const std::string* slot = ClassLine(model, team, cls);
    return slot ? Split(*slot, " ") : std::vector<std::string>{};
}

void ShowNodePanel(const std::string& key, const ServerModel& model, const IniDocument* document,
                   PanelHost& host) {
    const NodeKeyInfo info = ClassifyNodeKey(key);
    std::vector<std::string> tokens;
    std::optional<std::int32_t> modelNumber;

    if (info.Kind == 1) {
        auto ref = DecodeClassSuffix(RemoveAll(key, info.Tag));
        // Returning before the first host call leaves the window as it was.
        if (!ref)
            return; // not a key the tree builds
        tokens = ShownClassTokens(model, document, ref->team, ref->cls);
        modelNumber = TokenNumber(tokens, ClassField.ModelId);
        host.selectClass(ref->team, ref->cls);
        host.SetModifying(ref->team, ref->cls);
        // A missing model token loads picture 0, but modelNumber itself stays empty so that the
        // model list can tell the two apart.
        host.loadModelPicture(modelNumber.value_or(0));
    }

    const ClassFieldPositions& f = ClassField;
    if (info.Tag == "general") {
        host.ShowPanel(0);
        host.SetToolBar("General", 2, "Configuration");
    } else if (info.Tag == "general2") {
        host.ShowPanel(1);
        host.SetToolBar("More options", 2, "Configuration");
    } else if (info.Tag == "otherlines") {
        // The window shows its own table in the panels' place.
        host.ShowPanel(NoPanel);
        host.SetToolBar("Other lines", Picture::Gear, "Lines no panel shows");
    } else if (info.Tag == "vehicle") {
        // The tool bar is not set here, so it keeps its earlier content.
        host.ShowPanel(NoPanel);
    } else if (info.Tag == "worldbounds") {
        host.ShowPanel(NoPanel);
        host.SetToolBar("World Boundaries", Picture::Globe, "Configuration");
        // With a document open its own value wins, and a missing key gives empty text; the model's
        // text is not a fallback then.
        host.arrangeTestsAndShowMap(document ? document->general("worldbounds").value_or("")
                                             : model.General.WorldBoundsText);
    } else if (info.Tag == "stat_weapon") {
        host.ShowPanel(4);
        host.SetToolBar("Weapons", 38, "None");
        for (int slot = 0; slot < 3; ++slot) {
            const WeaponField& w = f.Weapons[static_cast<std::size_t>(slot)];
            host.SelectWeapon(TokenNumber(tokens, w.WeaponId), slot);
            host.setRoundsText(slot, Token(tokens, w.Rounds));
        }
    } else if (info.Tag == "stat_position") {
        host.ShowPanel(3);
        host.SetToolBar("Coords", 37, "None");
        // The array maps box 0, 1, 2 to the token positions of x, y and z, which need not be
        // adjacent.
        for (int i = 0; i < 3; ++i)
            host.setCoordText(i, Token(tokens, std::array{f.PosX, f.PosY, f.PosZ}[i]));
    } else if (info.Tag == "stat_modelid") {
        host.ShowPanel(2);
        host.SetToolBar("Model ID", 36, "None");
        host.SelectModelEntry(modelNumber);
    } else {
        host.ShowPanel(NoPanel);
        host.SetToolBar("Unknown", 1, "Unknown");
    }
}

} // namespace brindle
