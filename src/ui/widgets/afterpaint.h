#pragma once

// Work that can wait until a window has been drawn: start-up shows the file first and does
// the rest on the turn after.

#include <functional>

class QWidget;

namespace brindle {

// Runs `then` on the event loop's turn after `window`'s next paint; once `fallbackMs` have
// passed without one (a window started minimised is never exposed), then. Not at all when the
// window goes first.
void AfterNextPaint(QWidget& window, std::function<void()> then, int fallbackMs = 500);

} // namespace brindle
