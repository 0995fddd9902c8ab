#include "map/boundseditor.h"

#include "config/textutil.h"
#include "map/maptransform.h"

#include <optional>
#include <vector>

namespace brindle {

namespace {

std::int32_t Whole(double pixel) {
    return RoundToInt32Or0(pixel);
}

float WorldX(const PointF& p) {
    float x = 0, y = 0;
    PixelToCoord(Whole(p.x), Whole(p.y), false, x, y);
    return x;
}

float WorldY(const PointF& p) {
    float x = 0, y = 0;
    PixelToCoord(Whole(p.x), Whole(p.y), false, x, y);
    return y;
}

} // namespace

void BoundsEditor::mousePress(MouseButton button, double x, double y) {
    if (button == MouseButton::Left) {
        StartX = Whole(x);
        StartY = Whole(y);
        Rectangle_Enabled = true;
    } else if (button == MouseButton::Right) {
        spot = {x - 3, y - 3};
        float worldX = 0, worldY = 0;
        PixelToCoord(Whole(spot.x), Whole(spot.y), false, worldX, worldY);
        lblCoordinates = "X: " + FormatFloat(worldX) + "  Y: " + FormatFloat(worldY);
        m_game->redefCamera(worldX, worldY, m_game->subZ() + 100, worldX, worldY + 30, -10);
    }
}

void BoundsEditor::mouseMove(bool leftAlone, double x, double y) {
    if (leftAlone && Rectangle_Enabled)
        DrawSquare(x, y);
    else
        Rectangle_Enabled = false;

    if (renderIngame) {
        PixelToCoord(Whole(x), Whole(y), false, ScrollX, ScrollY);
        m_game->writeScroll(ScrollX, ScrollY);
        ++PixelCount;
        if (!Rectangle_Enabled && PixelCount > 15) {
            PixelCount = 0;
            m_game->scrollMap(ScrollX, ScrollY);
        }
    }
}

void BoundsEditor::DrawSquare(double x, double y) {
    rectangleShown = false;
    if (x < StartX || y < StartY) {
        BoundsValid = false;
        return;
    }
    rectangleShown = true;
    EndX = Whole(x);
    EndY = Whole(y);

    const double sx = StartX, sy = StartY, ex = EndX, ey = EndY;
    test[4] = {ex, sy};
    dot1 = {ex + (sx - ex) / 2, sy};
    test[1] = {sx, ey};
    dot2 = {ex, ey + (sy - ey) / 2};
    test[5] = {ex, ey};
    dot3 = {sx, sy + (ey - sy) / 2};
    test[0] = {sx, sy};
    dot4 = {sx + (ex - sx) / 2, ey};
    test[3] = dot1;
    test[2] = dot4;

    UpperY = WorldY(dot1);
    LowerY = WorldY(dot4);
    UpperX = WorldX(dot2);
    LowerX = WorldX(dot3);

    if (LowerX <= UpperX && LowerY <= UpperY) {
        BoundsValid = true;
        lblStatus = "Calculating boundaries...";
        if (renderIngame)
            m_game->showIngame();
    } else {
        BoundsValid = false;
    }
}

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

bool BoundsEditor::ArrangeTests(const std::string& worldBounds, std::string& why) {
    std::vector<std::string> pieces = Split(FixSpaces(worldBounds), " ");
    if (pieces.size() < 4 || pieces[3].empty()) {
        why = "worldbounds '" + worldBounds + "' has fewer than four numbers; the box is kept.";
        return false;
    }
    for (int i = 0; i < 4; ++i)
        if (!IsNumeric(pieces[static_cast<std::size_t>(i)])) {
            why = "worldbounds '" + worldBounds + "': '" + pieces[static_cast<std::size_t>(i)] +
                  "' is not a number; the box is kept.";
            return false;
        }
    // Upper x, lower x, upper y, lower y: two columns, then two rows.
    std::array<std::optional<std::int32_t>, 4> pixels{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto value = static_cast<float>(Val(pieces[i]));
        pixels[i] = i < 2 ? PixelColumn(value, false) : PixelRow(value, false);
        // Without its pixel the box would be placed from the markers of the last one.
        if (!pixels[i]) {
            why = "worldbounds '" + worldBounds + "': '" + pieces[i] +
                  "' lies too far off the map: its pixel does not fit a 32-bit integer; the "
                  "box is kept.";
            return false;
        }
    }
    const std::int32_t upperX = *pixels[0], lowerX = *pixels[1], upperY = *pixels[2],
                       lowerY = *pixels[3];
    test[0] = {static_cast<double>(upperX), static_cast<double>(upperY)};
    test[1] = {static_cast<double>(lowerX), static_cast<double>(upperY)};
    test[2] = {static_cast<double>(upperX), static_cast<double>(lowerY)};
    test[3] = {static_cast<double>(lowerX), static_cast<double>(lowerY)};

    StartX = lowerX;
    StartY = upperY;
    DrawSquare(upperX, lowerY);

    WorldBounds = "WorldBounds = " + worldBounds;
    lblStatus = DragHint;
    txtUpperX = pieces[0];
    txtLowerX = pieces[1];
    txtUpperY = pieces[2];
    txtLowerY = pieces[3];
    return true;
}

void BoundsEditor::clearBox() {
    rectangleShown = false;
    Rectangle_Enabled = false;
    BoundsValid = false;
    WorldBounds = "WorldBounds = 0.0 0.0 0.0 0.0";
    txtUpperX = txtLowerX = txtUpperY = txtLowerY = "0.0";
    lblStatus = DragHint;
}

} // namespace brindle
