/*
 * Works out the next size or slide position from the current one and keeps no state, so the caller
 * stores each result.
 */
#include "core/edit/windowgrowth.h"

namespace brindle {

int CapWidth(int width) {
    return width > Geometry::WidthThreshold ? Geometry::CappedWidth : width;
}

int CapHeight(int height) {
    return height > Geometry::HeightThreshold ? Geometry::CappedHeight : height;
}

std::optional<int> AlertSlideStep(int left, int direction) {
    // From 3000 the last step goes from 4520 to 4600, and the next call returns empty.
    if (direction == 0)
        return left <= 4559 ? std::optional<int>(left + Geometry::SlideStep) : std::nullopt;
    return left >= 3001 ? std::optional<int>(left - Geometry::SlideStep) : std::nullopt;
}

std::optional<PasswordRow> PasswordSlideStep(PasswordRow row, int direction) {
    if (direction == 0) {
        // From 720 the row stops at 1120; only then does the frame grow, from 1215 to 1615.
        if (row.rowTop <= 1080)
            row.rowTop += Geometry::SlideStep;
        else if (row.frameHeight <= 1575)
            row.frameHeight += Geometry::SlideStep;
        else
            return std::nullopt;
        return row;
    }
    if (row.rowTop >= 719)
        row.rowTop -= Geometry::SlideStep;
    else if (row.frameHeight >= 1215)
        row.frameHeight -= Geometry::SlideStep;
    else
        return std::nullopt;
    return row;
}

} // namespace brindle
