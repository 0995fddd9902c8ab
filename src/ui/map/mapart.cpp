#include "ui/map/mapart.h"

#include "core/world/maptransform.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>
#include <utility>

namespace brindle {

namespace {

// Muted on purpose: the bounds rectangle is a black one-pixel line drawn over this.
const QColor kSea(137, 173, 204);
const QColor kBeside(40, 40, 40);
const QColor kShallow(163, 194, 219);
const QColor kLand(219, 214, 184);
const QColor kPark(199, 209, 165);
const QColor kSand(235, 225, 190);
const QColor kPaved(207, 205, 194);
const QColor kRunway(180, 179, 172);
const QColor kCoast(164, 155, 123);
const QColor kRoad(243, 240, 226);
const QColor kRoadCasing(190, 184, 160);
const QColor kGrid(35, 55, 85, 50);
const QColor kAxis(35, 55, 85, 115);
const QColor kMajorGrid(35, 55, 85, 85);
const QColor kLabel(38, 48, 64);
const QColor kHalo(255, 255, 255, 200);

constexpr double kGridStep = 500;

// Breaks straight edges into a gently wavy coast. The waves are a fixed function of the
// distance along the line, so every size draws the same coast.
QPolygonF Roughen(const QPolygonF& line, double amplitude, double seed) {
    constexpr double kStep = 40;
    QPolygonF wavy;
    double along = 0;
    for (qsizetype index = 0; index + 1 < line.size(); ++index) {
        const QPointF from = line[index];
        const QPointF delta = line[index + 1] - from;
        const double length = std::hypot(delta.x(), delta.y());
        if (length <= 0)
            continue;
        const QPointF normal(-delta.y() / length, delta.x() / length);
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / kStep)));
        for (int piece = 0; piece < pieces; ++piece) {
            const double t = static_cast<double>(piece) / pieces;
            const double at = along + t * length;
            const double wave =
                0.6 * std::sin(at / 97 + seed) + 0.4 * std::sin(at / 37 + 2.7 * seed);
            wavy << from + delta * t + normal * (amplitude * wave);
        }
        along += length;
    }
    wavy << line.last();
    return wavy;
}

QPolygonF RoughenClosed(QPolygonF outline, double amplitude, double seed) {
    outline << outline.first();
    return Roughen(outline, amplitude, seed);
}

