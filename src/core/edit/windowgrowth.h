#pragma once

// The main window's growth and the two slides of the general panel, as pure steps over
// twips. The window keeps the positions; each 10 ms tick asks for the next one.

#include <optional>

namespace brindle {

namespace Geometry {
inline constexpr int CompactWidth = 8175;
inline constexpr int CompactHeight = 1410;
inline constexpr int DesignWidth = 15090;
inline constexpr int DesignHeight = 14655;
inline constexpr int GrowthStep = 180;
inline constexpr int WidthThreshold = 9509;
inline constexpr int HeightThreshold = 9300;
inline constexpr int CappedWidth = 9511;
inline constexpr int CappedHeight = 9301;

inline constexpr int AlertIconHome = 3000;
inline constexpr int AdminRowTop = 720;
inline constexpr int PasswordFrameHeight = 1215;
inline constexpr int SlideStep = 80;
} // namespace Geometry

// The size cap of every resize.
int CapWidth(int width);
int CapHeight(int height);

// True while the growth goes on after a step that left the window this size.
inline bool WidthGoesOn(int width) {
    return width <= Geometry::WidthThreshold;
}
inline bool HeightGoesOn(int height) {
    return height <= Geometry::HeightThreshold;
}

// One tick of the alert icon: 0 slides out, 1 slides back. Empty when the slide stops.
std::optional<int> AlertSlideStep(int left, int direction);

struct PasswordRow {
    int rowTop = Geometry::AdminRowTop;
    int frameHeight = Geometry::PasswordFrameHeight;
};
// One tick of the password slide: 0 opens (row first, then frame), 1 closes.
// Empty when the slide stops.
std::optional<PasswordRow> PasswordSlideStep(PasswordRow row, int direction);

} // namespace brindle
