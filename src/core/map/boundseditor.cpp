/*
 * Edits the world bounds as a box on the large map picture and as four numbers in the order upper
 * x, lower x, upper y, lower y. With the mouse, a press grips the shown box or anchors a new one,
 * moves pass through DrawSquare, and the release writes the numbers and the line. From the INI,
 * ArrangeTests places the value by PlaceWorldBounds and draws it the same way, but keeps the
 * file's own text. Both paths share the corners StartX to EndY, and DrawSquare measures from the
 * start corner, so that must be set first.
 */
#include "core/map/boundseditor.h"

#include "core/text/textutil.h"
#include "core/world/maptransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace brindle {

namespace {

std::int32_t Whole(double pixel) {
    return RoundToInt32Or0(pixel);
}

// The picture's pixels run from 0 to size - 1, so a west or north side at 0 would still be seen,
// while an east or south side at size is already off it.
bool Around(const PixelBox& pixels) {
    const std::int32_t size = MapRegion::LargePicture;
    return pixels.west < 0 && pixels.east >= size && pixels.north < 0 && pixels.south >= size;
}

} // namespace

// The order of the tests matters: an inverted box is reported first, since the tests after it take
// west and north as the smaller sides. Rows grow southwards, so the upper y is the smaller row.
std::string BoundsEditor::ArrangedStatus(const std::string& worldBounds, const PixelBox& pixels) {
    if (pixels.west > pixels.east || pixels.north > pixels.south)
        return "The INI's world bounds \"" + worldBounds +
               "\" are invalid: an upper bound lies below its lower one.";
    const std::int32_t size = MapRegion::LargePicture;
    if (pixels.east < 0 || pixels.west >= size || pixels.south < 0 || pixels.north >= size)
        return "The INI's world bounds \"" + worldBounds + "\" lie outside the map.";
    // Around the whole map no side of the box is on the picture: nothing would be seen.
    if (Around(pixels))
        return AroundTheMap;
    return DragHint;
}

bool BoundsEditor::aroundTheMap() const {
    // The corners keep their old values when the box is hidden, so they count only while
    // rectangleShown is set.
    return rectangleShown && Around({StartX, StartY, EndX, EndY});
}

void BoundsEditor::noBoundsLine() {
    // Called first, as clearBox sets a status of its own.
    clearBox();
    statusText = NoBoundsLine;
}

// Returns the message to show, or an empty string when the typed text can be used. Sides 0 and 1
// are the x bounds, 2 and 3 the y bounds.
std::string WorldBoundsSideProblem(int side, const std::string& typed) {
    const std::string name = SideNames[std::clamp(side, 0, 3)];
    const std::string example = "a number of world units such as 1500 or -850.5";
    const std::size_t first = typed.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "Empty: type the " + name + " as " + example + ".";
    const std::string number = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    // Only what every reader of the file takes for a number: no exponent, hex or comma.
    std::size_t at = number[0] == '-' || number[0] == '+' ? 1 : 0;
    std::size_t digits = 0, points = 0;
    for (; at < number.size(); ++at) {
        if (number[at] >= '0' && number[at] <= '9')
            ++digits;
        else if (number[at] == '.' && points == 0)
            ++points;
        else
            break;
    }
    // The scan stops at the first character that does not fit, so "1.2.3" ends early at its second
    // point. "-." is scanned to its end but has no digit.
    if (at != number.size() || digits == 0) {
        std::string pointed = number;
        std::replace(pointed.begin(), pointed.end(), ',', '.');
        // The point is suggested only if the result would pass: "12,5" leads to "12.5", while
        // "1,500,000" would become "1.500.000" and gets the general message. The call cannot go
        // deeper than one level, as its text has no comma left.
        if (pointed != number && WorldBoundsSideProblem(side, pointed).empty())
            return "'" + number + "' is not a number: decimals take a point, as in " + pointed +
                   ".";
        return "'" + number + "' is not a number: type the " + name + " as " + example + ".";
    }
    const auto value = static_cast<float>(Val(number));
    // x bounds become columns and y bounds rows; a number without a pixel could not be drawn.
    const bool fits =
        side < 2 ? PixelColumn(value, false).has_value() : PixelRow(value, false).has_value();
    if (!fits)
        return "'" + number + "' lies too far off the map to be placed.";
    return {};
}

