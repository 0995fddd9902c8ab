/*
 * Converts between world coordinates and pixels of the small or large map picture. Columns grow
 * with x, but rows grow downward while y grows northward, so rows are counted from the top edge.
 */
#include "map/maptransform.h"

#include "config/textutil.h"

namespace brindle {

namespace {
double PictureSize(bool small) {
    return small ? MapRegion::SmallPicture : MapRegion::LargePicture;
}
} // namespace

std::optional<std::int32_t> PixelColumn(float coordX, bool small) {
    const double u = (static_cast<double>(coordX) - MapRegion::Left) / MapRegion::Size;
    return RoundToInt32(u * PictureSize(small));
}

std::optional<std::int32_t> PixelRow(float coordY, bool small) {
    const double s = PictureSize(small);
    // v is 1 at the north edge: y 1950 gives row 0, and y 0 gives 0.5, row 280 of 560.
    const double v = (static_cast<double>(coordY) + MapRegion::Top) / MapRegion::Size;
    return RoundToInt32(s - v * s);
}

void CoordToPixel(float coordX, float coordY, bool small, std::int32_t& pixelX,
                  std::int32_t& pixelY) {
    // A coordinate without a pixel leaves its output untouched, so the caller sets both
    // beforehand.
    if (auto x = PixelColumn(coordX, small))
        pixelX = *x;
    if (auto y = PixelRow(coordY, small))
        pixelY = *y;
}

void PixelToCoord(std::int32_t pixelX, std::int32_t pixelY, bool small, float& coordX,
                  float& coordY) {
    const double k = MapRegion::Size / PictureSize(small);
    coordX = static_cast<float>(MapRegion::Left + pixelX * k);
    coordY = static_cast<float>(MapRegion::Top - pixelY * k);
}

} // namespace brindle
