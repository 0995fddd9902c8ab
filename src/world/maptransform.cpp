/*
 * Scales world positions to picture pixels and back, flipping the y direction because rows count
 * down from the north edge while world y grows northwards.
 */
#include "world/maptransform.h"

#include "config/textutil.h"

namespace brindle {

namespace {
double PictureSize(bool small) {
    return small ? MapRegion::SmallPicture : MapRegion::LargePicture;
}
} // namespace

std::optional<std::int32_t> PixelColumn(float coordX, bool small) {
    const double u = (static_cast<double>(coordX) - MapRegion::Left) / MapRegion::Size;
    // On the large picture x -400 gives (-400 + 2350) / 3900 = 0.5, so column 280.
    return RoundToInt32(u * PictureSize(small));
}

std::optional<std::int32_t> PixelRow(float coordY, bool small) {
    const double s = PictureSize(small);
    const double v = (static_cast<double>(coordY) + MapRegion::Top) / MapRegion::Size;
    // World y 1950 gives v = 1 and row 0; y -1950 gives v = 0 and row 560, one past the last.
    return RoundToInt32(s - v * s);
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
    // World units per pixel: 3900 / 400 = 9.75 on the small picture.
    const double k = MapRegion::Size / PictureSize(small);
    coordX = static_cast<float>(MapRegion::Left + pixelX * k);
    coordY = static_cast<float>(MapRegion::Top - pixelY * k);
}

std::optional<PixelBox> PixelsOf(const WorldBox& box) {
    const auto west = PixelColumn(box.lowerX, false), east = PixelColumn(box.upperX, false);
    // The larger y is the northern side and so the smaller row.
    const auto north = PixelRow(box.upperY, false), south = PixelRow(box.lowerY, false);
    if (!west || !east || !north || !south)
        return std::nullopt;
    return PixelBox{*west, *north, *east, *south};
}

WorldBox WorldOf(const PixelBox& box) {
    WorldBox world;
    // The north-east corner fills the upper bounds, the south-west corner the lower.
    PixelToCoord(box.east, box.north, false, world.upperX, world.upperY);
    PixelToCoord(box.west, box.south, false, world.lowerX, world.lowerY);
    return world;
}

} // namespace brindle
