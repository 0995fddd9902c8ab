#pragma once

// The panels' own look, whatever the desktop's theme and font: the face their places were
// measured for and light colours, text and background always set together, so a dark scheme
// cannot put light text on a panel's light ground. Standard windows (menus, dialogs) keep the
// desktop's look.

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace brindle {

// Arial, or a face with its metrics where Arial is missing (Liberation Sans on Linux).
void SubstituteArial();
QFont PanelFont(double points = 8);
QPalette PanelPalette();
// The panel's font and palette, its background filled with its own colour.
void UsePanelLook(QWidget& panel);

// The contrast of two colours as the web's accessibility guidelines measure it: 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

} // namespace brindle
