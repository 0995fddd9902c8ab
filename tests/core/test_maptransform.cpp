// World <-> pixel conversions of the two map pictures. Every map feature (the boundary editor,
// the spawn picker, the in-game box) goes through these, so an off-by-one or a wrong rounding
// rule here moves every rectangle and marker the user sees.

#include "core/world/maptransform.h"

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

namespace brindle {
namespace {

// A view of `size` pixels zoomed `zoom` times with the world point (x, y) in its middle (or as
// near to it as the picture's edge lets it be).
MapView CentredView(int size, double zoom, double x, double y) {
    MapView view(size);
    const double half = size / 2.0;
    view.zoomAround(zoom, view.columnAt(x), view.rowAt(y));
    view.panBy(half - view.columnAt(x), half - view.rowAt(y));
    return view;
}

struct ZoomCase {
    int size;
    double zoom;
    double x, y; // the world point in the middle
};

const ZoomCase kZoomCases[] = {
    {560, 1, 0, 0},          {560, 1.4142135623730951, -400, 0},
    {560, 2, -1500, 1200},   {560, 4, 700, -900},
    {560, 8, -2300, 1900},   {560, 11.3, 1500, -1900},
    {560, 32, 123.4, -56.7}, {400, 1, 0, 0},
    {400, 2, -800, -1000},   {400, 5.66, 300, 300},
    {400, 32, -2349, -1949},
};

TEST(MapView, ViewPixelsAndWorldPositionsRoundTripAtEveryZoom) {
    for (const ZoomCase& c : kZoomCases) {
        std::ostringstream trace;
        trace << c.size << " pixels, zoom " << c.zoom << " around " << c.x << ", " << c.y;
        SCOPED_TRACE(trace.str());
        const MapView view = CentredView(c.size, c.zoom, c.x, c.y);
        EXPECT_NEAR(view.zoom(), c.zoom, 1e-9);
        // Pixel -> world -> pixel: the same pixel, within float's precision.
        for (int row = 0; row <= c.size; row += 37)
            for (int column = 0; column <= c.size; column += 41) {
                const float x = view.worldX(column), y = view.worldY(row);
                EXPECT_NEAR(view.columnAt(x), column, 0.01);
                EXPECT_NEAR(view.rowAt(y), row, 0.01);
                EXPECT_EQ(view.column(x), column);
                EXPECT_EQ(view.row(y), row);
            }
        // World -> pixel -> world: within half a view pixel of where it started.
        const double halfPixel = view.unitsPerPixel() / 2;
        for (double y = -1950; y <= 1950; y += 97.3)
            for (double x = -2350; x <= 1550; x += 101.9) {
                const auto column = view.column(static_cast<float>(x));
                const auto row = view.row(static_cast<float>(y));
                ASSERT_TRUE(column && row);
                EXPECT_LE(std::abs(view.worldX(*column) - x), halfPixel + 1e-3);
                EXPECT_LE(std::abs(view.worldY(*row) - y), halfPixel + 1e-3);
            }
    }
}

TEST(MapView, ZoomKeepsThePointUnderTheMouseAndStaysOnThePicture) {
    MapView view(560);
    const float x = view.worldX(200), y = view.worldY(300);
    view.zoomAround(2, 200, 300);
    EXPECT_DOUBLE_EQ(view.zoom(), 2);
    EXPECT_NEAR(view.columnAt(x), 200, 1e-4);
    EXPECT_NEAR(view.rowAt(y), 300, 1e-4);

    // Near a corner the point moves rather than the view leaving the picture.
    view.zoomAround(1 / 2.0, 200, 300);
    view.zoomAround(4, 2, 3);
    EXPECT_GE(view.origin().x, 0);
    EXPECT_GE(view.origin().y, 0);
    view.panBy(1e6, -1e6); // dragged far right and up: the west and south edges
    EXPECT_EQ(view.origin().x, 0);
    EXPECT_EQ(view.origin().y, 560 - 560 / 4.0);

    // Zoom stops at its bounds; zooming out to 1 shows the whole picture again.
    view.zoomAround(1000, 10, 10);
    EXPECT_EQ(view.zoom(), MapView::MaxZoom);
    view.zoomAround(1e-6, 10, 10);
    EXPECT_EQ(view.zoom(), MapView::MinZoom);
    EXPECT_FALSE(view.zoomed());

    // Values that are not numbers leave a usable view.
    view.set(std::nan(""), std::nan(""), 1e300);
    EXPECT_EQ(view.zoom(), 1);
    EXPECT_FALSE(view.zoomed());
}

TEST(MapView, AViewOfAnySizeFitsTheWholePictureAndKeepsItsWorldPoints) {
    const struct {
        double width, height;
        double zoom; // then zoomed around the view's middle
    } cases[] = {{560, 560, 1},  {1200, 687, 1},  {687, 1200, 1}, {1120, 1120, 1},
                 {1200, 687, 4}, {300, 900, 2.5}, {561, 560, 32}};
    for (const auto& c : cases) {
        std::ostringstream trace;
        trace << c.width << " x " << c.height << ", zoom " << c.zoom;
        SCOPED_TRACE(trace.str());
        MapView view(560);
        view.setViewSize(c.width, c.height);
        const double side = std::min(c.width, c.height);
        // Fitted: the picture's sides touch the view's shorter sides, in the middle the
        // longer way.
        EXPECT_NEAR(view.columnAt(1550) - view.columnAt(-2350), side, 1e-9);
        EXPECT_NEAR(view.rowAt(-1950) - view.rowAt(1950), side, 1e-9);
        EXPECT_NEAR((view.columnAt(1550) + view.columnAt(-2350)) / 2, c.width / 2, 1e-9);
        EXPECT_NEAR((view.rowAt(-1950) + view.rowAt(1950)) / 2, c.height / 2, 1e-9);
        EXPECT_EQ(view.zoomed(), c.width != 560 || c.height != 560);
        view.zoomAround(c.zoom, c.width / 2, c.height / 2);
        EXPECT_NEAR(view.magnification(), c.zoom * side / 560, 1e-9);
        // Every world point comes back from its view pixel, within half a view pixel.
        const double halfPixel = view.unitsPerPixel() / 2;
        for (double y = -1950; y <= 1950; y += 131.7)
            for (double x = -2350; x <= 1550; x += 127.1) {
                const auto column = view.column(static_cast<float>(x));
                const auto row = view.row(static_cast<float>(y));
                ASSERT_TRUE(column && row);
                EXPECT_LE(std::abs(view.worldX(*column) - x), halfPixel + 1e-3);
                EXPECT_LE(std::abs(view.worldY(*row) - y), halfPixel + 1e-3);
            }
        // Dragged far towards the south-east, the north-west corner comes to the view's:
        // where the picture is shorter than the view that way, it stays in the middle.
        view.panBy(1e6, 1e6);
        const double shown = side * c.zoom;
        EXPECT_NEAR(view.columnAt(-2350), std::max(0.0, (c.width - shown) / 2), 1e-6);
        EXPECT_NEAR(view.rowAt(1950), std::max(0.0, (c.height - shown) / 2), 1e-6);
    }
    // A size that is no size leaves the view as it was.
    MapView view(560);
    view.setViewSize(0, 100);
    view.setViewSize(std::nan(""), 100);
    EXPECT_FALSE(view.zoomed());
}

// With a reach, a view zooms out past the whole picture down to showing the reach either side
// of the world's origin; view pixels and world positions stay each other's inverse out there,
// and the view's middle strays from the picture only as far as the zoom lets it.
TEST(MapView, ZoomedOutPastThePictureToItsReach) {
    const struct {
        double width, height;
        double zoom;
        double x, y; // the world point the view is dragged to have in its middle
    } cases[] = {
        {560, 560, 0.5, 4000, 4000},      {560, 560, 0.25, -9000, 2000},
        {560, 560, 0.0975, 20000, 20000}, {1280, 600, 0.3, 8000, -6000},
        {600, 1280, 0.7, 0, 0},           {1920, 1000, 0.0975, -19000, 0},
        {560, 560, 0.999, 1550, -1950},
    };
    for (const auto& c : cases) {
        std::ostringstream trace;
        trace << c.width << " x " << c.height << ", zoom " << c.zoom << " at " << c.x << ", "
              << c.y;
        SCOPED_TRACE(trace.str());
        MapView view(560);
        view.setReach(MapView::OuterReach);
        EXPECT_DOUBLE_EQ(view.minZoom(), 3900 / 40000.0);
        view.setViewSize(c.width, c.height);
        view.zoomAround(c.zoom, c.width / 2, c.height / 2);
        EXPECT_NEAR(view.zoom(), c.zoom, 1e-12);
        view.panBy(c.width / 2 - view.columnAt(c.x), c.height / 2 - view.rowAt(c.y));

        // Pixel -> world -> pixel, also on the ground far beyond the picture.
        for (double row = 0; row <= c.height; row += c.height / 7)
            for (double column = 0; column <= c.width; column += c.width / 9) {
                const float x = view.worldX(column), y = view.worldY(row);
                EXPECT_NEAR(view.columnAt(x), column, 1e-3 + 1e-6 * std::abs(x));
                EXPECT_NEAR(view.rowAt(y), row, 1e-3 + 1e-6 * std::abs(y));
            }
        const double halfPixel = view.unitsPerPixel() / 2;
        for (double y = -20000; y <= 20000; y += 1733)
            for (double x = -20000; x <= 20000; x += 1917) {
                const auto column = view.column(static_cast<float>(x));
                const auto row = view.row(static_cast<float>(y));
                ASSERT_TRUE(column && row);
                EXPECT_LE(std::abs(view.worldX(*column) - x), halfPixel + 1e-2);
                EXPECT_LE(std::abs(view.worldY(*row) - y), halfPixel + 1e-2);
            }

        // The view stays within the reach where it is smaller than it, and the middle within
        // the slack of the zoom: the whole picture stays in view the shorter way.
        const double side = std::min(c.width, c.height);
        const double unitsWide = c.width * view.unitsPerPixel();
        const double unitsHigh = c.height * view.unitsPerPixel();
        EXPECT_LE(std::min(unitsWide, unitsHigh), 40000 + 1e-6);
        if (unitsWide <= 40000) {
            EXPECT_GE(view.worldX(0), -20000 - 1e-2);
            EXPECT_LE(view.worldX(c.width), 20000 + 1e-2);
        } else {
            EXPECT_NEAR(view.worldX(c.width / 2), 0, 1e-2) << "wider than the reach: its middle";
        }
        if (unitsHigh <= 40000) {
            EXPECT_LE(view.worldY(0), 20000 + 1e-2);
            EXPECT_GE(view.worldY(c.height), -20000 - 1e-2);
        }
        const double middleX = view.worldX(c.width / 2), middleY = view.worldY(c.height / 2);
        const double slack = (3900 / c.zoom - 3900) / 2;
        EXPECT_LE(std::abs(middleX - -400), slack + 1e-2);
        EXPECT_LE(std::abs(middleY - 0), slack + 1e-2);
        if (side == c.width) {
            EXPECT_GE(view.columnAt(-2350), -1e-6);
            EXPECT_LE(view.columnAt(1550), c.width + 1e-6);
        }
    }
}

TEST(MapView, WithoutAReachOrAtZoomOneTheViewIsAsBefore) {
    // No reach: zoom stops at the whole picture.
    MapView plain(560);
    plain.zoomAround(0.1, 280, 280);
    EXPECT_EQ(plain.zoom(), 1);
    EXPECT_FALSE(plain.zoomed());

    // Zoomed out and back in, the whole picture again at its own pixels.
    MapView view(560);
    view.setReach(MapView::OuterReach);
    view.zoomAround(1e-9, 100, 400);
    EXPECT_DOUBLE_EQ(view.zoom(), view.minZoom());
    view.panBy(300, -200);
    view.zoomAround(1e9, 10, 10);
    view.zoomAround(1 / MapView::MaxZoom, 10, 10);
    EXPECT_EQ(view.zoom(), 1);
    EXPECT_FALSE(view.zoomed());
    for (const float x : {-2350.f, 0.f, 1550.f})
        EXPECT_EQ(view.column(x), PixelColumn(x, false));
    // In a wide view at zoom 1 the picture stays in the middle, as without a reach.
    view.setViewSize(1200, 560);
    view.panBy(500, 0);
    EXPECT_NEAR(view.columnAt(-2350), 320, 1e-9);
    // A reach that is no reach keeps zoom at 1.
    view.setReach(std::nan(""));
    EXPECT_EQ(view.reach(), 0);
    EXPECT_EQ(view.minZoom(), MapView::MinZoom);
}

TEST(MapView, GridStepFollowsTheZoom) {
    const struct {
        int size;
        double zoom;
        double step;
    } cases[] = {{560, 1, 500},    {400, 1, 500},      {560, 1.5, 250},  {560, 2, 250},
                 {560, 4, 100},    {560, 8, 50},       {400, 8, 50},     {560, 16, 25},
                 {560, 32, 10},    {560, 0.8, 500},    {560, 0.5, 1000}, {560, 0.25, 2500},
                 {560, 0.1, 5000}, {400, 0.0975, 5000}};
    for (const auto& c : cases) {
        MapView view(c.size);
        view.setReach(MapView::OuterReach);
        view.set(c.zoom, 0, 0);
        EXPECT_EQ(view.gridStep(), c.step) << c.size << " at zoom " << c.zoom;
        // Never closer than the minimum spacing.
        EXPECT_GE(c.step / view.unitsPerPixel(), 40) << c.size << " at zoom " << c.zoom;
    }
}

} // namespace
} // namespace brindle
