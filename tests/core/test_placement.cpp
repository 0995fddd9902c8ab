// Where the map window goes beside the main window, and how a window is kept on the screen:
// tables over screens of different sizes and places, with frames as a window manager gives.

#include "core/app/placement.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

// Runs two tables of literal screens and frames through PlaceBeside and KeepOnScreen and compares
// the returned top-left corners with values worked out by hand. A row goes from its table into one
// call, and its name is traced so that a failure tells which row broke. Coordinates are those of
// the whole desktop, so a screen may begin at x 1920 or at -1280. The rows share no state, so they
// can be reordered or added to freely.
struct BesideCase {
    const char* name;
    PlaceRect screen;
    PlaceRect main;
    // Size of the window to place; main is the frame it should keep clear of.
    int width;
    int height;
    PlacePoint expected;
};

// The map's frame in these cases: 566 x 700, the main frame at working size 650 x 660.
const BesideCase kBeside[] = {
    {"room to the right", {0, 0, 1600, 900}, {0, 0, 650, 660}, 566, 700, {658, 0}},
    {"room to the right, lowered onto the screen",
     {0, 0, 1600, 900},
     {0, 300, 650, 660},
     566,
     700,
     {658, 200}},
    {"exactly room to the right", {0, 0, 1224, 900}, {0, 0, 650, 660}, 566, 700, {658, 0}},
    {"one pixel short on the right: closer, still clear",
     {0, 0, 1223, 900},
     {0, 0, 650, 660},
     566,
     700,
     {657, 0}},
    {"no room right, room left", {0, 0, 1600, 900}, {900, 100, 650, 660}, 566, 700, {326, 100}},
    {"no room at the sides, room below", {0, 0, 900, 1600}, {0, 0, 650, 660}, 566, 700, {0, 668}},
    {"no room at the sides or below, room above",
     {0, 0, 900, 1600},
     {100, 900, 650, 660},
     566,
     700,
     {100, 192}},
    {"nowhere free: the corner covering least",
     {0, 0, 1024, 768},
     {0, 0, 650, 660},
     566,
     700,
     {458, 68}},
    {"nowhere free, main centred: of equal covers, right and below first",
     {0, 0, 1024, 768},
     {187, 54, 650, 660},
     566,
     700,
     {458, 68}},
    {"screen smaller than the map: top-left on the screen",
     {0, 0, 640, 480},
     {0, 0, 650, 660},
     566,
     700,
     {74, 0}},
    {"second screen to the right, room right",
     {1920, 0, 1920, 1080},
     {1920, 0, 650, 660},
     566,
     700,
     {2578, 0}},
    {"second screen to the right, nowhere free",
     {1920, 0, 1280, 1024},
     {2020, 50, 650, 660},
     566,
     700,
     {2634, 324}},
    {"screen left of the primary (negative x), room right",
     {-1280, 0, 1280, 1024},
     {-1280, 100, 650, 660},
     566,
     700,
     {-622, 100}},
    {"panel above the work area", {0, 30, 1600, 870}, {0, 30, 650, 660}, 566, 700, {658, 30}},
};

TEST(PlaceBeside, Table) {
    for (const BesideCase& c : kBeside) {
        SCOPED_TRACE(c.name);
        // The rows imply a gap of 8 pixels: 0 + 650 + 8 = 658 on the right, 900 - 8 - 566 = 326 on
        // the left. A screen 1224 wide just holds 658 + 566; at 1223 the gap shrinks to 7 and x
        // becomes 657. With no free side the map goes into a corner, such as 1024 - 566 = 458 and
        // 768 - 700 = 68.
        const PlacePoint at = PlaceBeside(c.screen, c.main, c.width, c.height);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
        // Whatever the case, the map is wholly on the screen when it fits there.
        if (c.width <= c.screen.width) {
            EXPECT_GE(at.x, c.screen.x);
            EXPECT_LE(at.x + c.width, c.screen.right());
        }
        // Width and height are checked apart, since a map can fit one way and not the other: on
        // the 640 x 480 screen x is 640 - 566 = 74, but 700 is too tall, so there y is judged by
        // the table alone.
        if (c.height <= c.screen.height) {
            EXPECT_GE(at.y, c.screen.y);
            EXPECT_LE(at.y + c.height, c.screen.bottom());
        }
    }
}

