#pragma once

// World coordinates <-> pixels on the two map pictures (560 and 400 pixels square) of the
// region x -2350..1550, y -1950..1950, north up.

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

} // namespace brindle
