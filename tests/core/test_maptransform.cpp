// World <-> pixel conversions of the two map pictures. Every map feature (the boundary editor,
// the spawn picker, the in-game box) goes through these, so an off-by-one or a wrong rounding
// rule here moves every rectangle and marker the user sees.

#include "world/maptransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace brindle {
namespace {

constexpr bool Large = false;
constexpr bool Small = true;

const char* SizeName(bool small) {
    return small ? "400" : "560";
}

struct CoordCase {
    float x, y;
    bool small;
    std::int32_t pixelX, pixelY;
};

TEST(CoordToPixel, PlacesWorldPositionsOnBothPictures) {
    const CoordCase cases[] = {
        // Top-left corner of the region is pixel (0, 0) on both pictures.
        {-2350, 1950, Large, 0, 0},
        {-2350, 1950, Small, 0, 0},
        // Bottom-right corner is one past the last pixel.
        {1550, -1950, Large, 560, 560},
        {1550, -1950, Small, 400, 400},
        {0, 0, Large, 337, 280},
        {0, 0, Small, 241, 200},
        // Exact halves go to the even neighbour: down (10.5 -> 10) and up (3.5 -> 4, 17.5 -> 18).
        {-2276.875f, 0, Large, 10, 280},
        {-2325.625f, 0, Large, 4, 280},
        {-2228.125f, 0, Large, 18, 280},
        {-2237.875f, 0, Small, 12, 200},
        // y is flipped, so 560 - 10.5 = 549.5 rounds up to the even 550.
        {0, -1876.875f, Large, 337, 550},
        // No clamping: outside the region gives pixels outside the picture.
        {-3000, 2500, Large, -93, -79},
        {1e10f, 0, Large, 1435897773, 280},
        {0, 1e10f, Large, 337, -1435897156},
    };
    for (const CoordCase& c : cases) {
        std::ostringstream trace;
        trace << "CoordToPixel(" << c.x << ", " << c.y << ") on " << SizeName(c.small);
        SCOPED_TRACE(trace.str());
        std::int32_t px = -7, py = -7;
        CoordToPixel(c.x, c.y, c.small, px, py);
        EXPECT_EQ(px, c.pixelX);
        EXPECT_EQ(py, c.pixelY);
    }
}

struct PixelCase {
    std::int32_t pixelX, pixelY;
    bool small;
    float x, y;
};

TEST(PixelToCoord, GivesTheWorldPositionOfAPixelCorner) {
    const PixelCase cases[] = {
        {0, 0, Large, -2350, 1950},
        {0, 0, Small, -2350, 1950},
        {280, 280, Large, -400, 0},
        {100, 100, Small, -1375, 975},
        // Rounded to float after the double arithmetic, not before.
        {1, 1, Large, -2343.0356f, 1943.0358f},
        // One past the last pixel is the right and bottom edge of the region.
        {560, 560, Large, 1550, -1950},
        {400, 400, Small, 1550, -1950},
        {400, 400, Large, 435.7143f, -835.7143f},
        {-1, -1, Small, -2359.75f, 1959.75f},
    };
    for (const PixelCase& c : cases) {
        std::ostringstream trace;
        trace << "PixelToCoord(" << c.pixelX << ", " << c.pixelY << ") on " << SizeName(c.small);
        SCOPED_TRACE(trace.str());
        float x = 1234, y = 1234;
        PixelToCoord(c.pixelX, c.pixelY, c.small, x, y);
        // Exact float comparison: the values are the nearest floats to the double result.
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(PixelToCoord, EveryInt32PixelGivesAFiniteWorldPosition) {
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    for (const bool small : {Large, Small})
        for (const std::int32_t p : {lo, hi}) {
            SCOPED_TRACE(std::string(SizeName(small)) + " pixel " + std::to_string(p));
            float x = 0, y = 0;
            PixelToCoord(p, p, small, x, y);
            EXPECT_TRUE(std::isfinite(x));
            EXPECT_TRUE(std::isfinite(y));
            // The far side of the region, in the right direction for each axis.
            EXPECT_EQ(p > 0, x > 1550);
            EXPECT_EQ(p > 0, y < -1950);
        }
}

// The rectangle placed from an INI goes pixel -> world -> pixel; a pixel must come back
// unchanged or a re-read box creeps by one pixel.
TEST(MapTransform, EveryPixelOfBothPicturesSurvivesARoundTrip) {
    for (const bool small : {Large, Small}) {
        const std::int32_t size = small ? MapRegion::SmallPicture : MapRegion::LargePicture;
        for (std::int32_t p = -1; p <= size + 1; ++p) {
            float x = 0, y = 0;
            PixelToCoord(p, size - p, small, x, y);
            std::int32_t px = -99, py = -99;
            CoordToPixel(x, y, small, px, py);
            ASSERT_EQ(px, p) << SizeName(small) << " pixel x " << p;
            ASSERT_EQ(py, size - p) << SizeName(small) << " pixel y " << size - p;
        }
    }
}

// A drag hands its box to the file and the game in world units; both place it on the pixels
// the drag drew, also for a mouse dragged far outside the window.
TEST(MapTransform, APixelBoxComesBackFromItsWorldBox) {
    for (std::int32_t p = -20000; p <= 20000; ++p) {
        const PixelBox box{p, p + 3, p + 7, p + 11};
        ASSERT_EQ(PixelsOf(WorldOf(box)), std::optional<PixelBox>(box)) << "pixel " << p;
    }
    const WorldBox box = WorldOf({0, 0, 560, 560});
    EXPECT_FLOAT_EQ(box.lowerX, -2350);
    EXPECT_FLOAT_EQ(box.upperX, 1550);
    EXPECT_FLOAT_EQ(box.upperY, 1950);
    EXPECT_FLOAT_EQ(box.lowerY, -1950);
    EXPECT_EQ(PixelsOf({4e10f, 0, 0, 0}), std::nullopt) << "a side beyond the pixels";
}

struct UnfitCase {
    const char* what;
    float x, y;
    bool keepsX, keepsY;
};

// An output that cannot be computed keeps what the caller had in it; the other output is
// still written.
TEST(CoordToPixel, AnOutputThatCannotBeComputedKeepsItsValue) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const UnfitCase cases[] = {
        {"NaN x", nan, 0, true, false},
        {"NaN y", 0, nan, false, true},
        {"huge x", 4e10f, 0, true, false},
        {"huge negative x", -4e10f, 0, true, false},
        {"huge y", 0, 4e10f, false, true},
        {"huge negative y", 0, -4e10f, false, true},
        {"infinite x", inf, 0, true, false},
        {"infinite y", 0, -inf, false, true},
        {"max float both", std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
         true, true},
        {"NaN both", nan, nan, true, true},
    };
    for (const bool small : {Large, Small})
        for (const UnfitCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on " + SizeName(small));
            const std::int32_t centreX = small ? 241 : 337;
            const std::int32_t centreY = small ? 200 : 280;
            std::int32_t px = 4242, py = -4242;
            CoordToPixel(c.x, c.y, small, px, py);
            EXPECT_EQ(px, c.keepsX ? 4242 : centreX);
            EXPECT_EQ(py, c.keepsY ? -4242 : centreY);
        }
}

} // namespace
} // namespace brindle