QPainterPath Closed(const QPolygonF& outline) {
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

// The western mainland: Downtown in the north, the Haitian and Havanan quarters in the
// middle, the docks on the south-east corner and the airport in the south-west.
QPolygonF Mainland() {
    return QPolygonF{{-1560, 1790},  {-1320, 1840},  {-1060, 1820},  {-820, 1770},   {-610, 1680},
                     {-470, 1540},   {-380, 1360},   {-330, 1200},   {-300, 1080},   {-340, 960},
                     {-430, 880},    {-520, 780},    {-560, 640},    {-540, 480},    {-500, 330},
                     {-470, 200},    {-490, 40},     {-540, -120},   {-560, -260},   {-530, -380},
                     {-560, -520},   {-620, -640},   {-640, -780},   {-580, -900},   {-520, -1000},
                     {-500, -1200},  {-530, -1380},  {-640, -1500},  {-800, -1560},  {-900, -1480},
                     {-1000, -1380}, {-1500, -1340}, {-1760, -1300}, {-1900, -1150}, {-1960, -960},
                     {-1900, -800},  {-1780, -700},  {-1660, -650},  {-1630, -540},  {-1720, -440},
                     {-1860, -370},  {-1885, -180},  {-1830, 80},    {-1770, 320},   {-1750, 560},
                     {-1780, 820},   {-1750, 1080},  {-1700, 1330},  {-1645, 1580}};
}

// Reclaimed land, hence the straight edges.
QPolygonF AirportPlatform() {
    return QPolygonF{{-1820, -1590}, {-960, -1590}, {-940, -1330}, {-1820, -1300}};
}

// The long beach island: its ocean coast from the southern tip up, then its bay coast back.
QPolygonF BeachOceanCoast() {
    const QPolygonF coast{{320, -1860}, {520, -1840}, {700, -1760}, {800, -1600},
                          {850, -1380}, {880, -1100}, {900, -800},  {905, -500},
                          {900, -200},  {890, 100},   {870, 400},   {840, 700},
                          {800, 950},   {740, 1150},  {660, 1300},  {560, 1400}};
    return Roughen(coast, 10, 1.0);
}

QPolygonF BeachIsland() {
    const QPolygonF bay{{560, 1400},  {450, 1420},  {360, 1350},  {290, 1220},  {250, 1060},
                        {270, 900},   {300, 760},   {290, 600},   {250, 450},   {235, 260},
                        {225, 60},    {240, -150},  {225, -380},  {235, -620},  {250, -860},
                        {225, -1100}, {230, -1340}, {260, -1560}, {290, -1760}, {320, -1860}};
    return BeachOceanCoast() + Roughen(bay, 18, 2.0);
}

QPolygonF StarfishIsland() {
    return QPolygonF{{-400, -500}, {-370, -440}, {-300, -405}, {-200, -400}, {-120, -430},
                     {-95, -500},  {-130, -570}, {-220, -600}, {-320, -595}, {-385, -560}};
}

QPolygonF PrawnIsland() {
    return QPolygonF{{-95, 1000}, {-60, 1120}, {0, 1195}, {70, 1180},
                     {100, 1080}, {90, 960},   {40, 905}, {-40, 910}};
}

QPolygonF LeafLinks() {
    return QPolygonF{{5, 60}, {30, 170}, {90, 200}, {145, 160}, {150, 60}, {110, 5}, {40, 0}};
}

// Small unnamed keys in the bay.
QPolygonF Islet(QPointF centre, double radius) {
    QPolygonF outline;
    constexpr int kCorners = 9;
    for (int corner = 0; corner < kCorners; ++corner) {
        const double angle = corner * 2 * std::numbers::pi / kCorners;
        // A fixed wobble so the keys do not look like perfect circles.
        const double wobble = 1.0 + 0.18 * std::sin(corner * 2.3);
        outline << centre + QPointF(std::cos(angle), std::sin(angle) * 0.75) * radius * wobble;
    }
    return outline;
}

QPainterPath MakeLand() {
    QPainterPath land =
        Closed(RoughenClosed(Mainland(), 20, 0.0)).united(Closed(AirportPlatform()));
    land.addPath(Closed(BeachIsland()));
    double seed = 3;
    for (const QPolygonF& outline :
         {StarfishIsland(), PrawnIsland(), LeafLinks(), Islet({-250, 330}, 55),
          Islet({-130, -1050}, 45), Islet({40, -760}, 35)})
        land.addPath(Closed(RoughenClosed(outline, 6, seed++)));
    return land;
}

// Made once: the union is the dearest part of drawing a zoomed view.
const QPainterPath& AllLand() {
    static const QPainterPath land = MakeLand();
    return land;
}

void DrawLand(QPainter& painter) {
    const QPainterPath& land = AllLand();

    // Shallows: a lighter band along every coast.
    painter.setPen(QPen(kShallow, 80, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(land);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kLand);
    painter.drawPath(land);

    // Sand along the ocean side of the beach island.
    painter.save();
    painter.setClipPath(Closed(BeachIsland()));
    painter.setPen(QPen(kSand, 140, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(BeachOceanCoast());
    painter.restore();
    painter.setPen(Qt::NoPen);

    // Parks and the golf course.
    painter.save();
    painter.setClipPath(land);
    painter.setBrush(kPark);
    painter.drawEllipse(QPointF(75, 100), 120, 140);
    painter.drawEllipse(QPointF(-1330, 1300), 170, 120);
    painter.drawEllipse(QPointF(-820, -150), 110, 80);
    painter.drawEllipse(QPointF(560, 650), 120, 90);
    painter.restore();

    // The airport apron and runways.
    painter.setBrush(kPaved);
    painter.drawPolygon(QPolygonF{{-1780, -1550}, {-990, -1550}, {-980, -860}, {-1700, -840}});
    painter.setPen(QPen(kRunway, 45, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(-1740, -1480), QPointF(-1040, -1480));
    painter.drawLine(QPointF(-1660, -1000), QPointF(-1060, -1000));
    painter.drawLine(QPointF(-1620, -900), QPointF(-1160, -1380));

    // Dock yards and their piers.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPaved);
    painter.drawPolygon(QPolygonF{{-760, -1020}, {-540, -1010}, {-520, -1330}, {-760, -1370}});
    for (const double pierY : {-1070.0, -1160.0, -1250.0, -1340.0})
        painter.drawRect(QRectF(QPointF(-560, pierY), QSizeF(150, 32)));

    QPen coast(kCoast, 0.9);
    coast.setCosmetic(true);
    painter.setPen(coast);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(land);
}

// Main streets and the bridges across the bay; a road over water reads as a bridge.
void DrawRoads(QPainter& painter) {
    const QPolygonF roads[] = {
        // Mainland
        {{-1250, 1720}, {-1180, 900}, {-1120, 100}, {-1080, -500}, {-1000, -820}},
        {{-1700, 300}, {-1120, 250}, {-700, 160}, {-490, 110}},
        {{-1720, 1000}, {-1180, 960}, {-700, 980}, {-400, 1060}},
        {{-1860, -280}, {-1100, -350}, {-800, -440}, {-580, -500}},
        {{-930, 1600}, {-760, 1250}, {-700, 980}, {-760, 500}},
        {{-760, 500}, {-700, 160}, {-790, -440}, {-760, -1000}},
        // Beach island
        {{400, -1760}, {640, -1520}, {750, -1100}, {785, -500}, {780, 0}},
        {{780, 0}, {745, 600}, {650, 1100}, {520, 1320}},
        {{320, -1620}, {340, -500}, {330, 300}, {360, 1000}, {420, 1260}},
        {{320, -1050}, {760, -1000}},
        {{340, -200}, {782, -220}},
        {{330, 520}, {752, 480}},
        // Bridges
        {{-400, 1060}, {360, 1060}},
        {{-490, 110}, {330, 110}},
        {{-580, -500}, {340, -500}},
    };
    // A darker casing first, so that bridges stand out from the water.
    const std::pair<QColor, double> strokes[] = {{kRoadCasing, 21}, {kRoad, 11}};
    painter.setBrush(Qt::NoBrush);
    for (const auto& [colour, width] : strokes) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPolygonF& road : roads)
            painter.drawPolyline(road);
    }
}

void DrawHaloText(QPainter& painter, QPointF baseline, const QString& text) {
    painter.setPen(kHalo);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                painter.drawText(baseline + QPointF(dx, dy), text);
    painter.setPen(kLabel);
    painter.drawText(baseline, text);
}

QString GridLabel(double value) {
    return QString::number(static_cast<long long>(std::llround(value)));
}

// In pixels rather than world units: lines on whole pixels stay sharp, and text must not
// be flipped by the world transform. Labels keep the whole picture's size at every zoom.
void DrawGrid(QPainter& painter, const MapView& view, QSize shown) {
    const double step = view.gridStep();
    const int width = shown.width(), height = shown.height();
    const double right = MapRegion::Left + MapRegion::Size;
    const double bottom = MapRegion::Top - MapRegion::Size;
    // Zoomed out past the picture, the grid goes on over the ground around it.
    const bool beyond = view.zoom() < MapView::MinZoom;
    const double far = beyond ? 1e12 : 0;
    const double seenLeft = std::max(MapRegion::Left - far, static_cast<double>(view.worldX(0)));
    const double seenRight = std::min(right + far, static_cast<double>(view.worldX(width)));
    const double seenTop = std::min(MapRegion::Top + far, static_cast<double>(view.worldY(0)));
    const double seenBottom = std::max(bottom - far, static_cast<double>(view.worldY(height)));
    const int firstX = static_cast<int>(std::ceil(seenLeft / step));
    const int lastX = static_cast<int>(std::floor(seenRight / step));
    const int firstY = static_cast<int>(std::ceil(seenBottom / step));
    const int lastY = static_cast<int>(std::floor(seenTop / step));
    const auto pixelX = [&](int n) {
        return static_cast<int>(std::floor(view.columnAt(n * step)));
    };
    const auto pixelY = [&](int n) { return static_cast<int>(std::floor(view.rowAt(n * step))); };
    // Finer than the whole picture's grid, its 500-unit lines stay the stronger ones.
    const auto colour = [&](int n) {
        if (n == 0)
            return kAxis;
        if (step < kGridStep && std::fmod(n * step, kGridStep) == 0)
            return kMajorGrid;
        return kGrid;
    };

    for (int n = firstX; n <= lastX; ++n) {
        const double x = pixelX(n) + 0.5;
        painter.setPen(QPen(colour(n), 1));
        painter.drawLine(QPointF(x, 0), QPointF(x, height));
    }
    for (int n = firstY; n <= lastY; ++n) {
        const double y = pixelY(n) + 0.5;
        painter.setPen(QPen(colour(n), 1));
        painter.drawLine(QPointF(0, y), QPointF(width, y));
    }

    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(7, static_cast<int>(std::lround(view.pictureSize() / 62.0))));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    constexpr int kMargin = 3;
    // Inside the picture where it is narrower than the view.
    const int inLeft =
        beyond ? 0 : std::max(0, static_cast<int>(std::ceil(view.columnAt(MapRegion::Left))));
    const int inTop =
        beyond ? 0 : std::max(0, static_cast<int>(std::ceil(view.rowAt(MapRegion::Top))));
    const int inRight =
        beyond ? width : std::min(width, static_cast<int>(std::floor(view.columnAt(right))));

    // Along the top, centred on their line but kept inside the picture.
    for (int n = firstX; n <= lastX; ++n) {
        const QString text = GridLabel(n * step);
        const int textWidth = metrics.horizontalAdvance(text);
        const int left = std::clamp(pixelX(n) - textWidth / 2, inLeft + kMargin,
                                    std::max(inLeft + kMargin, inRight - kMargin - textWidth));
        DrawHaloText(painter, QPointF(left, inTop + kMargin - 1 + metrics.ascent()), text);
    }
    // Along the left, just above their line; none in the top row's labels.
    const int topRow = inTop + kMargin - 1 + metrics.height();
    for (int n = firstY; n <= lastY; ++n) {
        const QString text = GridLabel(n * step);
        const int baseline = pixelY(n) - 2 - metrics.descent();
        if (baseline - metrics.ascent() < topRow)
            continue;
        DrawHaloText(painter, QPointF(inLeft + kMargin, baseline), text);
    }
}

// `ratio`: device pixels per view pixel, so a high-density screen gets its own pixels.
QImage Draw(const MapView& view, QSize shown, double ratio = 1) {
    QImage image(shown * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kSea);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = view.pictureSize() / MapRegion::Size;
    const PointF origin = view.origin();
    QTransform world(scale, 0, 0, -scale, -MapRegion::Left * scale, MapRegion::Top * scale);
    if (view.zoomed())
        world *= QTransform::fromTranslate(-origin.x, -origin.y) *
                 QTransform::fromScale(view.magnification(), view.magnification());
    painter.setTransform(world);
    DrawLand(painter);
    DrawRoads(painter);

    painter.resetTransform();
    DrawGrid(painter, view, shown);
    const QRectF picture(QPointF(view.columnAt(MapRegion::Left), view.rowAt(MapRegion::Top)),
                         QPointF(view.columnAt(MapRegion::Left + MapRegion::Size),
                                 view.rowAt(MapRegion::Top - MapRegion::Size)));
    if (view.zoom() < MapView::MinZoom) {
        // Open sea around the picture; a faint line shows where the drawn map ends.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(kAxis, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(picture.toAlignedRect().adjusted(0, 0, -1, -1));
        painter.end();
        return image;
    }
    // Beside a picture narrower than the view: no map there.
    const QRegion beside = QRegion(QRect(QPoint(), shown)) - QRegion(picture.toAlignedRect());
    for (const QRect& r : beside)
        painter.fillRect(r, kBeside);
    painter.end();
    return image;
}

} // namespace

QPixmap WorldMapPicture(int size) {
    if (size <= 0)
        return QPixmap();
    static std::map<int, QPixmap> cache;
    auto found = cache.find(size);
    if (found == cache.end()) {
        const QImage image = Draw(MapView(size), QSize(size, size));
        // Kept in 16 bits: half the memory, and the flat colours lose nothing a viewer sees.
        // Drawn in 32 bits first so antialiased edges blend at full precision.
        found = cache
                    .emplace(size, QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB16),
                                                      Qt::NoFormatConversion))
                    .first;
    }
    return found->second;
}

