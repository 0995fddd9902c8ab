// The world-boundary editor without its window: what a drag, a click and an INI value do to the
// rectangle, its numbers and the texts the user copies into the server INI, and what reaches
// the game link.

#include "core/map/boundseditor.h"

#include "core/text/textutil.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace brindle {
namespace {

// The status from the first valid move of a drag until the release puts DragHint in its place.
constexpr const char* Calculating = "Calculating boundaries...";
// The status after a release whose last redraw gave no valid rectangle, or when there was no
// redraw at all.
constexpr const char* Invalid = "Sorry, specified boundaries were invalid.";

// World position of a pixel corner on the 560-pixel map, as a float.
float WorldX(int pixel) {
    // The region's numbers are written out here instead of taken from MapRegion, so a changed
    // constant there fails these tests. The sum is done in double and narrowed once, as MapView
    // does it, which is why the tests can compare floats for exact equality.
    return static_cast<float>(-2350.0 + pixel * (3900.0 / 560.0));
}
// Rows count down from the north edge, so a larger pixel gives a smaller y: 100 gives 1253.571 and
// 250 gives 208.9286.
float WorldY(int pixel) {
    return static_cast<float>(1950.0 - pixel * (3900.0 / 560.0));
}

struct Camera {
    float x, y, z, lookX, lookY, lookZ;
};

struct Scroll {
    float x, y;
};

// Records what the editor asks of the game.
class RecordingGame : public MapGameLink {
  public:
    void ShowIngame(const WorldBox& box) override { shown.push_back(box); }
    void writeScroll(float x, float y) override { scrolls.push_back({x, y}); }
    void ScrollMap(float x, float y) override { follows.push_back({x, y}); }
    void RedefCamera(float x, float y, float z, float lookX, float lookY, float lookZ) override {
        cameras.push_back({x, y, z, lookX, lookY, lookZ});
    }
    float cameraSubZ() const override { return chosenSubZ; }

