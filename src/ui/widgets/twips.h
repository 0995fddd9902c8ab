#pragma once

// Window geometry is kept in twips (1/1440 inch) and shown at 96 dpi logical pixels.

#include <QRect>
#include <cmath>

namespace brindle {

inline int Px(int twips) {
    return static_cast<int>(std::nearbyint(twips / 15.0));
}
inline int Twips(int pixels) {
    return pixels * 15;
}
inline QRect TwRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

} // namespace brindle
