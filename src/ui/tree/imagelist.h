#pragma once

// The program's pictures, drawn by our own code: the 40 pictures of the image list shared by
// the tree and the tool bar (1-based, with fixed meanings), and the few the panels use.

#include <QColor>
#include <QPixmap>

namespace brindle {

// 32 x 32; a null pixmap for an index outside 1 to 40.
QPixmap ImageListPicture(int index);

// The colour of a team's figures and group in the image list, 0 to 15 (the spawn picker's
// fourteen, then two of our own); white for any other number.
QColor TeamColour(int team);

// 32 x 32, a car: the Vehicles node has no picture in the list, and without one its caption
// would stand left of its siblings'.
QPixmap VehiclesPicture();
// A vehicle node's picture: a car.
QPixmap VehiclePicture();

QPixmap UsersPicture();           // a group of three figures (player count is fine)
QPixmap AlertPicture();           // a red exclamation mark (player count is invalid)
QPixmap LockPicture(bool closed); // padlock: closed (password on) or open
QPixmap HelpPicture();            // the start-up help picture beside the two help lines
// An eye on the password boxes' toggle: open while the password shows, shut while masked.
QPixmap RevealPicture(bool shown);
QPixmap DecorationPicture(
    int which); // small frame icons: 0 players, 1 radar, 2 fire, 3 console, 4 tool bar

} // namespace brindle
