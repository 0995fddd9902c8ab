/*
 * Maps world positions to pixels of a zoomed, panned view and back, and keeps that view within its
 * limits. A world position becomes a fraction of the region, then a picture pixel, then a view
 * pixel; the way back undoes these steps. Changes of zoom or origin go through set, which bounds
 * the zoom first and then has keepInside correct the origin, since the allowed origins depend on
 * the magnification. The free functions build a temporary view of a whole picture for each
 * conversion.
 */
#include "core/world/maptransform.h"

#include "core/text/textutil.h"

#include <algorithm>
#include <cmath>

namespace brindle {

namespace {
double PictureSize(bool small) {
    return small ? MapRegion::SmallPicture : MapRegion::LargePicture;
}
} // namespace

// Zero offset and unit zoom leave every double as it was: the whole picture at scale 1 gives
// exactly the picture's own pixels.
double MapView::columnAt(double worldX) const {
    // On the whole 560-pixel picture world x 0 gives 2350 / 3900 * 560, about 337.4, so column
    // 337.
    const double u = (worldX - MapRegion::Left) / MapRegion::Size;
    return (u * m_size - m_originX) * magnification();
}

// Rows grow southward while world y grows northward, hence the subtraction: y 1950 falls on row 0
// and -1950 on the picture's last edge. Rearranging the formula can change its rounding and so
// move a pixel.
double MapView::rowAt(double worldY) const {
    const double s = m_size;
    const double v = (worldY + MapRegion::Top) / MapRegion::Size;
    return (s - v * s - m_originY) * magnification();
}

std::optional<std::int32_t> MapView::column(float worldX) const {
    return RoundToInt32(columnAt(worldX));
}

std::optional<std::int32_t> MapView::row(float worldY) const {
    return RoundToInt32(rowAt(worldY));
}

// Undoes the last step of columnAt and rowAt. The bounds on zoom and view size keep the divisor
// above 0.
PointF MapView::pictureAt(double column, double row) const {
    const double k = magnification();
    return {column / k + m_originX, row / k + m_originY};
}

// On the 400-pixel picture at scale 1 a pixel is 9.75 units wide, so column 100 gives -2350 + 975
// = -1375.
float MapView::worldX(double column) const {
    const double k = MapRegion::Size / m_size;
    return static_cast<float>(MapRegion::Left + pictureAt(column, 0).x * k);
}

float MapView::worldY(double row) const {
    const double k = MapRegion::Size / m_size;
    return static_cast<float>(MapRegion::Top - pictureAt(0, row).y * k);
}

// An unusable reach counts as 0. Setting the current view again matters when the reach shrinks: a
// zoom of 0.2 goes back to 1 once the reach is 0.
void MapView::setReach(double reach) {
    m_reach = std::isfinite(reach) && reach > 0 ? reach : 0;
    set(m_zoom, m_originX, m_originY);
}

// At zoom z the shorter side shows 3900 / z units, which must not exceed twice the reach: 20000
// allows 3900 / 40000 = 0.0975.
double MapView::minZoom() const {
    // Never past the whole picture for a reach that does not go beyond it.
    return m_reach > 0 ? std::min(MinZoom, MapRegion::Size / (2 * m_reach)) : MinZoom;
}

void MapView::set(double zoom, double originX, double originY) {
    m_zoom = std::isfinite(zoom) ? std::clamp(zoom, minZoom(), MaxZoom) : MinZoom;
    m_originX = std::isfinite(originX) ? originX : 0;
    m_originY = std::isfinite(originY) ? originY : 0;
    keepInside();
}

// The fixed point is taken at the old zoom. The new zoom is clamped before the origin is worked
// out; otherwise a step at the limit would shift the view without zooming. Doubling a 560-pixel
// view around (280, 280) moves the origin from 0 to 280 - 280 / 2 = 140.
void MapView::zoomAround(double factor, double x, double y) {
    const PointF fixed = pictureAt(x, y);
    const double zoom = std::clamp(m_zoom * factor, minZoom(), MaxZoom);
    const double k = zoom * m_scale;
    set(zoom, fixed.x - x / k, fixed.y - y / k);
}

// Dragging the picture right moves the origin left: at magnification 2, 10 view pixels are 5
// picture pixels.
void MapView::panBy(double dx, double dy) {
    const double k = magnification();
    set(m_zoom, m_originX - dx / k, m_originY - dy / k);
}

// An unusable size, such as that of a collapsed window, changes nothing, which also keeps the
// scale above 0.
void MapView::setViewSize(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1)
        return;
    m_width = width;
    m_height = height;
    m_scale = std::min(width, height) / m_size;
    keepInside();
}

void MapView::fit() {
    set(1, 0, 0);
}

