// Where the map window goes beside the main window, and how a window is kept on the screen:
// tables over screens of different sizes and places, with frames as a window manager gives.

#include "app/placement.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

struct BesideCase {
    const char* name;
    PlaceRect screen;
    PlaceRect main;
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
        const PlacePoint at = PlaceBeside(c.screen, c.main, c.width, c.height);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
        // Whatever the case, the map is wholly on the screen when it fits there.
        if (c.width <= c.screen.width) {
            EXPECT_GE(at.x, c.screen.x);
            EXPECT_LE(at.x + c.width, c.screen.right());
        }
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
        const PlacePoint at = KeepOnScreen(c.screen, c.frame);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

} // namespace
} // namespace brindle
