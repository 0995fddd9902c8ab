#pragma once

// The world map pictures, drawn by our own code: land and water of the region
// x -2350..1550, y -1950..1950 (north up) with a grid of world coordinates.

#include "world/maptransform.h"

#include <QPixmap>

namespace brindle {

// 560 or 400 pixels square (any other size is drawn too, for tests); drawn once per size
// and cached, since windows repaint from it often.
QPixmap WorldMapPicture(int size);

// The part of the picture a zoomed or panned view shows, `shown` view pixels from its
// top-left, drawn afresh (the whole picture at zoom 1 is the cached one); the grid's spacing
// follows the zoom.
QPixmap WorldMapView(const MapView& view, QSize shown);

} // namespace brindle