// Changes one number where it stands, so the blanks and anything after the fourth number survive:
// side 1 of "100 -100 50 -50 rest" typed as "-200" gives "100 -200 50 -50 rest". When the numbers
// cannot be located that way, the value is rebuilt from the four shown texts.
std::string WithWorldBoundsSide(const std::string& value, int side, const std::string& typed,
                                const std::array<std::string, 4>& shown) {
    const std::size_t first = typed.find_first_not_of(" \t");
    const std::string number = first == std::string::npos
                                   ? std::string()
                                   : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    const auto index = static_cast<std::size_t>(std::clamp(side, 0, 3));
    // The reader's pieces, and where each run of characters stands in the value's bytes.
    const std::vector<std::string> pieces = Split(FixSpaces(value), " ");
    // Offset and length of each run between blanks and tabs.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t at = 0; at < value.size();) {
        if (value[at] == ' ' || value[at] == '\t') {
            ++at;
            continue;
        }
        // The last run has no blank after it; the search then gives npos, which the minimum turns
        // into the value's end.
        const std::size_t end = std::min(value.find_first_of(" \t", at), value.size());
        runs.emplace_back(at, end - at);
        at = end;
    }
    // The offsets may be used only if the first four runs are the very pieces the reader sees.
    // Otherwise the replacement could hit another number than the side meant.
    bool same = pieces.size() >= 4 && runs.size() >= 4;
    for (std::size_t i = 0; same && i < 4; ++i)
        same = !pieces[i].empty() && value.substr(runs[i].first, runs[i].second) == pieces[i];
    if (same) {
        std::string out = value;
        out.replace(runs[index].first, runs[index].second, number);
        return out;
    }
    // Only the four numbers are written here, so any further text in the value is dropped.
    std::array<std::string, 4> sides = shown;
    sides[index] = number;
    return sides[0] + " " + sides[1] + " " + sides[2] + " " + sides[3];
}

// Corners win over sides, and sides over the inside. With a box from 100 to 200 both ways and a
// reach of 5, (103, 98) is the north-west corner, (103, 150) the west side and (150, 150) the
// inside.
BoxGrip GripAt(const PixelBox& box, double x, double y, double reach) {
    const auto near = [reach](double at, double line) { return std::abs(at - line) <= reach; };
    // A side can be gripped up to the reach beyond its ends, which lets a corner be caught from
    // outside the box.
    const bool across = y >= box.north - reach && y <= box.south + reach;
    const bool along = x >= box.west - reach && x <= box.east + reach;
    const bool west = across && near(x, box.west), east = across && near(x, box.east);
    const bool north = along && near(y, box.north), south = along && near(y, box.south);
    // The nearer of two sides when the box is narrower than the reach.
    const bool westFirst = std::abs(x - box.west) <= std::abs(x - box.east);
    const bool northFirst = std::abs(y - box.north) <= std::abs(y - box.south);
    // At most one side of each pair is left, and a tie goes to west or north. In a box from column
    // 100 to 104 with a reach of 5, x = 103 is near both sides and takes the east one.
    const bool w = west && (!east || westFirst), e = east && !w;
    const bool n = north && (!south || northFirst), s = south && !n;
    if (n && w)
        return BoxGrip::NorthWest;
    if (n && e)
        return BoxGrip::NorthEast;
    if (s && w)
        return BoxGrip::SouthWest;
    if (s && e)
        return BoxGrip::SouthEast;
    if (w)
        return BoxGrip::West;
    if (e)
        return BoxGrip::East;
    if (n)
        return BoxGrip::North;
    if (s)
        return BoxGrip::South;
    if (x > box.west && x < box.east && y > box.north && y < box.south)
        return BoxGrip::Inside;
    return BoxGrip::Outside;
}