void MapView::keepInside() {
    // The view shows its size / magnification picture pixels each way: on the picture where
    // that is less than the picture, else the picture in the middle.
    const auto inside = [this](double origin, double extent) {
        const double shown = extent / magnification();
        // A 1120 by 560 view of the large picture at zoom 1 shows 1120 picture pixels across, so
        // its origin is (560 - 1120) / 2 = -280.
        if (shown >= m_size)
            return (m_size - shown) / 2;
        return std::clamp(origin, 0.0, m_size - shown);
    };
    if (m_zoom >= MinZoom) {
        m_originX = inside(m_originX, m_width);
        m_originY = inside(m_originY, m_height);
        return;
    }
    // Zoomed out: the middle may leave the picture's by half of what the shorter side grew
    // past the picture (none at zoom 1), and the view stays within the reach.
    const double slack = (m_size / m_zoom - m_size) / 2;
    const double perUnit = m_size / MapRegion::Size;
    // The reach limits are in picture pixels. They are applied after the slack and so win over it.
    const auto outskirts = [&](double origin, double extent, double reachFrom, double reachTo) {
        const double shown = extent / magnification();
        const double centred = (m_size - shown) / 2;
        origin = std::clamp(origin, centred - slack, centred + slack);
        // The longer side can show more than the whole reach; it is then centred on the reach.
        // This also keeps the clamp's lower bound below its upper one.
        if (shown >= reachTo - reachFrom)
            return (reachFrom + reachTo - shown) / 2;
        return std::clamp(origin, reachFrom, reachTo - shown);
    };
    m_originX = outskirts(m_originX, m_width, (-m_reach - MapRegion::Left) * perUnit,
                          (m_reach - MapRegion::Left) * perUnit);
    // Rows run from the north, so the limit at Top - reach is the northern one and comes first.
    m_originY = outskirts(m_originY, m_height, (MapRegion::Top - m_reach) * perUnit,
                          (MapRegion::Top + m_reach) * perUnit);
}

double MapView::gridStep(double minPixels) const {
    const double pixelsPerUnit = 1 / unitsPerPixel();
    double step = 500;
    if (m_zoom < MinZoom) {
        // Widens only while the current step is too narrow. On the large picture at zoom 0.5, 500
        // units are about 36 pixels, so the default minimum of 40 gives 1000.
        for (const double coarser : {1000.0, 2500.0, 5000.0, 10000.0})
            if (step * pixelsPerUnit < minPixels)
                step = coarser;
        return step;
    }
    // Runs from wide to narrow and keeps the last step that fits: at zoom 2 on the large picture
    // 250 units are about 72 pixels and 100 only 29, so 250 stays.
    for (const double finer : {250.0, 100.0, 50.0, 25.0, 10.0, 5.0}) {
        if (finer * pixelsPerUnit < minPixels)
            break;
        step = finer;
    }
    return step;
}

std::optional<std::int32_t> PixelColumn(float coordX, bool small) {
    return MapView(static_cast<int>(PictureSize(small))).column(coordX);
}

std::optional<std::int32_t> PixelRow(float coordY, bool small) {
    return MapView(static_cast<int>(PictureSize(small))).row(coordY);
}

void CoordToPixel(float coordX, float coordY, bool small, std::int32_t& pixelX,
                  std::int32_t& pixelY) {
    if (auto x = PixelColumn(coordX, small))
        pixelX = *x;
    if (auto y = PixelRow(coordY, small))
        pixelY = *y;
}

void PixelToCoord(std::int32_t pixelX, std::int32_t pixelY, bool small, float& coordX,
                  float& coordY) {
    const MapView whole(static_cast<int>(PictureSize(small)));
    coordX = whole.worldX(pixelX);
    coordY = whole.worldY(pixelY);
}

// North comes from upperY, as the larger y has the smaller row. One side that does not fit
// discards the whole box, while CoordToPixel treats each output separately.
std::optional<PixelBox> PixelsOf(const WorldBox& box) {
    const auto west = PixelColumn(box.lowerX, false), east = PixelColumn(box.upperX, false);
    const auto north = PixelRow(box.upperY, false), south = PixelRow(box.lowerY, false);
    if (!west || !east || !north || !south)
        return std::nullopt;
    return PixelBox{*west, *north, *east, *south};
}

WorldBox WorldOf(const PixelBox& box) {
    WorldBox world;
    // The north-east corner holds both upper values and the south-west corner both lower ones, so
    // two conversions fill the box.
    PixelToCoord(box.east, box.north, false, world.upperX, world.upperY);
    PixelToCoord(box.west, box.south, false, world.lowerX, world.lowerY);
    return world;
}

std::optional<EdgePointer> PointerToward(double x, double y, double w, double h) {
    if (std::isnan(x) || std::isnan(y))
        return std::nullopt;
    w = std::max(w, 0.0);
    h = std::max(h, 0.0);
    if (x >= 0 && x <= w && y >= 0 && y <= h)
        return std::nullopt;
    // Far points keep their direction without overflowing the length below.
    constexpr double far = 1e9;
    // This also makes infinite coordinates finite, which would otherwise turn the division below
    // into NaN.
    x = std::clamp(x, -far, far);
    y = std::clamp(y, -far, far);
    EdgePointer pointer;
    pointer.edgeX = std::clamp(x, 0.0, w);
    pointer.edgeY = std::clamp(y, 0.0, h);
    // In a 100 by 50 view the point (130, 90) has its edge point at (100, 50), a distance of (30,
    // 40), length 50 and direction (0.6, 0.8).
    const double dx = x - pointer.edgeX, dy = y - pointer.edgeY;
    const double length = std::hypot(dx, dy);
    pointer.towardX = dx / length;
    pointer.towardY = dy / length;
    return pointer;
}

} // namespace brindle
