// The window's growth cap and the two slides as pure steps: thresholds, resting places and
// the exact sequences a run of ticks produces.

#include "core/edit/windowgrowth.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace brindle {
namespace {

// Checks the pure step functions behind the window's growth and its two slides, first with single
// inputs around their thresholds, then as whole runs. Grow and Slide feed each result back in as
// the next input, as the password test does with its row, because the caller carries the position
// from tick to tick. A slide ends when a step returns nullopt, growth when WidthGoesOn or
// HeightGoesOn says no.
struct CapCase {
    int in;
    int width;  // CapWidth(in)
    int height; // CapHeight(in)
};

class CapTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(CapTest, CapsOnlyAboveTheThreshold) {
    const CapCase& c = GetParam();
    EXPECT_EQ(CapWidth(c.in), c.width);
    EXPECT_EQ(CapHeight(c.in), c.height);
}

// The rows stand on both sides of each jump. Height becomes 9301 above 9300 and width 9511 above
// 9509, so a width of 9510 even grows by one. 9301 and 9511 come back as they are, so capping
// twice changes nothing.
INSTANTIATE_TEST_SUITE_P(Sizes, CapTest,
                         ::testing::Values(CapCase{0, 0, 0}, CapCase{1410, 1410, 1410},
                                           CapCase{8175, 8175, 8175}, CapCase{9300, 9300, 9300},
                                           CapCase{9301, 9301, 9301}, CapCase{9302, 9302, 9301},
                                           CapCase{9509, 9509, 9301}, CapCase{9510, 9511, 9301},
                                           CapCase{9511, 9511, 9301}, CapCase{9615, 9511, 9301},
                                           CapCase{15090, 9511, 9301}));

TEST(GrowthThresholds, WidthGoesOnUpTo9509HeightUpTo9300) {
    EXPECT_TRUE(WidthGoesOn(8175));
    EXPECT_TRUE(WidthGoesOn(9509));
    EXPECT_FALSE(WidthGoesOn(9510));
    EXPECT_FALSE(WidthGoesOn(9511));
    EXPECT_TRUE(HeightGoesOn(9150));
    EXPECT_TRUE(HeightGoesOn(9300));
    EXPECT_FALSE(HeightGoesOn(9301));
}

// Growth as the window runs it: step, cap, ask whether to go on.
std::vector<int> Grow(int start, bool width) {
    std::vector<int> sizes;
    int size = start;
    // The guard ends a growth that would not stop by itself; 200 sizes then fail the tests, which
    // expect 8 and 44.
    for (int guard = 0; guard < 200; ++guard) {
        size =
            width ? CapWidth(size + Geometry::GrowthStep) : CapHeight(size + Geometry::GrowthStep);
        sizes.push_back(size);
        // Asked of the capped size: 9435 goes on, the next step makes 9615, capped to 9511, and
        // there it stops.
        if (!(width ? WidthGoesOn(size) : HeightGoesOn(size)))
            break;
    }
    return sizes;
}

TEST(Growth, WidthFromCompactTakesEightSteps) {
    EXPECT_EQ(Grow(Geometry::CompactWidth, true),
              (std::vector<int>{8355, 8535, 8715, 8895, 9075, 9255, 9435, 9511}));
}

TEST(Growth, HeightFromCompactTakesFortyFourSteps) {
    const std::vector<int> sizes = Grow(Geometry::CompactHeight, false);
    // 1410 + 43 * 180 is 9150, which still goes on; the 44th step would reach 9330 and is capped
    // to 9301.
    ASSERT_EQ(sizes.size(), 44u);
    for (std::size_t i = 0; i < 43; ++i)
        EXPECT_EQ(sizes[i], 1410 + 180 * static_cast<int>(i + 1)) << "step " << i + 1;
    EXPECT_EQ(sizes.back(), 9301);
}

// One tick: direction 0 slides out to larger values, 1 slides back, and an empty next means the
// slide has ended.
struct AlertCase {
    int left;
    int direction;
    std::optional<int> next;
};

class AlertStepTest : public ::testing::TestWithParam<AlertCase> {};

TEST_P(AlertStepTest, OneTick) {
    const AlertCase& c = GetParam();
    EXPECT_EQ(AlertSlideStep(c.left, c.direction), c.next)
        << "left " << c.left << " direction " << c.direction;
}

// The limit is tested before the step, so a place off the grid overshoots: 4559 is below 4560 and
// goes to 4639, 3001 is above 3000 and goes to 2921.
INSTANTIATE_TEST_SUITE_P(
    Ticks, AlertStepTest,
    ::testing::Values(AlertCase{3000, 0, 3080}, AlertCase{4520, 0, 4600}, AlertCase{4559, 0, 4639},
                      AlertCase{4560, 0, std::nullopt}, AlertCase{4600, 0, std::nullopt},
                      AlertCase{4600, 1, 4520}, AlertCase{3080, 1, 3000}, AlertCase{3001, 1, 2921},
                      AlertCase{3000, 1, std::nullopt}, AlertCase{2920, 1, std::nullopt}));

std::vector<int> Slide(int left, int direction) {
    std::vector<int> places;
    for (int guard = 0; guard < 100; ++guard) {
        std::optional<int> next = AlertSlideStep(left, direction);
        if (!next)
            break;
        places.push_back(left = *next);
    }
    return places;
}

TEST(AlertSlide, OutAndBackInTwentyStepsEach) {
    const std::vector<int> out = Slide(Geometry::AlertIconHome, 0);
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(out.back(), 4600);
    const std::vector<int> back = Slide(out.back(), 1);
    ASSERT_EQ(back.size(), 20u);
    EXPECT_EQ(back.back(), 3000);
}

TEST(AlertSlide, ReversalKeepsTheGrid) {
    // At most 19 steps out keeps the last call at 4440, below the 4560 limit, so the dereference
    // has a value.
    for (int outSteps = 1; outSteps < 20; ++outSteps) {
        SCOPED_TRACE(outSteps);
        int left = Geometry::AlertIconHome;
        for (int i = 0; i < outSteps; ++i)
            left = *AlertSlideStep(left, 0);
        const std::vector<int> back = Slide(left, 1);
        ASSERT_EQ(back.size(), static_cast<std::size_t>(outSteps));
        for (int place : back)
            EXPECT_EQ((place - 3000) % 80, 0) << place;
        EXPECT_EQ(back.back(), 3000);
    }
}

struct RowCase {
    const char* name;
    PasswordRow start;
    int direction;
    int rowSteps;
    int frameSteps;
    PasswordRow end;
};

class PasswordRunTest : public ::testing::TestWithParam<RowCase> {};

// The row moves first, then the frame, then the slide stops.
TEST_P(PasswordRunTest, RowThenFrameThenStop) {
    const RowCase& c = GetParam();
    const int step = c.direction == 0 ? 80 : -80;
    PasswordRow row = c.start;
    for (int i = 0; i < c.rowSteps; ++i) {
        SCOPED_TRACE(i);
        std::optional<PasswordRow> next = PasswordSlideStep(row, c.direction);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->rowTop, row.rowTop + step);
        EXPECT_EQ(next->frameHeight, row.frameHeight);
        row = *next;
    }
    for (int i = 0; i < c.frameSteps; ++i) {
        // Offset by 100 so a failure trace tells the frame's steps from the row's.
        SCOPED_TRACE(100 + i);
        std::optional<PasswordRow> next = PasswordSlideStep(row, c.direction);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->rowTop, row.rowTop);
        EXPECT_EQ(next->frameHeight, row.frameHeight + step);
        row = *next;
    }
    // One more tick has to return nothing, which makes the step counts exact rather than minimums.
    EXPECT_FALSE(PasswordSlideStep(row, c.direction).has_value());
    EXPECT_EQ(row.rowTop, c.end.rowTop);
    EXPECT_EQ(row.frameHeight, c.end.frameHeight);
}

// Open and closed lie 480 apart, six steps of 80, for both the row and the frame. The design row
// starts between them, at 720 and 1215: five steps from open and one from closed.
INSTANTIATE_TEST_SUITE_P(
    Runs, PasswordRunTest,
    ::testing::Values(RowCase{"open from design", PasswordRow{}, 0, 5, 5, {1120, 1615}},
                      RowCase{"close from open", {1120, 1615}, 1, 6, 6, {640, 1135}},
                      RowCase{"reopen", {640, 1135}, 0, 6, 6, {1120, 1615}},
                      RowCase{"close from design", PasswordRow{}, 1, 1, 1, {640, 1135}},
                      RowCase{"open when open", {1120, 1615}, 0, 0, 0, {1120, 1615}},
                      RowCase{"close when closed", {640, 1135}, 1, 0, 0, {640, 1135}}),
    [](const ::testing::TestParamInfo<RowCase>& info) {
        // GoogleTest accepts letters, digits and underscores in parameter names, so "open from
        // design" becomes open_from_design.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

} // namespace
} // namespace brindle