// A dragged side stops at the opposite one, so a box that was not inverted does not become so:
// west 100 moved by 150 against east 200 ends at 200. A corner matches two of the tests below and
// moves both its sides.
PixelBox MoveGrip(const PixelBox& from, BoxGrip grip, std::int32_t dx, std::int32_t dy) {
    const auto add = [](std::int32_t a, std::int32_t b) {
        // Added in 64 bits and then clamped, because overflow of a signed 32-bit sum is undefined.
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{a} + b, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
    };
    PixelBox box = from;
    if (grip == BoxGrip::Inside) {
        box.west = add(box.west, dx);
        box.east = add(box.east, dx);
        box.north = add(box.north, dy);
        box.south = add(box.south, dy);
        return box;
    }
    if (grip == BoxGrip::West || grip == BoxGrip::NorthWest || grip == BoxGrip::SouthWest)
        box.west = std::min(add(box.west, dx), box.east);
    if (grip == BoxGrip::East || grip == BoxGrip::NorthEast || grip == BoxGrip::SouthEast)
        box.east = std::max(add(box.east, dx), box.west);
    if (grip == BoxGrip::North || grip == BoxGrip::NorthWest || grip == BoxGrip::NorthEast)
        box.north = std::min(add(box.north, dy), box.south);
    if (grip == BoxGrip::South || grip == BoxGrip::SouthWest || grip == BoxGrip::SouthEast)
        box.south = std::max(add(box.south, dy), box.north);
    return box;
}

// The left button grips the shown box or, away from it or with newBox set, anchors a new one. The
// right button moves the game's camera and leaves the box alone.
void BoundsEditor::mousePress(MouseButton button, double x, double y, double reach, bool newBox) {
    if (button == MouseButton::Left) {
        m_adjusted = false;
        m_grip = BoxGrip::Outside;
        if (rectangleShown && !newBox) {
            const PixelBox shown{StartX, StartY, EndX, EndY};
            m_grip = GripAt(shown, x, y, reach);
            if (m_grip != BoxGrip::Outside) {
                // The box and the pointer as they were at the press; mouseMove works out each
                // later position from these.
                m_gripFrom = shown;
                m_pressX = x;
                m_pressY = y;
                // Gripping and drawing exclude each other: a press sets one of the two states and
                // clears the other.
                Rectangle_Enabled = false;
                return;
            }
        }
        // Only the anchor is set here. The opposite corner follows with the first move.
        StartX = Whole(x);
        StartY = Whole(y);
        Rectangle_Enabled = true;
    } else if (button == MouseButton::Right) {
        // The coordinates text and the camera both use the world point at spot, 3 pixels left of
        // and above the pointer.
        spot = {x - 3, y - 3};
        float worldX = 0, worldY = 0;
        PixelToCoord(Whole(spot.x), Whole(spot.y), false, worldX, worldY);
        coordinatesText = "X: " + FormatFloat(worldX) + "  Y: " + FormatFloat(worldY);
        m_game->RedefCamera(worldX, worldY, m_game->cameraSubZ() + 100, worldX, worldY + 30, -10);
    }
}

// A move without the left button alone held ends both gripping and drawing.
void BoundsEditor::mouseMove(bool leftAlone, double x, double y) {
    if (leftAlone && m_grip != BoxGrip::Outside) {
        // The whole distance since the press is applied to the box of the press. Adding up single
        // moves would gather rounding errors, and a side stopped at its opposite would not come
        // back in step with the pointer.
        const PixelBox box = MoveGrip(m_gripFrom, m_grip, Whole(x - m_pressX), Whole(y - m_pressY));
        // A shift that rounds to nothing leaves m_adjusted unset, so mouseRelease still takes it
        // for a plain click.
        if (box != PixelBox{StartX, StartY, EndX, EndY}) {
            // The start corner goes first, as DrawSquare compares against it and reads it for the
            // new bounds.
            StartX = box.west;
            StartY = box.north;
            DrawSquare(box.east, box.south);
            m_adjusted = true;
        }
    } else if (leftAlone && Rectangle_Enabled) {
        DrawSquare(x, y);
    } else {
        Rectangle_Enabled = false;
        m_grip = BoxGrip::Outside;
    }

    if (renderIngame) {
        PixelToCoord(Whole(x), Whole(y), false, ScrollX, ScrollY);
        m_game->writeScroll(ScrollX, ScrollY);
        ++PixelCount;
        // The map scrolls on the 16th move after the last scroll, but not during a drag. Moves
        // made while dragging still count, so the first one after a long drag can scroll at once.
        if (!Rectangle_Enabled && m_grip == BoxGrip::Outside && PixelCount > 15) {
            PixelCount = 0;
            m_game->ScrollMap(ScrollX, ScrollY);
        }
    }
}

