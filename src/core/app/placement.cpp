/*
 * Works out window positions from rectangles alone, holding no state between calls. Wanted
 * positions are first clamped onto the screen by KeepOnScreen, and PlaceBeside then ranks them by
 * how much of the main frame Overlap says they cover. PlaceBesideReserving tries its own two
 * places before falling back on PlaceBeside. MakeRoomBeside differs in that its result is a new
 * position for the main frame itself.
 */
#include "core/app/placement.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace brindle {

namespace {

// The lower bound is applied last, so it wins when the frame is too large. With low 0 and extent
// 1000, value 900 and size 300 give 700, while size 1200 gives min(900, -200) and then 0.
int Clamp(int value, int low, int size, int extent) {
    // Too large: the start stays on the screen.
    return std::max(low, std::min(value, low + extent - size));
}

std::int64_t Overlap(const PlaceRect& a, const PlaceRect& b) {
    const std::int64_t w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const std::int64_t h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    // Both sides are tested before multiplying, since two negative gaps would give a positive
    // area. Frames that only touch count as 0.
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

PlacePoint KeepOnScreen(const PlaceRect& screen, const PlaceRect& frame) {
    return {Clamp(frame.x, screen.x, frame.width, screen.width),
            Clamp(frame.y, screen.y, frame.height, screen.height)};
}

PlacePoint PlaceBeside(const PlaceRect& screen, const PlaceRect& mainFrame, int width, int height) {
    const int rightX = mainFrame.right() + WindowGap;
    const int leftX = mainFrame.x - WindowGap - width;
    const int belowY = mainFrame.bottom() + WindowGap;
    const int aboveY = mainFrame.y - WindowGap - height;
    // Preferred places first: the first of those covering the least wins.
    const std::array<PlacePoint, 4> preferred = {{{rightX, mainFrame.y},
                                                  {leftX, mainFrame.y},
                                                  {mainFrame.x, belowY},
                                                  {mainFrame.x, aboveY}}};
    // Where nothing is free, the least covered place lies on an edge of the screen or of
    // the main frame.
    const std::array<int, 5> xs = {rightX, leftX, mainFrame.x, screen.x, screen.right() - width};
    const std::array<int, 5> ys = {mainFrame.y, belowY, aboveY, screen.y, screen.bottom() - height};

    PlacePoint best{};
    std::int64_t bestOverlap = -1;
    auto consider = [&](PlacePoint wanted) {
        const PlacePoint at = KeepOnScreen(screen, {wanted.x, wanted.y, width, height});
        const std::int64_t overlap = Overlap(mainFrame, {at.x, at.y, width, height});
        // A negative bestOverlap means nothing has been tried yet. The strict comparison lets the
        // earlier place win a tie, so the order of the candidates is the order of preference.
        if (bestOverlap < 0 || overlap < bestOverlap) {
            best = at;
            bestOverlap = overlap;
        }
    };
    for (const PlacePoint& p : preferred)
        consider(p);
    // On a 1000 x 800 screen with the main frame at 100,100 sized 800 x 600, a 300 x 200 frame
    // covers at least 30000 pixels in the preferred places; this grid finds 700,600, which covers
    // 20000.
    for (int y : ys)
        for (int x : xs)
            consider({x, y});
    return best;
}

PlacePoint MakeRoomBeside(const PlaceRect& screen, const PlaceRect& mainFrame, int width) {
    const PlacePoint here{mainFrame.x, mainFrame.y};
    if (mainFrame.width + WindowGap + width > screen.width)
        return here;
    const int pastRight = mainFrame.right() + WindowGap + width - screen.right();
    const int pastLeft = screen.x - (mainFrame.x - WindowGap - width);
    if (pastRight <= 0 || pastLeft <= 0)
        return here;
    // The smaller shift wins, and a tie moves left. On a screen 1000 wide, a main frame at x 300
    // and 500 wide with a new width of 300 gives pastRight 108 and pastLeft 8, so it moves to x
    // 308.
    return pastRight <= pastLeft ? PlacePoint{mainFrame.x - pastRight, mainFrame.y}
                                 : PlacePoint{mainFrame.x + pastLeft, mainFrame.y};
}

PlacePoint PlaceBesideReserving(const PlaceRect& screen, const PlaceRect& mainFrame, int width,
                                int height, int reserve) {
    // Right of the reserved room, else left of the main frame, where the frame then lies
    // wholly on the screen; else wherever it covers the least.
    const int reservedRight = mainFrame.right() + std::max(0, reserve) + WindowGap;
    for (const int x : {reservedRight, mainFrame.x - WindowGap - width}) {
        const PlacePoint at = KeepOnScreen(screen, {x, mainFrame.y, width, height});
        // An unchanged x shows that the clamp did not have to move the frame sideways; y may have
        // moved. The size tests are still needed, as an oversized frame already at the screen's
        // left edge keeps its x too.
        if (at.x == x && width <= screen.width && height <= screen.height)
            return at;
    }
    return PlaceBeside(screen, mainFrame, width, height);
}

PlaceSize FitOnScreen(const PlaceRect& screen, PlaceSize frame, PlaceSize least) {
    return {std::max(least.width, std::min(frame.width, screen.width)),
            std::max(least.height, std::min(frame.height, screen.height))};
}

PlacePoint DockAtRightEdge(const PlaceRect& screen, const PlaceRect& mainFrame, int width,
                           int height) {
    int x = mainFrame.right();
    // No WindowGap here: the docked frame touches the main frame's edge or lies flush inside it.
    if (x + width > screen.right())
        x = mainFrame.right() - width;
    return KeepOnScreen(screen, {x, mainFrame.y, width, height});
}

} // namespace brindle