    std::vector<WorldBox> shown;
    std::vector<Scroll> scrolls;
    std::vector<Scroll> follows;
    std::vector<Camera> cameras;
    // Set by a test before the right click, since the editor asks for it through subZ() to work
    // out the camera's height.
    float chosenSubZ = 0;
};

// Lets Describe() stream the spot of the last right click.
std::ostream& operator<<(std::ostream& out, const PointF& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

// Every piece of state the window draws or the game side reads, as one comparable text.
std::string Describe(const BoundsEditor& e) {
    std::ostringstream s;
    s.precision(9);
    s << "WorldBounds '" << e.WorldBounds << "'\nboxes '" << e.upperXText << "' '" << e.lowerXText
      << "' '" << e.upperYText << "' '" << e.lowerYText << "'\nstatus '" << e.statusText
      << "'\ncoordinates '" << e.coordinatesText << "'\nshown " << e.rectangleShown << " spot "
      << e.spot << "\nenabled " << e.Rectangle_Enabled << " start " << e.StartX << "," << e.StartY
      << " end " << e.EndX << "," << e.EndY << "\nbounds " << e.UpperX << " " << e.LowerX << " "
      << e.UpperY << " " << e.LowerY << " valid " << e.BoundsValid << "\nscroll " << e.ScrollX
      << "," << e.ScrollY << " count " << e.PixelCount << "\ndrawn " << e.drawn.west << ","
      << e.drawn.north << " " << e.drawn.east << "," << e.drawn.south;
    return s.str();
}

class BoundsEditorTest : public ::testing::Test {
  protected:
    void press(double x, double y) { editor.mousePress(MouseButton::Left, x, y); }
    void drag(double x, double y) { editor.mouseMove(true, x, y); }
    void drag(double fromX, double fromY, double toX, double toY) {
        press(fromX, fromY);
        drag(toX, toY);
        editor.mouseRelease();
    }
    void expectBoxes(const char* upperX, const char* lowerX, const char* upperY,
                     const char* lowerY) {
        EXPECT_EQ(editor.upperXText, upperX);
        EXPECT_EQ(editor.lowerXText, lowerX);
        EXPECT_EQ(editor.upperYText, upperY);
        EXPECT_EQ(editor.lowerYText, lowerY);
    }
    void expectInvalidRelease() {
        EXPECT_EQ(editor.WorldBounds, "");
        EXPECT_EQ(editor.statusText, Invalid);
        expectBoxes("0.0", "0.0", "0.0", "0.0");
    }

    // Declared before the editor, which is built from it: members are made in this order and
    // destroyed in reverse, so the game outlives the editor.
    RecordingGame game;
    BoundsEditor editor{game};
};

// ---- Dragging ----

TEST_F(BoundsEditorTest, DragSouthEastShowsTheBoundsOnRelease) {
    press(100, 100);
    EXPECT_TRUE(editor.Rectangle_Enabled);
    EXPECT_FALSE(editor.rectangleShown) << "a press alone draws nothing";

    drag(300, 250);
    EXPECT_TRUE(editor.rectangleShown);
    EXPECT_TRUE(editor.BoundsValid);
    EXPECT_EQ(editor.statusText, Calculating);
    // The boxes and the line wait for the release.
    EXPECT_EQ(editor.WorldBounds, "WorldBounds = 0.0 0.0 0.0 0.0");
    expectBoxes("0.0", "0.0", "0.0", "0.0");
    EXPECT_EQ(editor.StartX, 100);
    EXPECT_EQ(editor.StartY, 100);
    EXPECT_EQ(editor.EndX, 300);
    EXPECT_EQ(editor.EndY, 250);
    EXPECT_EQ(editor.UpperX, WorldX(300));
    EXPECT_EQ(editor.LowerX, WorldX(100));
    EXPECT_EQ(editor.UpperY, WorldY(100));
    EXPECT_EQ(editor.LowerY, WorldY(250));

    editor.mouseRelease();
    EXPECT_EQ(editor.WorldBounds, "WorldBounds = -260.7143 -1653.571 1253.571 208.9286");
    expectBoxes("-260.7143", "-1653.571", "1253.571", "208.9286");
    EXPECT_EQ(editor.statusText, DragHint);
    EXPECT_TRUE(editor.rectangleShown) << "the rectangle stays after the release";
}

TEST_F(BoundsEditorTest, PositionsAreTakenAsWholePixelsHalvesToEven) {
    // The two halves go different ways: 100.5 down to 100 and 101.5 up to 102. Rounding halves up
    // would give 101 for the first, and cutting off the fraction would give 101 for the second.
    press(100.5, 101.5);
    EXPECT_EQ(editor.StartX, 100);
    EXPECT_EQ(editor.StartY, 102);
    drag(300.5, 251.5);
    EXPECT_EQ(editor.EndX, 300);
    EXPECT_EQ(editor.EndY, 252);
    EXPECT_EQ(editor.UpperX, WorldX(300));
    EXPECT_EQ(editor.LowerY, WorldY(252));
}

TEST_F(BoundsEditorTest, EveryMoveOfADragRedrawsToTheMouse) {
    press(100, 100);
    // The path grows, shrinks to one pixel past the press and ends on the picture's last pixel, so
    // a rectangle that could only grow would fail. No point lies west or north of the press, so
    // each one is a valid redraw.
    const int path[][2] = {{120, 130}, {400, 500}, {101, 101}, {559, 559}};
    for (const auto& p : path) {
        drag(p[0], p[1]);
        EXPECT_EQ(editor.EndX, p[0]);
        EXPECT_EQ(editor.EndY, p[1]);
        EXPECT_EQ(editor.UpperX, WorldX(p[0]));
        EXPECT_EQ(editor.LowerY, WorldY(p[1]));
    }
}

// One drag in view positions, fractions allowed, and the pixel box that should be drawn for it.
struct SquareCase {
    const char* name;
    double startX, startY, endX, endY;
    PixelBox drawn;
};

TEST_F(BoundsEditorTest, TheDrawnSquareRunsFromThePressToTheMouseInWholePixels) {
    const SquareCase cases[] = {
        {"even size", 100, 100, 300, 250, {100, 100, 300, 250}},
        {"odd size", 100, 100, 301, 251, {100, 100, 301, 251}},
        {"single pixel", 7, 9, 7, 9, {7, 9, 7, 9}},
        {"fractions round to the nearest pixel", 10.4, 20.6, 30.5, 40.5, {10, 21, 30, 40}},
    };
    for (const SquareCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game and editor for each case: a box left by the case before could be gripped by
        // the next press, and its record would spoil the count of one below.
        RecordingGame quiet;
        BoundsEditor fresh(quiet);
        // Without this the box would be drawn in the window only and nothing would be recorded in
        // the game.
        fresh.renderIngame = true;
        fresh.mousePress(MouseButton::Left, c.startX, c.startY);
        fresh.mouseMove(true, c.endX, c.endY);
        EXPECT_EQ(fresh.drawn, c.drawn);
        // The game gets the box in world units that come back to the same pixels.
        ASSERT_EQ(quiet.shown.size(), 1u);
        // This round trip has to be exact: the world values are pixel corners narrowed to float,
        // and rounding on the way back takes up the small error.
        EXPECT_EQ(PixelsOf(quiet.shown[0]), std::optional<PixelBox>(c.drawn));
        EXPECT_EQ(quiet.shown[0].upperX, fresh.UpperX);
        EXPECT_EQ(quiet.shown[0].lowerY, fresh.LowerY);
    }
}

// Where a drag begun at (100, 100) goes; each position lies west or north of the press.
struct InvalidCase {
    const char* name;
    double x, y;
};

TEST_F(BoundsEditorTest, DragWestOrNorthDrawsNothingAndReleaseSaysInvalid) {
    const InvalidCase cases[] = {
        {"west", 99, 250},
        {"north", 300, 99},
        {"north-west", 20, 20},
        // Compared before rounding: a mouse just west of the start pixel is west.
        {"a fraction west", 99.6, 250},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGame quiet;
        BoundsEditor fresh(quiet);
        fresh.mousePress(MouseButton::Left, 100, 100);
        fresh.mouseMove(true, c.x, c.y);
        EXPECT_FALSE(fresh.rectangleShown);
        EXPECT_FALSE(fresh.BoundsValid);
        fresh.mouseRelease();
        EXPECT_EQ(fresh.WorldBounds, "");
        EXPECT_EQ(fresh.statusText, Invalid);
        EXPECT_EQ(fresh.upperXText, "0.0");
        EXPECT_EQ(fresh.lowerXText, "0.0");
        EXPECT_EQ(fresh.upperYText, "0.0");
        EXPECT_EQ(fresh.lowerYText, "0.0");
    }
}

TEST_F(BoundsEditorTest, DraggingBackPastTheStartRemovesTheRectangle) {
    drag(100, 100, 300, 250); // a valid rectangle first, so the boxes have values
    press(320, 200);          // outside it: inside would move it
    drag(370, 260);
    ASSERT_TRUE(editor.rectangleShown);
    // 310 is west of the new press at 320, though still east of the first rectangle. The
    // comparison is with this drag's own start.
    drag(310, 260);
    EXPECT_FALSE(editor.rectangleShown);
    EXPECT_FALSE(editor.BoundsValid);
    editor.mouseRelease();
    // The boxes held numbers from the first drag, so finding \"0.0\" in them shows that the
    // release resets them and does not merely leave them alone.
    expectInvalidRelease();
}

TEST_F(BoundsEditorTest, ZeroSizeDragIsValidWithEqualBounds) {
    drag(100, 100, 100, 100);
    EXPECT_TRUE(editor.rectangleShown);
    EXPECT_TRUE(editor.BoundsValid);
    EXPECT_EQ(editor.UpperX, editor.LowerX);
    EXPECT_EQ(editor.UpperY, editor.LowerY);
    EXPECT_EQ(editor.WorldBounds, "WorldBounds = -1653.571 -1653.571 1253.571 1253.571");
    EXPECT_EQ(editor.statusText, DragHint);
}

TEST_F(BoundsEditorTest, LeftAndRightHeldTogetherEndTheDrag) {
    press(100, 100);
    drag(200, 200);
    editor.mouseMove(false, 250, 250); // both buttons held
    // The drag ends here without a release event, so it cannot be taken up again by a move alone.
    EXPECT_FALSE(editor.Rectangle_Enabled);
    EXPECT_EQ(editor.EndX, 200) << "a move with both buttons must not redraw";

    // Back to the left button alone: still no redraw until the next left press.
    drag(260, 270);
    drag(300, 300);
    // Two moves, because the first one after the change of buttons might be skipped for a
    // different reason than the second.
    EXPECT_FALSE(editor.Rectangle_Enabled);
    EXPECT_EQ(editor.EndX, 200);
    EXPECT_EQ(editor.EndY, 200);
    EXPECT_TRUE(editor.rectangleShown) << "the last drawn rectangle stays";

    // A new press outside the old rectangle starts a drag of its own, with nothing left over from
    // the one that was cut short.
    press(50, 60);
    drag(80, 90);
    EXPECT_EQ(editor.StartX, 50);
    EXPECT_EQ(editor.EndX, 80);
    EXPECT_EQ(editor.EndY, 90);
}

TEST_F(BoundsEditorTest, MoveWithoutAPressDoesNotDraw) {
    const std::string before = Describe(editor);
    drag(300, 300);
    // The whole description is compared, so even a changed status text or pixel count would show.
    EXPECT_EQ(Describe(editor), before);
}

// A click without movement does not redraw: the release repeats the last rectangle.
TEST_F(BoundsEditorTest, PressAndReleaseWithoutMovingRepeatsTheLastOutcome) {
    // Never a rectangle: the invalid message.
    press(100, 100);
    editor.mouseRelease();
    expectInvalidRelease();

    drag(100, 100, 300, 250);
    press(400, 400);
    editor.mouseRelease();
    EXPECT_EQ(editor.WorldBounds, "WorldBounds = -260.7143 -1653.571 1253.571 208.9286");
    expectBoxes("-260.7143", "-1653.571", "1253.571", "208.9286");
    EXPECT_EQ(editor.statusText, DragHint);

    drag(100, 100, 99, 250);
    press(10, 10);
    editor.mouseRelease();
    expectInvalidRelease();
}

TEST_F(BoundsEditorTest, OtherButtonsChangeNothing) {
    drag(100, 100, 300, 250);
    const std::string before = Describe(editor);
    // The position lies outside the rectangle, where a left press would start a new drag, so a
    // button taken for the left one would show in the description.
    editor.mousePress(MouseButton::Other, 10, 10);
    EXPECT_EQ(Describe(editor), before);
    EXPECT_TRUE(game.cameras.empty());
}

// ---- Right click ----

TEST_F(BoundsEditorTest, RightClickReportsTheSpotCornerAndPointsTheCamera) {
    game.chosenSubZ = 25;
    editor.mousePress(MouseButton::Right, 200, 150);
    // The spot's corner lies 3 pixels left of and above the click: pixel (197, 147).
    EXPECT_EQ(editor.coordinatesText, "X: -978.0357  Y: 926.25");
    EXPECT_EQ(editor.spot.x, 197);
    EXPECT_EQ(editor.spot.y, 147);
    EXPECT_FALSE(editor.Rectangle_Enabled);

    ASSERT_EQ(game.cameras.size(), 1u);
    const Camera& c = game.cameras[0];
    const float x = WorldX(197), y = WorldY(147);
    EXPECT_EQ(c.x, x);
    EXPECT_EQ(c.y, y);
    EXPECT_EQ(c.z, 125.0f);
    EXPECT_EQ(c.lookX, x);
    EXPECT_EQ(c.lookY, y + 30);
    EXPECT_EQ(c.lookZ, -10.0f);

    // With no rectangle drawn before, its release reports the invalid outcome.
    editor.mouseRelease();
    expectInvalidRelease();
}

TEST_F(BoundsEditorTest, RightClickDoesNotTouchTheRectangle) {
    drag(100, 100, 300, 250);
    editor.mousePress(MouseButton::Right, 20, 30);
    EXPECT_EQ(editor.coordinatesText, "X: -2231.607  Y: 1761.964");
    EXPECT_TRUE(editor.rectangleShown);
    EXPECT_EQ(editor.StartX, 100);
    EXPECT_EQ(editor.EndX, 300);
    editor.mouseRelease();
    EXPECT_EQ(editor.WorldBounds, "WorldBounds = -260.7143 -1653.571 1253.571 208.9286");
}

// ---- Values read from the INI ----

TEST_F(BoundsEditorTest, ArrangeTestsPlacesTheBoxAndKeepsTheValueText) {
    std::string why;
    ASSERT_TRUE(editor.ArrangeTests("1000 -1000 500 -500", why)) << why;
    EXPECT_EQ(editor.StartX, 194);
    EXPECT_EQ(editor.StartY, 208);
    EXPECT_EQ(editor.EndX, 481);
    EXPECT_EQ(editor.EndY, 352);
    EXPECT_TRUE(editor.rectangleShown);
    EXPECT_TRUE(editor.BoundsValid);
    EXPECT_EQ(editor.drawn, (PixelBox{194, 208, 481, 352}));
    EXPECT_EQ(editor.WorldBounds, "WorldBounds = 1000 -1000 500 -500");
    expectBoxes("1000", "-1000", "500", "-500");
    EXPECT_EQ(editor.statusText, DragHint);

    // The release rewrites them from the bounds snapped to the pixel grid.
    editor.mouseRelease();
    EXPECT_EQ(editor.WorldBounds, "WorldBounds = 999.8214 -998.9286 501.4286 -501.4286");
    expectBoxes("999.8214", "-998.9286", "501.4286", "-501.4286");
}

TEST_F(BoundsEditorTest, ArrangeTestsReplacesADraggedRectangle) {
    // Small and far from the new box, so a side left over from this drag could not pass for one of
    // the new values.
    drag(10, 10, 20, 20);
    std::string why;
    ASSERT_TRUE(editor.ArrangeTests("1000 -1000 500 -500", why)) << why;
    EXPECT_EQ(editor.StartX, 194);
    EXPECT_EQ(editor.EndY, 352);
    // The bounds in use are those of the snapped pixels, not the numbers in the text: upper x is
    // 999.8214 and not 1000.
    EXPECT_EQ(editor.UpperX, WorldX(481));
    EXPECT_EQ(editor.LowerX, WorldX(194));
    EXPECT_EQ(editor.UpperY, WorldY(208));
    EXPECT_EQ(editor.LowerY, WorldY(352));
}

// A value as it might stand in the INI, and the four box texts it should give in the order upper
// x, lower x, upper y, lower y.
struct SpacingCase {
    const char* value;
    std::array<const char*, 4> boxes;
};

TEST_F(BoundsEditorTest, ArrangeTestsReadsFourNumbersAcrossExtraBlanks) {
    const SpacingCase cases[] = {
        {"1000  -1000 500 -500", {"1000", "-1000", "500", "-500"}},
        {"1000 -1000 500  -500", {"1000", "-1000", "500", "-500"}},
        {"1000 -1000   500 -500", {"1000", "-1000", "500", "-500"}},
        // Anything past the fourth number is not read.
        {"1000 -1000 500 -500 77", {"1000", "-1000", "500", "-500"}},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.value + "'");
        BoundsEditor fresh(game);
        std::string why;
        ASSERT_TRUE(fresh.ArrangeTests(c.value, why)) << why;
        EXPECT_EQ(fresh.WorldBounds, std::string("WorldBounds = ") + c.value)
            << "the line shows the value exactly as given";
        EXPECT_EQ(fresh.upperXText, c.boxes[0]);
        EXPECT_EQ(fresh.lowerXText, c.boxes[1]);
        EXPECT_EQ(fresh.upperYText, c.boxes[2]);
        EXPECT_EQ(fresh.lowerYText, c.boxes[3]);
        EXPECT_EQ(fresh.StartX, 194);
        EXPECT_EQ(fresh.StartY, 208);
        EXPECT_EQ(fresh.EndX, 481);
        EXPECT_EQ(fresh.EndY, 352);
        EXPECT_TRUE(fresh.BoundsValid);
    }
}

// A box whose sides the map cannot show is named in the status line with the file's numbers;
// one with a side on the map leaves the drag hint.
TEST_F(BoundsEditorTest, ArrangeTestsSaysWhenNoSideOfTheBoxIsOnTheMap) {
    const std::string outside = "\" lie outside the map.", around = AroundTheMap;
    const struct {
        const char* value;
        const std::string* status; // nullptr: the drag hint
    } cases[] = {
        {"5000 -5000 5000 -5000", &around},
        {"3000 -3000 2500 -2500", &around},
        {"9000 8000 500 -500", &outside},     // east
        {"-3000 -4000 500 -500", &outside},   // west
        {"1000 -1000 5000 3000", &outside},   // north
        {"1000 -1000 -3000 -4000", &outside}, // south
        {"1000 -1000 500 -500", nullptr},
        {"5000 -5000 500 -5000", nullptr},  // only the north side is on the map
        {"1540 1530 -1940 -1945", nullptr}, // in the south-east corner pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        BoundsEditor fresh(game);
        std::string why;
        ASSERT_TRUE(fresh.ArrangeTests(c.value, why)) << why;
        EXPECT_TRUE(fresh.BoundsValid);
        const std::string status =
            !c.status             ? std::string(DragHint)
            : c.status == &around ? around
                                  : "The INI's world bounds \"" + std::string(c.value) + *c.status;
        EXPECT_EQ(fresh.statusText, status);
        EXPECT_EQ(fresh.aroundTheMap(), c.status == &around);
        // A release without a drag rewrites the line from the snapped bounds: still around.
        fresh.mouseRelease();
        EXPECT_EQ(fresh.statusText, c.status == &around ? around : std::string(DragHint));
    }
}

// A file without the line, or with an empty value: no box (also none drawn before), the
// boxes of a window that never had one, and the status says how to add it.
TEST_F(BoundsEditorTest, AnEmptyValueIsAFileWithoutTheLine) {
    for (const char* value : {"", "   ", "\t"}) {
        SCOPED_TRACE(std::string("'") + value + "'");
        drag(100, 100, 300, 250);
        ASSERT_TRUE(editor.rectangleShown);
        std::string why;
        EXPECT_TRUE(editor.ArrangeTests(value, why));
        EXPECT_TRUE(why.empty()) << "nothing to log: " << why;
        EXPECT_FALSE(editor.rectangleShown);
        EXPECT_FALSE(editor.BoundsValid);
        EXPECT_EQ(editor.statusText, NoBoundsLine);
        EXPECT_EQ(editor.WorldBounds, "WorldBounds = 0.0 0.0 0.0 0.0");
        expectBoxes("0.0", "0.0", "0.0", "0.0");
    }
    // The same from the read of a file that has no line at all.
    drag(100, 100, 300, 250);
    editor.noBoundsLine();
    EXPECT_FALSE(editor.rectangleShown);
    EXPECT_EQ(editor.statusText, "This file has no WorldBounds line; drag a square to add one");
    // The first drag composes the line and the status is the drag hint again.
    drag(100, 100, 300, 250);
    EXPECT_EQ(editor.statusText, DragHint);
    EXPECT_EQ(editor.WorldBounds, "WorldBounds = -260.7143 -1653.571 1253.571 208.9286");
}

TEST_F(BoundsEditorTest, ArrangeTestsWithLowerAboveUpperDrawsNoRectangle) {
    const SpacingCase cases[] = {
        {"-1000 1000 500 -500", {"-1000", "1000", "500", "-500"}},
        {"1000 -1000 -500 500", {"1000", "-1000", "-500", "500"}},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.value + "'");
        BoundsEditor fresh(game);
        fresh.mousePress(MouseButton::Left, 100, 100);
        fresh.mouseMove(true, 300, 250);
        fresh.mouseRelease();
        ASSERT_TRUE(fresh.BoundsValid);

        std::string why;
        EXPECT_TRUE(fresh.ArrangeTests(c.value, why)) << "a number pair in the wrong order is "
                                                         "still placed, just not drawn";
        EXPECT_FALSE(fresh.rectangleShown);
        EXPECT_FALSE(fresh.BoundsValid);
        EXPECT_EQ(fresh.statusText, std::string("The INI's world bounds \"") + c.value +
                                        "\" are invalid: an upper bound lies below its lower one.");
        EXPECT_EQ(fresh.WorldBounds, std::string("WorldBounds = ") + c.value);
        EXPECT_EQ(fresh.upperXText, c.boxes[0]);
        EXPECT_EQ(fresh.lowerXText, c.boxes[1]);
        EXPECT_EQ(fresh.upperYText, c.boxes[2]);
        EXPECT_EQ(fresh.lowerYText, c.boxes[3]);

        fresh.mouseRelease();
        EXPECT_EQ(fresh.WorldBounds, "");
        EXPECT_EQ(fresh.statusText, Invalid);
    }
}