QPixmap WorldMapView(const MapView& view, QSize shown, double ratio) {
    if (!view.zoomed() && ratio == 1 && shown == QSize(view.pictureSize(), view.pictureSize()))
        return WorldMapPicture(view.pictureSize());
    if (shown.isEmpty())
        return QPixmap();
    return QPixmap::fromImage(Draw(view, shown, ratio));
}

QPolygonF EdgePointerShape(const EdgePointer& pointer, const QRectF& inside, double length,
                           double halfWidth) {
    const QPointF toward(pointer.towardX, pointer.towardY);
    const QPointF across(-toward.y(), toward.x());
    const QPointF tip(pointer.edgeX, pointer.edgeY);
    const QPointF base = tip - toward * length;
    QPolygonF shape({tip, base + across * halfWidth, base - across * halfWidth});
    const QRectF bounds = shape.boundingRect();
    QPointF shift;
    if (bounds.left() < inside.left())
        shift.rx() = inside.left() - bounds.left();
    else if (bounds.right() > inside.right())
        shift.rx() = inside.right() - bounds.right();
    if (bounds.top() < inside.top())
        shift.ry() = inside.top() - bounds.top();
    else if (bounds.bottom() > inside.bottom())
        shift.ry() = inside.bottom() - bounds.bottom();
    return shape.translated(shift);
}

void DrawEdgePointer(QPainter& painter, const QPolygonF& shape, const QColor& fill, int rimAlpha) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(QColor(255, 255, 255, rimAlpha), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(shape);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPolygon(shape);
    painter.restore();
}

} // namespace brindle