// The start corner must be the north-west one. A point left of or above it hides the box and marks
// the bounds invalid, while EndX, EndY and the four bounds keep their last values.
void BoundsEditor::DrawSquare(double x, double y) {
    rectangleShown = false;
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

    // Equal bounds count as valid, so a box without width or height passes.
    if (LowerX <= UpperX && LowerY <= UpperY) {
        BoundsValid = true;
        // Stands only during a drag: mouseRelease and ArrangeTests put their own status in its
        // place.
        statusText = "Calculating boundaries...";
        if (renderIngame)
            m_game->ShowIngame(box);
    } else {
        BoundsValid = false;
    }
}

void BoundsEditor::mouseRelease() {
    // Read before the grip is reset, as the test for a plain click needs it.
    const bool gripped = m_grip != BoxGrip::Outside;
    m_grip = BoxGrip::Outside;
    // A click on the box leaves its line and texts as they were.
    if (gripped && !m_adjusted)
        return;
    if (!BoundsValid) {
        // An invalid box leaves no line at all, unlike clearBox, which writes one of zeros.
        WorldBounds.clear();
        statusText = "Sorry, specified boundaries were invalid.";
        upperXText = lowerXText = upperYText = lowerYText = "0.0";
        return;
    }
    upperXText = FormatFloat(UpperX);
    lowerXText = FormatFloat(LowerX);
    upperYText = FormatFloat(UpperY);
    lowerYText = FormatFloat(LowerY);
    // The order is that of the INI value, upper before lower and x before y, so PlaceWorldBounds
    // can read it back.
    WorldBounds =
        "WorldBounds = " + upperXText + " " + lowerXText + " " + upperYText + " " + lowerYText;
    statusText = aroundTheMap() ? AroundTheMap : DragHint;
}

// Gives the box in pixels, or nothing with the reason in why, which is left untouched on success.
// An inverted box is not refused here; ArrangedStatus reports it.
std::optional<PixelBox> PlaceWorldBounds(const std::string& worldBounds, std::string& why) {
    std::vector<std::string> pieces = Split(FixSpaces(worldBounds), " ");
    // A blank after the third number can leave an empty fourth piece, which counts as missing.
    // Pieces after the fourth are ignored.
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
    // From the value's order to west, north, east, south: the lower x is the west side, and the
    // upper y the north one.
    return PixelBox{pixels[1], pixels[2], pixels[0], pixels[3]};
}

// False only when the value cannot be placed. An empty value and an inverted or outside box return
// true, with the status telling which it is.
bool BoundsEditor::ArrangeTests(const std::string& worldBounds, std::string& why) {
    // An empty value holds no box to keep: as if the file had no line.
    if (worldBounds.find_first_not_of(" \t") == std::string::npos) {
        noBoundsLine();
        return true;
    }
    const std::optional<PixelBox> pixels = PlaceWorldBounds(worldBounds, why);
    if (!pixels) {
        // The line and the boxes keep what they showed; the status says it is not the file's.
        statusText = "The INI's world bounds \"" + worldBounds + "\" are invalid.";
        return false;
    }
    StartX = pixels->west;
    StartY = pixels->north;
    DrawSquare(pixels->east, pixels->south);

    // Four pieces are certain here, since PlaceWorldBounds split the same text and accepted it.
    const std::vector<std::string> pieces = Split(FixSpaces(worldBounds), " ");
    // The file's own text is shown, not numbers worked back from whole pixels, so loading a value
    // does not alter it.
    WorldBounds = "WorldBounds = " + worldBounds;
    // Set after DrawSquare, which leaves its own status behind.
    statusText = ArrangedStatus(worldBounds, *pixels);
    upperXText = pieces[0];
    lowerXText = pieces[1];
    upperYText = pieces[2];
    lowerYText = pieces[3];
    return true;
}

// StartX to EndY keep their values; with rectangleShown off, mousePress and aroundTheMap do not
// use them as a box.
void BoundsEditor::clearBox() {
    rectangleShown = false;
    Rectangle_Enabled = false;
    BoundsValid = false;
    WorldBounds = "WorldBounds = 0.0 0.0 0.0 0.0";
    upperXText = lowerXText = upperYText = lowerYText = "0.0";
    statusText = DragHint;
}

} // namespace brindle