// The status line says the file's value is invalid; everything else stays as it was.
TEST_F(BoundsEditorTest, ArrangeTestsRefusesAValueItCannotReadAndSaysSo) {
    const char* values[] = {
        "1000 -1000 500",   "1000  -1000  500 ",    "1000 -1000 500 abc",
        "x -1000 500 -500", "1000 -1000 500 -500x", "1000 , 500 -500",
    };
    editor.renderIngame = true;
    drag(100, 100, 300, 250);
    game.shown.clear();
    for (const char* value : values) {
        SCOPED_TRACE(std::string("'") + value + "'");
        editor.statusText = DragHint;
        const std::string before = Describe(editor);
        std::string why;
        EXPECT_FALSE(editor.ArrangeTests(value, why));
        EXPECT_FALSE(why.empty()) << "the caller needs a reason to log";
        EXPECT_EQ(editor.statusText,
                  std::string("The INI's world bounds \"") + value + "\" are invalid.");
        editor.statusText = DragHint;
        EXPECT_EQ(Describe(editor), before);
        EXPECT_TRUE(game.shown.empty()) << "nothing may reach the game";
    }
}

// Either a refusal or a placement. When piece is nullptr the pixel fields hold the expected box;
// otherwise they are not looked at.
struct PixelRangeCase {
    const char* value;
    // Refused: the piece the reason names and what it says. Placed: nullptr, and the box.
    const char* piece;
    const char* reason;
    std::int32_t startX, startY, endX, endY;
};

