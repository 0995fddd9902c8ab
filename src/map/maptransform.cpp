#include "map/maptransform.h"

#include "config/textutil.h"

namespace brindle {

namespace {
double PictureSize(bool small) {
    return small ? MapRegion::SmallPicture : MapRegion::LargePicture;
}
} // namespace

void CoordToPixel(float coordX, float coordY, bool small, std::int32_t& pixelX,
                  std::int32_t& pixelY) {
    const double s = PictureSize(small);
    const double u = (static_cast<double>(coordX) - MapRegion::Left) / MapRegion::Size;
    const double v = (static_cast<double>(coordY) + MapRegion::Top) / MapRegion::Size;
    if (auto x = RoundToInt32(u * s))
        pixelX = *x;
    if (auto y = RoundToInt32(s - v * s))
        pixelY = *y;
}

void PixelToCoord(std::int32_t pixelX, std::int32_t pixelY, bool small, float& coordX,
                  float& coordY) {
    const double k = MapRegion::Size / PictureSize(small);
    coordX = static_cast<float>(MapRegion::Left + pixelX * k);
    coordY = static_cast<float>(MapRegion::Top - pixelY * k);
}

} // namespace brindle
