#pragma once

// Drop-downs and number boxes that change their value under the mouse wheel only when the
// user has put the focus in them: a wheel that scrolls past an unfocused one would otherwise
// change a class or a setting unseen. The wheel then goes on to the parent.

class QWidget;

namespace brindle {

void TakeWheelOnlyWhenFocused(QWidget* widget);

} // namespace brindle
