#pragma once

// Where windows go on the desktop, as pure rules over frame rectangles (the window with its
// decorations) in desktop pixels, so every case is tested without a window system.

namespace brindle {

struct PlaceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; } // one past the last column
    int bottom() const { return y + height; }
};

struct PlacePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PlacePoint&, const PlacePoint&) = default;
};

// Space left between two frames placed side by side.
inline constexpr int WindowGap = 8;

// The top-left that keeps `frame` wholly on `screen`, moved as little as possible. A frame
// larger than the screen keeps its top-left corner on it, so the title bar stays reachable.
PlacePoint KeepOnScreen(const PlaceRect& screen, const PlaceRect& frame);

// The top-left of a frame of `width` x `height` beside `mainFrame`, wholly on `screen`: to the
// right when it fits there, else to the left, else below or above, else where it covers the
// least of the main frame.
PlacePoint PlaceBeside(const PlaceRect& screen, const PlaceRect& mainFrame, int width, int height);

// The top-left of `mainFrame` moved sideways as little as makes room for a frame `width` wide
// to its right or left on `screen`; where it is when there is room already or the two are
// wider than the screen. A system that centres a new window (Windows) leaves no room beside
// it where a window manager's first place does.
PlacePoint MakeRoomBeside(const PlaceRect& screen, const PlaceRect& mainFrame, int width);
// The same, keeping `reserve` columns free right of the main frame (where the docked ShowMe
// window goes): right of them or left of the main frame where the frame fits there, else as
// PlaceBeside.
PlacePoint PlaceBesideReserving(const PlaceRect& screen, const PlaceRect& mainFrame, int width,
                                int height, int reserve);

struct PlaceSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PlaceSize&, const PlaceSize&) = default;
};

// A resizable frame shrunk to fit the screen, never below its least size.
PlaceSize FitOnScreen(const PlaceRect& screen, PlaceSize frame, PlaceSize least);

// The top-left of a frame docked to `mainFrame`'s right edge, outside it where the whole frame
// is then on the screen, else inside the main frame's right edge; on the screen either way.
PlacePoint DockAtRightEdge(const PlaceRect& screen, const PlaceRect& mainFrame, int width,
                           int height);

} // namespace brindle