struct RoomCase {
    const char* name;
    PlaceRect screen;
    PlaceRect main;
    int width;
    PlacePoint expected;
};

// The main frame at working size 650 x 660 and the map's 566 wide need 1224 side by side.
const RoomCase kRoom[] = {
    {"room to the right already", {0, 0, 1600, 900}, {0, 0, 650, 660}, 566, {0, 0}},
    {"room to the left already", {0, 0, 1600, 900}, {900, 100, 650, 660}, 566, {900, 100}},
    {"centred on 1280: moved left, the least",
     {0, 0, 1280, 1024},
     {315, 182, 650, 660},
     566,
     {56, 182}},
    {"nearer the right edge: moved right", {0, 0, 1280, 1024}, {400, 0, 650, 660}, 566, {574, 0}},
    {"exactly room for both", {0, 0, 1224, 900}, {287, 50, 650, 660}, 566, {0, 50}},
    {"one pixel short for both: stays", {0, 0, 1223, 900}, {287, 50, 650, 660}, 566, {287, 50}},
    {"second screen, centred", {1920, 0, 1280, 1024}, {2235, 182, 650, 660}, 566, {1976, 182}},
    {"screen left of the primary, centred",
     {-1280, 0, 1280, 1024},
     {-965, 182, 650, 660},
     566,
     {-1224, 182}},
};

TEST(MakeRoomBeside, Table) {
    for (const RoomCase& c : kRoom) {
        SCOPED_TRACE(c.name);
        const PlacePoint at = MakeRoomBeside(c.screen, c.main, c.width);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
        // Moved or not, the map then finds a free place beside it where the two fit.
        if (c.main.width + WindowGap + c.width <= c.screen.width) {
            const PlacePoint map =
                PlaceBeside(c.screen, {at.x, at.y, c.main.width, c.main.height}, c.width, 700);
            EXPECT_TRUE(map.x >= at.x + c.main.width + WindowGap ||
                        map.x + c.width + WindowGap <= at.x);
            EXPECT_GE(at.x, c.screen.x);
            EXPECT_LE(at.x + c.main.width, c.screen.right());
        }
    }
}

// The size travels inside the frame and the answer is a corner alone: a window is moved, not
// shrunk.
struct KeepCase {
    const char* name;
    PlaceRect screen;
    PlaceRect frame;
    PlacePoint expected;
};

const KeepCase kKeep[] = {
    {"inside stays", {0, 0, 1600, 900}, {100, 50, 650, 660}, {100, 50}},
    {"grown past the bottom moves up", {0, 0, 1024, 768}, {200, 300, 650, 660}, {200, 108}},
    {"past the right moves left", {0, 0, 1024, 768}, {600, 0, 650, 660}, {374, 0}},
    {"above and left of the screen", {0, 0, 1024, 768}, {-40, -20, 650, 660}, {0, 0}},
    {"larger than the screen: top-left corner on it",
     {0, 0, 640, 480},
     {300, 200, 650, 660},
     {0, 0}},
    {"work area below a panel", {0, 30, 1600, 870}, {10, 0, 650, 660}, {10, 30}},
    {"second screen", {1920, 0, 1280, 1024}, {3000, 600, 650, 660}, {2550, 364}},
};

TEST(KeepOnScreen, Table) {
    for (const KeepCase& c : kKeep) {
        SCOPED_TRACE(c.name);
        // The axes are corrected independently: 768 - 660 = 108 for y, or 1920 + 1280 - 650 = 2550
        // for x on the second screen. For a frame larger than the screen the near edge must win,
        // as 640 - 650 = -10 would push the left edge off it.
        const PlacePoint at = KeepOnScreen(c.screen, c.frame);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

} // namespace
} // namespace brindle