// A box is placed only from pixels that fit a 32-bit integer after rounding; otherwise the
// box of the last value would be taken for the new one and sent to the game as valid.
TEST_F(BoundsEditorTest, ArrangeTestsPlacesOnlyBoundsWhosePixelsFit) {
    constexpr const char* off = "does not fit a 32-bit integer";
    constexpr const char* text = "is not a number";
    const PixelRangeCase cases[] = {
        {"1e300 -1e300 1e300 -1e300", "1e300", off, 0, 0, 0, 0},
        {"99999999999 -1000 500 -500", "99999999999", off, 0, 0, 0, 0},
        {"1000 -99999999999 500 -500", "-99999999999", off, 0, 0, 0, 0},
        {"1000 -1000 99999999999 -500", "99999999999", off, 0, 0, 0, 0},
        {"1000 -1000 500 -99999999999", "-99999999999", off, 0, 0, 0, 0},
        // Each the next 32-bit float past the last one that fits (the placed case below).
        {"14955687936 -1000 500 -500", "14955687936", off, 0, 0, 0, 0},
        {"1000 -14955693056 500 -500", "-14955693056", off, 0, 0, 0, 0},
        {"1000 -1000 14955692032 -500", "14955692032", off, 0, 0, 0, 0},
        {"1000 -1000 500 -14955687936", "-14955687936", off, 0, 0, 0, 0},
        // Finite as a double but not as a 32-bit float; beyond a double (read as infinity).
        {"1000 -1000 1e39 -500", "1e39", off, 0, 0, 0, 0},
        {"1e999 -1000 500 -500", "1e999", off, 0, 0, 0, 0},
        {"&HFFFFFFFFFFFF -1000 500 -500", "&HFFFFFFFFFFFF", off, 0, 0, 0, 0},
        // No reading of a number gives a NaN; these texts are no numbers at all.
        {"inf -1000 500 -500", "inf", text, 0, 0, 0, 0},
        {"1000 -1000 nan -500", "nan", text, 0, 0, 0, 0},
        // The largest box whose pixels fit, and one partly off the picture.
        {"14955686912 -14955692032 14955691008 -14955686912", nullptr, nullptr, -2147483647,
         -2147483557, 2147483586, 2147483529},
        {"3000 -3000 2500 -2500", nullptr, nullptr, -93, -79, 768, 639},
    };
    for (const PixelRangeCase& c : cases) {
        // Before: no box yet (its markers all at 0), and a box read from the INI.
        for (const bool placedBefore : {false, true}) {
            SCOPED_TRACE(std::string("'") + c.value +
                         "', box before: " + (placedBefore ? "yes" : "no"));
            RecordingGame watching;
            BoundsEditor fresh(watching);
            fresh.renderIngame = true;
            std::string why;
            if (placedBefore) {
                ASSERT_TRUE(fresh.ArrangeTests("1000 -1000 500 -500", why)) << why;
                watching.shown.clear();
            }
            const std::string before = Describe(fresh);
            why.clear();
            const bool placed = fresh.ArrangeTests(c.value, why);
            if (c.piece != nullptr) {
                EXPECT_FALSE(placed);
                EXPECT_NE(why.find(std::string("'") + c.piece + "'"), std::string::npos) << why;
                EXPECT_NE(why.find(c.reason), std::string::npos) << why;
                EXPECT_EQ(fresh.statusText,
                          std::string("The INI's world bounds \"") + c.value + "\" are invalid.");
                fresh.statusText = DragHint;
                EXPECT_EQ(Describe(fresh), before);
                EXPECT_TRUE(watching.shown.empty()) << "nothing may reach the game";
            } else {
                EXPECT_TRUE(placed) << why;
                EXPECT_EQ(fresh.StartX, c.startX);
                EXPECT_EQ(fresh.StartY, c.startY);
                EXPECT_EQ(fresh.EndX, c.endX);
                EXPECT_EQ(fresh.EndY, c.endY);
                EXPECT_TRUE(fresh.BoundsValid);
                EXPECT_EQ(fresh.WorldBounds, std::string("WorldBounds = ") + c.value);
                EXPECT_EQ(watching.shown.size(), 1u);
            }
        }
    }
}

