#pragma once

// World coordinates <-> pixels on the two map pictures (560 and 400 pixels square) of the
// region x -2350..1550, y -1950..1950, north up, and on a zoomed and panned view of either.
// Every conversion of the map code goes through MapView; the free functions are its view of a
// whole picture at scale 1.

#include <cstdint>
#include <optional>

namespace brindle {

namespace MapRegion {
inline constexpr double Left = -2350;
inline constexpr double Top = 1950;
inline constexpr double Size = 3900;
inline constexpr int LargePicture = 560;
inline constexpr int SmallPicture = 400;
} // namespace MapRegion

struct PointF {
    double x = 0;
    double y = 0;
};

// A view of a map picture: `zoom` times the view's own scale view pixels per picture pixel,
// and the picture pixel (in fractions) shown at the view's top-left. The view's scale fits
// the whole picture into its size (`setViewSize`), 1 for a view of the picture's own size; at
// zoom 1 from (0, 0) in such a view a view pixel is the picture's own, with the rounding of
// the picture's conversions bit for bit. A view longer one way than the other shows the
// picture in its middle that way while the picture is narrower than the view.
class MapView {
  public:
    static constexpr double MinZoom = 1;
    static constexpr double MaxZoom = 32;
    // How far a view that may zoom out past the whole picture reaches: its shorter side shows
    // at most this many world units either side of the world's origin.
    static constexpr double OuterReach = 20000;
    // One step of the wheel or of Ctrl+plus.
    static constexpr double ZoomStep = 1.4142135623730951;

    explicit MapView(int pictureSize = MapRegion::LargePicture) : m_size(pictureSize) {}

    int pictureSize() const { return m_size; }
    double zoom() const { return m_zoom; }
    // Lets the view zoom out below 1 until its shorter side shows `reach` world units either
    // side of the world's origin (0 keeps it at the whole picture). Zoomed out, the view's
    // middle strays from the picture's no further than the zoom grew the view, so the way back
    // to zoom 1 ends on the whole picture.
    void setReach(double reach);
    double reach() const { return m_reach; }
    double minZoom() const;
    PointF origin() const { return {m_originX, m_originY}; }
    // Not the picture's own pixels one for one.
    bool zoomed() const { return m_zoom != 1 || m_originX != 0 || m_originY != 0 || m_scale != 1; }
    bool operator==(const MapView&) const = default;
    // View pixels per picture pixel.
    double magnification() const { return m_zoom * m_scale; }
    // World units per view pixel.
    double unitsPerPixel() const { return MapRegion::Size / m_size / magnification(); }

    // The view's size in view pixels; the zoom stays, the view is kept on the picture.
    void setViewSize(double width, double height);
    double viewWidth() const { return m_width; }
    double viewHeight() const { return m_height; }

    // Where a world position falls in the view, unrounded.
    double columnAt(double worldX) const;
    double rowAt(double worldY) const;
    // Rounded to the nearest view pixel (halves to even); empty beyond 32 bits or for NaN.
    std::optional<std::int32_t> column(float worldX) const;
    std::optional<std::int32_t> row(float worldY) const;
    // The world position of a view pixel's top-left corner, in float as the file holds it.
    float worldX(double column) const;
    float worldY(double row) const;
    // The picture pixel under a view pixel, unrounded.
    PointF pictureAt(double column, double row) const;

    // Zooms by `factor` keeping the world point under the view pixel (x, y) where it is; the
    // result is kept within minZoom()..MaxZoom and the view within the picture (or its reach).
    void zoomAround(double factor, double x, double y);
    // Moves the picture by (dx, dy) view pixels, kept within the picture.
    void panBy(double dx, double dy);
    // The whole picture at zoom 1, in the middle of a view longer one way.
    void fit();
    void set(double zoom, double originX, double originY);

    // The spacing of the grid's lines in world units: 500 on the whole picture, finer as the
    // view zooms in, never closer than `minPixels` view pixels; coarser as it zooms out below 1.
    double gridStep(double minPixels = 40) const;

  private:
    void keepInside();

    int m_size;
    double m_width = m_size, m_height = m_size;
    double m_scale = 1;
    double m_zoom = 1;
    double m_reach = 0;
    double m_originX = 0, m_originY = 0;
};

// The pixel column of a world x and the pixel row of a world y; empty when the pixel does not
// fit a 32-bit integer or the value is not a number.
std::optional<std::int32_t> PixelColumn(float coordX, bool small);
std::optional<std::int32_t> PixelRow(float coordY, bool small);

// `small` chooses the 400-pixel picture. Each output is computed on its own; one that does
// not fit a 32-bit integer (or comes from a value that is not a number) keeps what it held.
void CoordToPixel(float coordX, float coordY, bool small, std::int32_t& pixelX,
                  std::int32_t& pixelY);
void PixelToCoord(std::int32_t pixelX, std::int32_t pixelY, bool small, float& coordX,
                  float& coordY);

// World boundaries in world units, in the order of the file's WorldBounds value.
struct WorldBox {
    float upperX = 0, lowerX = 0, upperY = 0, lowerY = 0;
};

// The same box on the 560-pixel map: west and east columns, north and south rows.
struct PixelBox {
    std::int32_t west = 0, north = 0, east = 0, south = 0;
    bool operator==(const PixelBox&) const = default;
};

// Empty when a side's pixel does not fit a 32-bit integer. A box made by WorldOf comes back
// to the same pixels, so a drag and its saved value put the same box in the game.
std::optional<PixelBox> PixelsOf(const WorldBox& box);
WorldBox WorldOf(const PixelBox& box);

// The point of the view's edge (w x h pixels) nearest to (x, y) and the unit direction from
// there to it, for something off the view; empty when (x, y) lies on it.
struct EdgePointer {
    double edgeX = 0, edgeY = 0;
    double towardX = 0, towardY = 0;
};
std::optional<EdgePointer> PointerToward(double x, double y, double w, double h);

} // namespace brindle
