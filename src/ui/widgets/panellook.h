#pragma once

// The panels' own look, whatever the desktop's theme and font: the face their places were
// measured for and light colours, text and background always set together, so a dark scheme
// cannot put light text on a panel's light ground. Standard windows (menus, dialogs) keep the
// desktop's look.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <optional>

class QWidget;

namespace brindle {

// Arial, or a face with its metrics where Arial is missing (Liberation Sans on Linux).
void SubstituteArial();
QFont PanelFont(double points = 8);
QPalette PanelPalette();
// The panel's font and palette, its background filled with its own colour. A control's own
// text colour (SetTextColour) stays.
void UsePanelLook(QWidget& panel);
// A control's text in a colour of its own (a warning's red, a verdict's green), in every
// scheme. A palette rather than a style sheet: a sheet puts the control under a style of its
// own that takes the desktop's font.
void SetTextColour(QWidget& control, const QColor& colour);
// The colour SetTextColour gave the control, if any.
std::optional<QColor> OwnTextColourOf(const QWidget& control);

// The contrast of two colours as the web's accessibility guidelines measure it: 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

} // namespace brindle