// ---- ShowMe Ingame ----

TEST_F(BoundsEditorTest, IngameEveryMoveWritesTheScrollPositionAndEvery16thFollows) {
    editor.renderIngame = true;
    // 33 moves pass the sixteenth twice and go one further, so the count has to start over both
    // times: follows are due at moves 16 and 32.
    for (int move = 1; move <= 33; ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        // X rises by 1 while y falls by 2, so swapped axes or a position from the move before
        // would not match.
        const int x = 10 + move, y = 400 - 2 * move;
        editor.mouseMove(false, x, y);
        ASSERT_EQ(game.scrolls.size(), static_cast<std::size_t>(move));
        EXPECT_EQ(game.scrolls.back().x, WorldX(x));
        EXPECT_EQ(game.scrolls.back().y, WorldY(y));
        EXPECT_EQ(editor.ScrollX, WorldX(x));
        EXPECT_EQ(editor.ScrollY, WorldY(y));
        // The count is already back at 0 after the sixteenth move, not at 16.
        EXPECT_EQ(editor.PixelCount, move % 16);
        EXPECT_EQ(game.follows.size(), static_cast<std::size_t>(move / 16));
        if (move % 16 == 0) {
            EXPECT_EQ(game.follows.back().x, WorldX(x));
            EXPECT_EQ(game.follows.back().y, WorldY(y));
        }
    }
}

