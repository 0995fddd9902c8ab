#pragma once

// The world map pictures, drawn by our own code: land and water of the region
// x -2350..1550, y -1950..1950 (north up) with a grid of world coordinates.

#include "core/world/maptransform.h"

#include <QColor>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>

class QPainter;

namespace brindle {

// 560 or 400 pixels square (any other size is drawn too, for tests); drawn once per size
// and cached, since windows repaint from it often.
QPixmap WorldMapPicture(int size);

// The part of the picture a zoomed or panned view shows, `shown` view pixels from its
// top-left, drawn afresh (the whole picture at zoom 1 is the cached one); the grid's spacing
// follows the zoom. `ratio` is the screen's device pixels per view pixel: the picture is drawn
// at that density rather than scaled up.
QPixmap WorldMapView(const MapView& view, QSize shown, double ratio = 1);

// The triangle at a map's edge that points at what lies off it: `length` from base to tip,
// slid back inside `inside` near a corner.
QPolygonF EdgePointerShape(const EdgePointer& pointer, const QRectF& inside, double length,
                           double halfWidth);
// Drawn with a light rim under a black outline, since the fill may be the water's colour.
void DrawEdgePointer(QPainter& painter, const QPolygonF& shape, const QColor& fill, int rimAlpha);

} // namespace brindle
