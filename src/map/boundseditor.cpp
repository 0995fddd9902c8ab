/*
 * Turns a mouse drag, or the text of an INI's world bounds, into one box on the map picture and
 * keeps the texts shown for it. Both inputs go through DrawSquare, which sets the corner pixels,
 * the world limits and BoundsValid; after a drag mouseRelease composes the WorldBounds line from
 * those limits, while ArrangeTests keeps the file's own spelling. A drag needs its press first, as
 * that sets the start corner. With renderIngame on, valid boxes and the mouse position also go to
 * the game.
 */
#include "map/boundseditor.h"

#include "config/textutil.h"
#include "world/maptransform.h"

#include <array>
#include <optional>
#include <vector>

namespace brindle {

namespace {

std::int32_t Whole(double pixel) {
    return RoundToInt32Or0(pixel);
}

} // namespace

// Crossed sides are tested first, since the later tests take the sides as ordered. Equal sides
// pass: a box with west and east both 40 is one pixel wide and can still be seen.
std::string BoundsEditor::ArrangedStatus(const std::string& worldBounds, const PixelBox& pixels) {
    if (pixels.west > pixels.east || pixels.north > pixels.south)
        return "The INI's world bounds \"" + worldBounds +
               "\" are invalid: an upper bound lies below its lower one.";
    const std::int32_t size = MapRegion::LargePicture;
    if (pixels.east < 0 || pixels.west >= size || pixels.south < 0 || pixels.north >= size)
        return "The INI's world bounds \"" + worldBounds + "\" lie outside the map.";
    // Around the whole map no side of the box is on the picture: nothing would be seen.
    if (pixels.west < 0 && pixels.east >= size && pixels.north < 0 && pixels.south >= size)
        return "The INI's world bounds \"" + worldBounds + "\" lie around the whole map.";
    return DragHint;
}

void BoundsEditor::mousePress(MouseButton button, double x, double y) {
    if (button == MouseButton::Left) {
        StartX = Whole(x);
        StartY = Whole(y);
        Rectangle_Enabled = true;
    } else if (button == MouseButton::Right) {
        // The point used lies three pixels left of and above the click: a click at (103, 203)
        // reads pixel (100, 200).
        spot = {x - 3, y - 3};
        float worldX = 0, worldY = 0;
        PixelToCoord(Whole(spot.x), Whole(spot.y), false, worldX, worldY);
        lblCoordinates = "X: " + FormatFloat(worldX) + "  Y: " + FormatFloat(worldY);
        m_game->redefCamera(worldX, worldY, m_game->subZ() + 100, worldX, worldY + 30, -10);
    }
}

void BoundsEditor::mouseMove(bool leftAlone, double x, double y) {
    // Once a move comes without the left button alone, the drag is over: only a new left press
    // sets Rectangle_Enabled again.
    if (leftAlone && Rectangle_Enabled)
        DrawSquare(x, y);
    else
        Rectangle_Enabled = false;

    if (renderIngame) {
        PixelToCoord(Whole(x), Whole(y), false, ScrollX, ScrollY);
        m_game->writeScroll(ScrollX, ScrollY);
        ++PixelCount;
        // Counts mouse moves, not distance: from zero, the 16th move calls scrollMap. Moves during
        // a drag count too, so the first one after it may scroll at once.
        if (!Rectangle_Enabled && PixelCount > 15) {
            PixelCount = 0;
            m_game->scrollMap(ScrollX, ScrollY);
        }
    }
}

void BoundsEditor::DrawSquare(double x, double y) {
    rectangleShown = false;
    // A box grows only right and down from its start: from (50, 50), a move to (49, 80) hides the
    // outline and leaves the end corner and world limits as they were.
    if (x < StartX || y < StartY) {
        BoundsValid = false;
        return;
    }
    rectangleShown = true;
    EndX = Whole(x);
    EndY = Whole(y);

    drawn = {StartX, StartY, EndX, EndY};
    const WorldBox box = drawnBox();
    UpperX = box.upperX;
    LowerX = box.lowerX;
    UpperY = box.upperY;
    LowerY = box.lowerY;

    if (LowerX <= UpperX && LowerY <= UpperY) {
        BoundsValid = true;
        lblStatus = "Calculating boundaries...";
        if (renderIngame)
            m_game->showIngame(box);
    } else {
        BoundsValid = false;
    }
}

// A click without a move gets here with the last box's BoundsValid and limits. An invalid box
// empties WorldBounds, so callers must check BoundsValid before cutting the line up.
void BoundsEditor::mouseRelease() {
    if (!BoundsValid) {
        WorldBounds.clear();
        lblStatus = "Sorry, specified boundaries were invalid.";
        txtUpperX = txtLowerX = txtUpperY = txtLowerY = "0.0";
        return;
    }
    txtUpperX = FormatFloat(UpperX);
    txtLowerX = FormatFloat(LowerX);
    txtUpperY = FormatFloat(UpperY);
    txtLowerY = FormatFloat(LowerY);
    WorldBounds =
        "WorldBounds = " + txtUpperX + " " + txtLowerX + " " + txtUpperY + " " + txtLowerY;
    lblStatus = DragHint;
}

// Numbers after the fourth are ignored. On failure the result is empty and why holds the reason;
// on success why is left untouched.
std::optional<PixelBox> PlaceWorldBounds(const std::string& worldBounds, std::string& why) {
    std::vector<std::string> pieces = Split(FixSpaces(worldBounds), " ");
    if (pieces.size() < 4 || pieces[3].empty()) {
        why = "worldbounds '" + worldBounds + "' has fewer than four numbers; the box is kept.";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 4; ++i)
        if (!IsNumeric(pieces[i])) {
            why = "worldbounds '" + worldBounds + "': '" + pieces[i] +
                  "' is not a number; the box is kept.";
            return std::nullopt;
        }
    // Upper x, lower x, upper y, lower y: two columns, then two rows.
    std::array<std::int32_t, 4> pixels{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto value = static_cast<float>(Val(pieces[i]));
        const std::optional<std::int32_t> pixel =
            i < 2 ? PixelColumn(value, false) : PixelRow(value, false);
        // Without its pixel the box would be placed from the sides of the last one.
        if (!pixel) {
            why = "worldbounds '" + worldBounds + "': '" + pieces[i] +
                  "' lies too far off the map: its pixel does not fit a 32-bit integer; the "
                  "box is kept.";
            return std::nullopt;
        }
        pixels[i] = *pixel;
    }
    // Start corner first, in the order DrawSquare fills drawn: lower x and upper y, because y
    // grows northwards while pixel rows grow downwards.
    return PixelBox{pixels[1], pixels[2], pixels[0], pixels[3]};
}

bool BoundsEditor::ArrangeTests(const std::string& worldBounds, std::string& why) {
    const std::optional<PixelBox> pixels = PlaceWorldBounds(worldBounds, why);
    if (!pixels) {
        // The line and the boxes keep what they showed; the status says it is not the file's.
        lblStatus = "The INI's world bounds \"" + worldBounds + "\" are invalid.";
        return false;
    }
    StartX = pixels->west;
    StartY = pixels->north;
    DrawSquare(pixels->east, pixels->south);

    // PlaceWorldBounds has accepted this same split, so four pieces exist. The texts are set after
    // DrawSquare because it writes lblStatus too; crossed sides still return true and are told
    // only by the status.
    const std::vector<std::string> pieces = Split(FixSpaces(worldBounds), " ");
    WorldBounds = "WorldBounds = " + worldBounds;
    lblStatus = ArrangedStatus(worldBounds, *pixels);
    txtUpperX = pieces[0];
    txtLowerX = pieces[1];
    txtUpperY = pieces[2];
    txtLowerY = pieces[3];
    return true;
}

// With BoundsValid false, a later click without a drag reports invalid bounds instead of bringing
// the removed box back.
void BoundsEditor::clearBox() {
    rectangleShown = false;
    Rectangle_Enabled = false;
    BoundsValid = false;
    WorldBounds = "WorldBounds = 0.0 0.0 0.0 0.0";
    txtUpperX = txtLowerX = txtUpperY = txtLowerY = "0.0";
    lblStatus = DragHint;
}

} // namespace brindle