TEST_F(BoundsEditorTest, IngameScrollUsesWholePixels) {
    editor.renderIngame = true;
    // 200.5 goes to 200 and 151.5 to 152, the same rounding as in a drag, so the scroll position
    // and the rectangle agree on the pixel under the mouse.
    editor.mouseMove(false, 200.5, 151.5);
    ASSERT_EQ(game.scrolls.size(), 1u);
    EXPECT_EQ(game.scrolls[0].x, WorldX(200));
    EXPECT_EQ(game.scrolls[0].y, WorldY(152));
}

TEST_F(BoundsEditorTest, IngameCameraWaitsForTheDragToEnd) {
    editor.renderIngame = true;
    press(100, 100);
    for (int i = 1; i <= 20; ++i)
        drag(100 + i, 100 + i);
    // Twenty is past the sixteenth move, where a move outside a drag would already have sent the
    // camera after the mouse and set the count back.
    EXPECT_EQ(editor.PixelCount, 20) << "the count rises during a drag too";
    EXPECT_TRUE(game.follows.empty()) << "the camera does not follow during a drag";
    EXPECT_EQ(game.shown.size(), 20u) << "every valid redraw goes to the game";

    // The first move without a drag at a count above 15 follows the mouse.
    editor.mouseMove(false, 150, 160);
    // One follow only, to the newest position; the one held back during the drag is not made up
    // for separately. Testing for a count of exactly 16 would miss it here, since the count has
    // gone beyond.
    ASSERT_EQ(game.follows.size(), 1u);
    EXPECT_EQ(game.follows[0].x, WorldX(150));
    EXPECT_EQ(game.follows[0].y, WorldY(160));
    EXPECT_EQ(editor.PixelCount, 0);
}

TEST_F(BoundsEditorTest, IngameShowsEachValidRectangleOnly) {
    editor.renderIngame = true;
    press(100, 100);
    drag(150, 150);
    ASSERT_EQ(game.shown.size(), 1u);
    // One pixel west of the press. The game keeps the last valid box, as there is no call that
    // would take it away.
    drag(99, 150); // invalid: nothing goes to the game
    EXPECT_EQ(game.shown.size(), 1u);
    drag(300, 250);
    ASSERT_EQ(game.shown.size(), 2u);
    // The press at (100, 100) still counts after the invalid move, so a drag can become valid
    // again without a new press.
    EXPECT_EQ(PixelsOf(game.shown.back()), std::optional<PixelBox>(PixelBox{100, 100, 300, 250}));

    std::string why;
    ASSERT_TRUE(editor.ArrangeTests("1000 -1000 500 -500", why)) << why;
    ASSERT_EQ(game.shown.size(), 3u) << "a box read from the INI goes to the game too";
    EXPECT_EQ(PixelsOf(game.shown.back()), std::optional<PixelBox>(PixelBox{194, 208, 481, 352}));
}

TEST_F(BoundsEditorTest, UntickedNothingGoesToTheGame) {
    press(100, 100);
    // Forty moves would be enough for two follows if the box were ticked, both here and in the
    // loop after the release.
    for (int i = 1; i <= 40; ++i)
        drag(100 + i, 100 + i);
    editor.mouseRelease();
    for (int i = 1; i <= 40; ++i)
        editor.mouseMove(false, 200 + i, 200);
    std::string why;
    ASSERT_TRUE(editor.ArrangeTests("1000 -1000 500 -500", why)) << why;
    EXPECT_TRUE(game.shown.empty());
    EXPECT_TRUE(game.scrolls.empty());
    EXPECT_TRUE(game.follows.empty());
    // The count does not rise while unticked, so ticking later starts a full run of sixteen moves.
    EXPECT_EQ(editor.PixelCount, 0);
}

} // namespace
} // namespace brindle

