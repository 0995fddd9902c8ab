#pragma once

// The world-boundary editor without its window: the rectangle dragged on the 560-pixel map,
// its marker points, the four bounds, the texts the window shows, and what the mouse does.
// The window draws this state and routes its mouse events here.

#include "core/gamelink/mapgamelink.h"
#include "core/world/maptransform.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace brindle {

enum class MouseButton { Left, Right, Other };

// The part of the box a press takes: an edge or corner resizes it, inside moves it, outside
// draws a new one.
enum class BoxGrip {
    Outside,
    Inside,
    West,
    East,
    North,
    South,
    NorthWest,
    NorthEast,
    SouthWest,
    SouthEast
};

// Which part of `box` (picture pixels, both corner pixels inside) the point (x, y) takes:
// an edge or corner within `reach` of it, else inside or outside. Corners before edges,
// edges before inside, so a box narrower than the reach is still resized.
BoxGrip GripAt(const PixelBox& box, double x, double y, double reach);

// The box a grip dragged by (dx, dy) whole pixels makes of `from`: a side never passes the
// opposite one.
PixelBox MoveGrip(const PixelBox& from, BoxGrip grip, std::int32_t dx, std::int32_t dy);

inline constexpr const char* DragHint = "Drag a square on the map to form world boundaries.";
inline constexpr const char* NoBoundsLine =
    "This file has no WorldBounds line; drag a square to add one";
inline constexpr const char* AroundTheMap = "The box lies around the whole map: zoom out to take "
                                            "its edges, or Shift+drag to draw a new one.";

// The four sides of a WorldBounds value, in its order.
inline constexpr const char* SideNames[4] = {"upper x", "lower x", "upper y", "lower y"};

// Why `typed` cannot be side `side` (0 to 3, in the value's order) of the world bounds, or
// empty when it can: a plain number whose pixel on the map fits.
std::string WorldBoundsSideProblem(int side, const std::string& typed);

// `value` (a WorldBounds value as the file holds it) with side `side` set to `typed`: only
// that number's bytes change. A value without four numbers to keep is made anew from
// `shown`, the four sides as the window shows them.
std::string WithWorldBoundsSide(const std::string& value, int side, const std::string& typed,
                                const std::array<std::string, 4>& shown);

// The map pixels of a WorldBounds value (upper x, lower x, upper y, lower y), or empty with
// the reason in `why` when it has fewer than four numbers or a side lies beyond the pixels.
std::optional<PixelBox> PlaceWorldBounds(const std::string& worldBounds, std::string& why);

class BoundsEditor {
  public:
    explicit BoundsEditor(MapGameLink& game) : m_game(&game) {}
    void setGameLink(MapGameLink& game) { m_game = &game; }

    // `buttons` tells which buttons are held: exactly one for a press. A left press on the
    // shown box within `reach` pixels of its outline resizes it, inside it moves it; with
    // `newBox` (Shift held) it always starts a new box.
    void mousePress(MouseButton button, double x, double y, double reach = 4, bool newBox = false);
    void mouseMove(bool leftAlone, double x, double y);
    void mouseRelease();
    void DrawSquare(double x, double y);
    // False (with the reason in `why`) when the value cannot be placed; nothing changes then.
    bool ArrangeTests(const std::string& worldBounds, std::string& why);
    // No box and the texts of a window that never had one.
    void clearBox();
    // A file without a WorldBounds line (or with an empty one): no box, and the status says
    // how to add one.
    void noBoundsLine();
    // The box shown lies around the whole map: no side of it is on the picture.
    bool aroundTheMap() const;

    bool renderIngame = false; // the "ShowMe Ingame" box

    // What the window shows.
    std::string WorldBounds = "WorldBounds = 0.0 0.0 0.0 0.0";
    std::string upperXText = "0.0";
    std::string lowerXText = "0.0";
    std::string upperYText = "0.0";
    std::string lowerYText = "0.0";
    std::string statusText = DragHint;
    std::string coordinatesText = "Right click anywhere on map to get coordinates";
    bool rectangleShown = false; // an outline is drawn from Start to End
    PointF spot;                 // top-left of the right-click spot

    bool Rectangle_Enabled = false;
    std::int32_t StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    float UpperX = 0, LowerX = 0, UpperY = 0, LowerY = 0;
    bool BoundsValid = false;
    float ScrollX = 0, ScrollY = 0;
    std::int32_t PixelCount = 0;
    // The square drawn last, also when a later drag turned invalid; none drawn: all zero.
    PixelBox drawn;
    WorldBox drawnBox() const { return WorldOf(drawn); }
    // The grip of the press that is adjusting the shown box; Outside while none is.
    BoxGrip grip() const { return m_grip; }
    // The shown box changed since the last left press.
    bool adjusted() const { return m_adjusted; }

  private:
    // The drag hint, or why the file's box is not seen on the map.
    static std::string ArrangedStatus(const std::string& worldBounds, const PixelBox& pixels);

    MapGameLink* m_game;
    BoxGrip m_grip = BoxGrip::Outside;
    PixelBox m_gripFrom;
    double m_pressX = 0, m_pressY = 0;
    bool m_adjusted = false;
};

} // namespace brindle