namespace brindle {
namespace {

bool OnScreen(const PlaceRect& screen, const PlaceRect& frame) {
    return frame.x >= screen.x && frame.y >= screen.y && frame.right() <= screen.right() &&
           frame.bottom() <= screen.bottom();
}

// The three windows as the program places them, on the screens users have, in logical
// pixels (1920 x 1080 at scale 1.5 is 1280 x 720, at scale 2 it is 960 x 540). Frames as
// openbox draws them: 2 wider and 24 taller than the window.
struct ScreenCase {
    const char* name;
    PlaceRect screen;
    PlacePoint mainAt; // where the window manager put the main window
    PlacePoint map;
    PlaceSize mapSize;
    PlacePoint showMe;
};

const PlaceRect kMain{0, 0, 634 + 2, 620 + 24};
const PlaceSize kMapFrame{560 + 2, 673 + 24};
const PlaceSize kMapLeast{560 + 2, 313 + 24};
const int kShowMeWidth = 301 + 2;

const ScreenCase kScreens[] = {
    // Room for all three side by side: the map right of where ShowMe docks.
    {"1920x1080", {0, 0, 1920, 1080}, {0, 0}, {947, 0}, {562, 697}, {636, 0}},
    // No room for that right of it: left of the main window.
    {"1920x1080, main in the middle",
     {0, 0, 1920, 1080},
     {600, 200},
     {30, 200},
     {562, 697},
     {1236, 200}},
    // Room for two: the map beside the main window, ShowMe over the map's left while shown.
    {"1366x768", {0, 0, 1366, 768}, {0, 0}, {644, 0}, {562, 697}, {636, 0}},
    // Room on neither side: over the main window's right part, in the screen's corner.
    {"1366x768, main in the middle",
     {0, 0, 1366, 768},
     {365, 62},
     {804, 71},
     {562, 697},
     {1001, 62}},
    {"1280x720 (or 1920x1080 at 1.5)", {0, 0, 1280, 720}, {0, 0}, {644, 0}, {562, 697}, {636, 0}},
    // Not room for two: the map shrinks to the screen's height, over the main window's right.
    {"1920x1080 at scale 2", {0, 0, 960, 540}, {0, 0}, {398, 0}, {562, 540}, {636, 0}},
    // ShowMe at the right edge would leave the screen: inside the main window's edge.
    {"main at the screen's right edge",
     {0, 0, 1366, 768},
     {730, 0},
     {160, 0},
     {562, 697},
     {1063, 0}},
};

TEST(Placement, EveryWindowOnTheScreensUsersHave) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        const PlaceRect main{c.mainAt.x, c.mainAt.y, kMain.width, kMain.height};
        const PlaceSize size = FitOnScreen(c.screen, kMapFrame, kMapLeast);
        EXPECT_EQ(size, c.mapSize);
        const PlacePoint map =
            PlaceBesideReserving(c.screen, main, size.width, size.height, kShowMeWidth);
        EXPECT_EQ(map, c.map);
        const PlacePoint showMe = DockAtRightEdge(c.screen, main, kShowMeWidth, main.height);
        EXPECT_EQ(showMe, c.showMe);
        EXPECT_TRUE(OnScreen(c.screen, {map.x, map.y, size.width, size.height}));
        if (main.height <= c.screen.height) {
            EXPECT_TRUE(OnScreen(c.screen, main));
            EXPECT_TRUE(OnScreen(c.screen, {showMe.x, showMe.y, kShowMeWidth, main.height}));
        }
    }
}

TEST(FitOnScreen, ShrinksToTheScreenNotBelowTheLeast) {
    const PlaceRect screen{0, 0, 960, 540};
    EXPECT_EQ(FitOnScreen(screen, {500, 400}, {100, 100}), (PlaceSize{500, 400}));
    EXPECT_EQ(FitOnScreen(screen, {1000, 700}, {100, 100}), (PlaceSize{960, 540}));
    EXPECT_EQ(FitOnScreen(screen, {1000, 700}, {980, 600}), (PlaceSize{980, 600}));
}

TEST(DockAtRightEdge, OutsideWhereItFitsElseInside) {
    const PlaceRect screen{0, 30, 1280, 690};
    // Outside, exactly to the screen's edge.
    EXPECT_EQ(DockAtRightEdge(screen, {0, 30, 979, 644}, 301, 644), (PlacePoint{979, 30}));
    // One column short: inside the main window's edge.
    EXPECT_EQ(DockAtRightEdge(screen, {0, 30, 980, 644}, 301, 644), (PlacePoint{679, 30}));
    // The main window past the screen's right: inside what is on the screen.
    EXPECT_EQ(DockAtRightEdge(screen, {1000, 30, 636, 644}, 301, 644), (PlacePoint{979, 30}));
    // Above the work area: lowered onto it.
    EXPECT_EQ(DockAtRightEdge(screen, {0, 0, 636, 600}, 301, 600), (PlacePoint{636, 30}));
}

} // namespace
} // namespace brindle