namespace brindle {
namespace {

// ---- Adjusting the shown box by its edges, corners and inside ----

TEST(GripAt, EdgesCornersInsideAndOutside) {
    // With a reach of 4, a side can be gripped up to 4 pixels away on both its sides: row 264
    // still counts as the south side, row 195 is outside and (105, 205) is inside. Within reach of
    // two sides at once the corner wins, as at (98, 202). A side ends with the box, so (100, 150),
    // in the west column but 50 rows too high, is outside.
    const PixelBox box{100, 200, 300, 260}; // west, north, east, south
    const struct {
        double x, y;
        BoxGrip grip;
    } cases[] = {
        {100, 230, BoxGrip::West},      {303, 230, BoxGrip::East},
        {200, 197, BoxGrip::North},     {200, 264, BoxGrip::South},
        {98, 202, BoxGrip::NorthWest},  {302, 198, BoxGrip::NorthEast},
        {104, 258, BoxGrip::SouthWest}, {300, 260, BoxGrip::SouthEast},
        {200, 230, BoxGrip::Inside},    {105, 205, BoxGrip::Inside},
        {95, 230, BoxGrip::Outside},    {200, 195, BoxGrip::Outside},
        {310, 270, BoxGrip::Outside},   {100, 150, BoxGrip::Outside},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GripAt(box, c.x, c.y, 4), c.grip) << c.x << ", " << c.y;
    // A box narrower than the reach: the nearer side, never the inside.
    const PixelBox thin{100, 100, 102, 200};
    // Both sides are within reach here. 100.5 is 0.5 from the west side and 1.5 from the east one;
    // at 101.8 the distances are 1.8 and 0.2.
    EXPECT_EQ(GripAt(thin, 100.5, 150, 4), BoxGrip::West);
    EXPECT_EQ(GripAt(thin, 101.8, 150, 4), BoxGrip::East);
}

TEST(MoveGrip, SidesFollowAndNeverPassTheOppositeOne) {
    const PixelBox box{100, 200, 300, 260};
    EXPECT_EQ(MoveGrip(box, BoxGrip::Inside, 10, -20), (PixelBox{110, 180, 310, 240}));
    // A side listens to one direction only: the 99 rows of the mouse's way down are dropped.
    EXPECT_EQ(MoveGrip(box, BoxGrip::West, -5, 99), (PixelBox{95, 200, 300, 260}));
    EXPECT_EQ(MoveGrip(box, BoxGrip::SouthEast, 7, 9), (PixelBox{100, 200, 307, 269}));
    // Both sides stop at the opposite ones, 300 and 260, and leave a box of zero size, which
    // counts as valid, rather than one turned inside out.
    EXPECT_EQ(MoveGrip(box, BoxGrip::NorthWest, 500, 500), (PixelBox{300, 260, 300, 260}));
    // Only the opposite side stops a moving one. The picture's edge does not, so row -800 is a
    // proper result.
    EXPECT_EQ(MoveGrip(box, BoxGrip::North, 0, -1000), (PixelBox{100, -800, 300, 260}));
}

class AdjustBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        // Gives the box 187, 208, 416, 352 in west, north, east, south order. A fatal failure in
        // SetUp() keeps the test body from running, so no test works with a box that was not
        // placed.
        ASSERT_TRUE(editor.ArrangeTests("550.0 -1050.0 500.0 -500.0", why)) << why;
        // The start holds west and north and the end east and south, which is the order of
        // PixelBox. The tests state what they expect relative to this box.
        from = {editor.StartX, editor.StartY, editor.EndX, editor.EndY};
        game.shown.clear();
    }
    // A full gesture with one move. The distance from press to target is what the gripped part is
    // expected to move by.
    void dragFrom(double x, double y, double toX, double toY) {
        editor.mousePress(MouseButton::Left, x, y);
        editor.mouseMove(true, toX, toY);
        editor.mouseRelease();
    }
    PixelBox now() const { return {editor.StartX, editor.StartY, editor.EndX, editor.EndY}; }

    RecordingGame game;
    BoundsEditor editor{game};
    PixelBox from;
};

TEST_F(AdjustBoxTest, PressOnTheEastEdgeResizesAndComposesTheLine) {
    editor.renderIngame = true;
    dragFrom(from.east, (from.north + from.south) / 2.0, from.east + 20, 0);
    EXPECT_EQ(now(), (PixelBox{from.west, from.north, from.east + 20, from.south}));
    const WorldBox world = WorldOf(now());
    EXPECT_EQ(editor.WorldBounds, "WorldBounds = " + FormatFloat(world.upperX) + " " +
                                      FormatFloat(world.lowerX) + " " + FormatFloat(world.upperY) +
                                      " " + FormatFloat(world.lowerY));
    EXPECT_EQ(editor.upperXText, FormatFloat(world.upperX));
    EXPECT_EQ(editor.LowerX, WorldOf(from).lowerX) << "the west side stays on its pixel";
    ASSERT_FALSE(game.shown.empty()) << "the in-game box follows";
    EXPECT_EQ(game.shown.back().upperX, world.upperX);
    EXPECT_TRUE(editor.adjusted());
}

