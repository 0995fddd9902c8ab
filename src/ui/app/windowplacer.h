#pragma once

// The placement rules applied to real windows: frames as the window manager drew them,
// the work area of the screen the main window is on.

class QPoint;
class QRect;
class QSize;
class QWidget;

namespace brindle {

// Places `map` beside `main` as the main window will be once grown to `mainSize` (client
// size), and moves the main window first if that grown frame would leave the work area.
// A frame the window manager has not drawn yet is taken as wide as the main window's.
// `reserve` (client width) is kept free right of the main window where there is room, for
// the docked ShowMe window. The map shrinks to the work area when it is larger (it is
// resizable).
void PlaceMapBeside(QWidget& main, QWidget& map, const QSize& mainSize, int reserve = 0);

// The same, once the main window is next exposed: only then has the window manager placed and
// framed it. Call before showing the main window.
void PlaceMapBesideWhenShown(QWidget& main, QWidget& map, const QSize& mainSize, int reserve = 0);

// Where the docked ShowMe frame goes for the main window's frame: at its right edge, outside
// where that is on the main window's screen, else inside it.
QPoint DockedPlace(const QWidget& main, const QRect& mainFrame, const QSize& formFrame);

// Moves a shown, normal window back onto its screen's work area when its frame at `size`
// (client size) would leave it.
void KeepOnItsScreen(QWidget& window, const QSize& size);
// Before the main window is first shown: where the screen has room for it and the map side
// by side, the main window is centred, as a window manager puts a first window, and moved as
// little as makes room beside it; then the map is placed.
void PlaceBeforeShowing(QWidget& main, QWidget& map, const QSize& mainSize, int reserve = 0);

// Shown, raised and, unless told not to, activated; restored when minimised: show() alone
// leaves a minimised window an icon.
void BringBack(QWidget& window, bool activate = true);

} // namespace brindle