// A corner resizes both its sides, inside moves the whole box at its size, outside draws anew.
TEST_F(AdjustBoxTest, PressOnACornerInsideOrOutsideTheBox) {
    // The middle column is 301.5, but since the mouse moves by exactly 40 columns and 25 rows, the
    // box should move by just those whole pixels.
    const double midX = (from.west + from.east) / 2.0, midY = (from.north + from.south) / 2.0;
    const struct {
        const char* what;
        double x, y, toX, toY;
        PixelBox expected;
        bool adjusted;
    } cases[] = {
        {"north-west corner",
         double(from.west),
         double(from.north),
         from.west - 10.0,
         from.north - 30.0,
         {from.west - 10, from.north - 30, from.east, from.south},
         true},
        {"inside",
         midX,
         midY,
         midX - 40,
         midY + 25,
         {from.west - 40, from.north + 25, from.east - 40, from.south + 25},
         true},
        {"outside", 10, 10, 50, 60, {10, 10, 50, 60}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        // Puts the box back where it was before each gesture, because the expected boxes are given
        // relative to it.
        ASSERT_TRUE(editor.ArrangeTests("550.0 -1050.0 500.0 -500.0", why)) << why;
        ASSERT_EQ(now(), from);
        dragFrom(c.x, c.y, c.toX, c.toY);
        EXPECT_EQ(now(), c.expected);
        EXPECT_TRUE(editor.BoundsValid);
        // One editor serves all three cases, so the last one also shows that the mark goes back to
        // false after two adjustments had set it.
        EXPECT_EQ(editor.adjusted(), c.adjusted);
    }
}

TEST_F(AdjustBoxTest, AClickOnTheBoxChangesNothing) {
    const std::string line = editor.WorldBounds;
    // Ten rows below the north side and in the middle column, this press takes hold of the inside
    // and would move the box if the mouse moved.
    editor.mousePress(MouseButton::Left, (from.west + from.east) / 2.0, from.north + 10);
    editor.mouseRelease();
    EXPECT_EQ(now(), from);
    // The file's own text survives, 550.0 included. Composing the line anew on this release would
    // show the snapped pixel values and look like an edit the user did not make.
    EXPECT_EQ(editor.WorldBounds, line);
    EXPECT_FALSE(editor.adjusted());
    EXPECT_TRUE(game.shown.empty());
}

// Shift held, a press starts a new box wherever it lands: on an edge, a corner, inside the box,
// and inside a box around the whole map, where every plain press would take the box.
TEST_F(AdjustBoxTest, AShiftPressAlwaysStartsANewBox) {
    const double midX = (from.west + from.east) / 2.0, midY = (from.north + from.south) / 2.0;
    const struct {
        const char* what;
        const char* value; // placed first
        double x, y;
    } cases[] = {
        {"east edge", "550.0 -1050.0 500.0 -500.0", double(from.east), midY},
        {"north-west corner", "550.0 -1050.0 500.0 -500.0", double(from.west), double(from.north)},
        {"inside", "550.0 -1050.0 500.0 -500.0", midX, midY},
        {"outside", "550.0 -1050.0 500.0 -500.0", 10, 10},
        {"inside a box around the map", "5000 -5000 5000 -5000", 200, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        ASSERT_TRUE(editor.ArrangeTests(c.value, why)) << why;
        // Without Shift the box is taken (or, outside, a new one started as well).
        editor.mousePress(MouseButton::Left, c.x, c.y);
        EXPECT_EQ(editor.grip() != BoxGrip::Outside, std::string(c.what) != "outside");
        editor.mouseRelease();
        ASSERT_TRUE(editor.ArrangeTests(c.value, why)) << why;

        editor.mousePress(MouseButton::Left, c.x, c.y, 4, true);
        const std::int32_t x = editor.StartX, y = editor.StartY;
        EXPECT_LE(std::abs(x - c.x), 0.5);
        EXPECT_LE(std::abs(y - c.y), 0.5);
        EXPECT_EQ(editor.grip(), BoxGrip::Outside);
        EXPECT_TRUE(editor.Rectangle_Enabled);
        editor.mouseMove(true, c.x + 30, c.y + 20);
        editor.mouseRelease();
        EXPECT_EQ(now(), (PixelBox{x, y, x + 30, y + 20}));
        EXPECT_FALSE(editor.adjusted());
        EXPECT_EQ(editor.statusText, DragHint);
        const WorldBox world = WorldOf(now());
        EXPECT_EQ(editor.WorldBounds,
                  "WorldBounds = " + FormatFloat(world.upperX) + " " + FormatFloat(world.lowerX) +
                      " " + FormatFloat(world.upperY) + " " + FormatFloat(world.lowerY));
    }
}

TEST(WorldBoundsSide, WhatATypedSideMayBe) {
    const struct {
        int side;
        const char* typed;
        const char* problem; // a part of the reason; nullptr: taken
    } cases[] = {
        {0, "1500", nullptr},
        {1, "-850.5", nullptr},
        {2, " 20000 ", nullptr},
        {3, "+7", nullptr},
        {0, ".5", nullptr},
        {1, "5.", nullptr},
        {0, "", "Empty: type the upper x"},
        {3, "  ", "Empty: type the lower y"},
        {1, "abc", "'abc' is not a number: type the lower x"},
        {2, "12,5", "decimals take a point, as in 12.5"},
        {0, "1e3", "'1e3' is not a number"},
        {0, "&H10", "'&H10' is not a number"},
        {0, "1 2", "'1 2' is not a number"},
        {0, "-", "'-' is not a number"},
        {0, ".", "'.' is not a number"},
        {0, "1.2.3", "'1.2.3' is not a number"},
        {2, "99999999999", "'99999999999' lies too far off the map"},
        {1, "-14955693056", "lies too far off the map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("side ") + std::to_string(c.side) + " '" + c.typed + "'");
        const std::string problem = WorldBoundsSideProblem(c.side, c.typed);
        if (!c.problem)
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(WorldBoundsSide, OnlyTheTypedNumbersBytesChange) {
    const std::array<std::string, 4> shown = {"1", "2", "3", "4"};
    const struct {
        const char* value;
        int side;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"1000 -1000 800 -800", 0, "1200", "1200 -1000 800 -800"},
        {"1000 -1000 800 -800", 1, "-5000", "1000 -5000 800 -800"},
        {"1000 -1000 800 -800", 2, " 850.5 ", "1000 -1000 850.5 -800"},
        {"1000 -1000 800 -800", 3, "0", "1000 -1000 800 0"},
        // Blanks, a tab and what follows the four numbers stay as the file has them.
        {"  1000  -1000\t800 -800 ; wide", 1, "-7", "  1000  -7\t800 -800 ; wide"},
        {"1000 -1000 800 -800 ", 3, "-900", "1000 -1000 800 -900 "},
        // No four numbers to keep: made from the four shown sides.
        {"", 2, "5", "1 2 5 4"},
        {"1000 -1000 500", 0, "7", "7 2 3 4"},
        // A tab beside blanks gives the reader an empty piece: made anew as well.
        {"1000 \t -1000 800 -800", 0, "9", "9 2 3 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.value + "' side " + std::to_string(c.side));
        EXPECT_EQ(WithWorldBoundsSide(c.value, c.side, c.typed, shown), c.expected);
    }
}

TEST_F(AdjustBoxTest, TheReachIsInPicturePixels) {
    // Zoomed in eight times, a press 3 view pixels off the edge is well within 4 of them.
    editor.mousePress(MouseButton::Left, from.west - 3.0 / 8, from.north + 10, 4.0 / 8);
    // The press is 3 / 8 = 0.375 picture pixels from the side and the reach passed in is 0.5. The
    // caller divides its view pixels by the zoom; the editor itself works in picture pixels only.
    EXPECT_EQ(editor.grip(), BoxGrip::West);
    editor.mouseRelease();
    // One whole picture pixel is 8 view pixels at this zoom, beyond the reach of 0.5, so the same
    // small-looking distance no longer grips the side.
    editor.mousePress(MouseButton::Left, from.west - 1, from.north + 10, 4.0 / 8);
    EXPECT_EQ(editor.grip(), BoxGrip::Outside);
}

} // namespace
} // namespace brindle
