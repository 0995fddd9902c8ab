/*
 * Paints the program's small pictures at run time with QPainter. A public picture function hands a
 * draw function to paintPicture, which opens a painter on a transparent image sized for the screen
 * and returns the result as a pixmap. The draw functions place their shapes by fixed logical
 * coordinates, through a few shared helpers for outlined fills and strokes, and paint from back to
 * front, so their order of calls matters. Finished pictures stay in function-local statics, so the
 * pixel density found at the first request holds for the rest of the run. Pixmaps need the GUI
 * application object, so ask for pictures only once it exists.
 */
#include "ui/tree/imagelist.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace brindle {
namespace {

// This is also the highest valid index, since the list counts from 1.
constexpr int kPictureCount = 40;
// Logical units, not pixels. The draw functions' coordinates are written for a 32-unit square, so
// changing this number alone resizes the canvas and not the figures on it.
constexpr int kSize = 32;

// The team colours: the image list holds one figure and one group per colour, in this order.
constexpr std::array<QRgb, 16> kTeamColours = {
    qRgb(90, 121, 165), qRgb(255, 207, 0),   qRgb(165, 56, 206), qRgb(66, 199, 165),
    qRgb(198, 166, 82), qRgb(198, 56, 57),   qRgb(57, 105, 189), qRgb(189, 65, 132),
    qRgb(198, 134, 57), qRgb(222, 142, 206), qRgb(123, 65, 33),  qRgb(206, 182, 90),
    qRgb(49, 166, 165), qRgb(82, 207, 148),  qRgb(30, 110, 45),  qRgb(25, 40, 115),
};

} // namespace

// Teams count from 0 here: 0 gives (90, 121, 165) and 15 the last entry, while -1 or 16 gives
// white instead of reading outside the table.
QColor TeamColour(int team) {
    if (team < 0 || team >= static_cast<int>(kTeamColours.size()))
        return Qt::white;
    return QColor::fromRgb(kTeamColours[static_cast<std::size_t>(team)]);
}

namespace {

// Colours may be built before main runs because QColor is a plain value; a QPixmap at this place
// would come before the application object.
const QColor kSkin(246, 208, 166);
const QColor kSkinLine(140, 92, 58);
const QColor kInk(35, 35, 40);
const QColor kHair(92, 60, 38);

// The densest screen's device pixels per logical pixel: pictures are drawn for it rather than
// scaled up from one pixel per point.
double PictureRatio() {
    // The cast gives null both when there is no application yet and when it is one without a GUI;
    // the ratio then falls back to 1.
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The upper bound keeps a 32-unit picture at 128 pixels a side or less.
    return std::clamp(app ? app->devicePixelRatio() : 1.0, 1.0, 4.0);
}

// Every picture is painted into a transparent ARGB image so its edges blend with any background.
template <typename Paint> QPixmap paintPicture(int width, int height, Paint&& paint) {
    const double ratio = PictureRatio();
    // Rounding up keeps the last partial row and column: at a ratio of 1.5 the 25 x 17 lock needs
    // 37.5 x 25.5 pixels and gets 38 x 26.
    QImage image(static_cast<int>(std::ceil(width * ratio)),
                 static_cast<int>(std::ceil(height * ratio)), QImage::Format_ARGB32_Premultiplied);
    // Must come before the painter is opened: it makes the painter's units logical ones, so the
    // draw functions need not know the ratio.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so without this the untouched parts of a picture would
    // show garbage.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter, and with it the painting, before the image is
        // converted.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
    }
    return QPixmap::fromImage(image);
}

// One device pixel whatever the painter's scale, so small figures keep a crisp edge.
QPen outlinePen(const QColor& colour, qreal width = 1.0) {
    QPen pen(colour, width);
    // A cosmetic pen ignores the painter's transform: a figure drawn at scale 0.5 gets the same
    // line width as one at scale 1, where a normal pen would thin to half.
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// darker(210) divides the colour's brightness by 2.1 and keeps its hue, so a fill whose strongest
// channel is 210 gets a line with about 100 there.
QColor outlineOf(const QColor& fill) {
    return fill.darker(210);
}

// The line is centred on the path, so half of its width lies outside the shape. Pen and brush stay
// set on return; whoever draws directly afterwards must set both.
void fillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& line,
                  qreal lineWidth = 1.0) {
    p.setPen(outlinePen(line, lineWidth));
    p.setBrush(fill);
    p.drawPath(path);
}

// A limb or letter drawn as a thick round stroke over a slightly thicker dark one.
void strokeOutlined(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width,
                    const QColor& line) {
    // Without this a brush left by an earlier call would fill the open path, as Qt closes a path
    // for filling.
    p.setBrush(Qt::NoBrush);
    // The extra 1.6 shows as a rim of 0.8 on either side: a 3.6 limb lies on a 5.2 dark stroke.
    // This pen is not cosmetic, so limb and rim both follow the painter's scale.
    QPen pen(line, width + 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawPath(path);
    pen.setColor(colour);
    pen.setWidthF(width);
    p.setPen(pen);
    p.drawPath(path);
}

// The path is left open: a stroke does not join the last point to the first, though a fill does.
// The first point must be a moveTo, or a line would run in from (0, 0). An empty list gives an
// empty path.
QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A face with a cap of hair, so the figures read as people rather than pins.
void drawHead(QPainter& p, QPointF centre, qreal r) {
    fillOutlined(p, circle(centre, r), kSkin, kSkinLine);
    // All offsets are multiples of r, so the hair fits a head of any size. The first curve runs
    // over the skull and the second back along the fringe. A cubic's middle takes three quarters
    // of its control height, so they pass about 0.96 r and 0.42 r above the centre.
    QPainterPath hair;
    hair.moveTo(centre + QPointF(-r, -0.07 * r));
    hair.cubicTo(centre + QPointF(-r, -1.25 * r), centre + QPointF(r, -1.25 * r),
                 centre + QPointF(r, -0.07 * r));
    hair.cubicTo(centre + QPointF(0.6 * r, -0.53 * r), centre + QPointF(-0.6 * r, -0.53 * r),
                 centre + QPointF(-r, -0.07 * r));
    hair.closeSubpath();
    fillOutlined(p, hair, kHair, kHair.darker(150));
}

// A standing figure 28 units tall and about 17 wide; `top` is the top of its head. At scale 1
// the torso is a flat fill of `shirt` over device pixels (top.x - 5 .. top.x + 5,
// top.y + 10 .. top.y + 18).
void drawFigure(QPainter& p, QPointF top, qreal scale, const QColor& shirt) {
    // The shapes below use the top of the head as origin; restore gives the caller back its own
    // coordinates.
    p.save();
    p.translate(top);
    p.scale(scale, scale);
    const QColor trousers = shirt.darker(135);
    const QColor line = outlineOf(shirt);

    // Legs and arms come first so that the torso, painted after them, hides their joints: the legs
    // start at 16.5 while the torso reaches down to 20. Their lower ends, 16.5 + 11.5, give the
    // figure its height of 28.
    fillOutlined(p, roundRect(-4.7, 16.5, 4.3, 11.5, 1.6), trousers, line);
    fillOutlined(p, roundRect(0.4, 16.5, 4.3, 11.5, 1.6), trousers, line);
    fillOutlined(p, roundRect(-8.7, 10.0, 3.4, 9.5, 1.7), shirt, line);
    fillOutlined(p, roundRect(5.3, 10.0, 3.4, 9.5, 1.7), shirt, line);
    fillOutlined(p, roundRect(-6.2, 8.8, 12.4, 11.2, 3.2), shirt, line);
    // Centre 4.5 and radius 4.3 put the chin at 8.8, exactly where the torso begins.
    drawHead(p, QPointF(0, 4.5), 4.3);
    p.restore();
}

// Two figures behind and one in front; the front torso centre is near (16, 19).
void drawGroup(QPainter& p, const QColor& front, const QColor& left, const QColor& right) {
    // The two at the back must be painted first to be overlapped. Their feet end at 1.5 + 0.7 * 28
    // = 21.1, the front figure's at 8 + 0.82 * 28 = 30.96, just inside the 32 units.
    drawFigure(p, QPointF(8, 1.5), 0.7, left);
    drawFigure(p, QPointF(24, 1.5), 0.7, right);
    drawFigure(p, QPointF(16, 8.0), 0.82, front);
}

QPainterPath gearPath(QPointF centre, qreal outer, qreal root, qreal hole, int teeth) {
    const qreal step = 2 * std::numbers::pi / teeth;
    QPolygonF polygon;
    const auto at = [&](qreal radius, qreal angle) {
        return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    };
    for (int k = 0; k < teeth; ++k) {
        // Subtracting a quarter turn points the first tooth straight up, as y grows downwards.
        const qreal a = k * step - std::numbers::pi / 2;
        polygon << at(root, a - step * 0.27) << at(outer, a - step * 0.15)
                << at(outer, a + step * 0.15) << at(root, a + step * 0.27)
                << at(root, a + step * 0.5);
    }
    // addPolygon does not close the outline itself; without the repeated point the stroke would
    // lack its last edge.
    polygon << polygon.first();
    QPainterPath path;
    // Odd-even filling turns the inner circle into a hole, so drawGear's clip keeps the middle
    // transparent.
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(polygon);
    path.addEllipse(centre, hole, hole);
    return path;
}

void drawGear(QPainter& p) {
    const QPainterPath gear = gearPath(QPointF(16, 16), 15, 11.3, 4.6, 8);
    p.save();
    // The clip trims the plain rectangle and stripes below to the gear's shape.
    p.setClipPath(gear);
    p.fillRect(QRectF(0, 0, kSize, kSize), QColor(255, 204, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    // Stripes 4 wide with gaps of 4, each leaning left by the full height on its way down. They
    // must therefore start far enough right to reach the bottom corner: the last one, at x = 60,
    // covers 28 to 32 on the lower edge.
    for (qreal x = -36; x < 2 * kSize; x += 8)
        p.drawPolygon(QPolygonF({QPointF(x, 0), QPointF(x + 4, 0), QPointF(x + 4 - kSize, kSize),
                                 QPointF(x - kSize, kSize)}));
    // Drops the clip before the outline is drawn; otherwise the outer half of the line would be
    // cut off.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(QColor(25, 25, 25), 1.3));
    p.drawPath(gear);
}

void drawRedDot(QPainter& p) {
    // The gradient's centre lies up and left of the dot's, which places the highlight there and
    // makes the disc look round.
    QRadialGradient shade(QPointF(13, 12), 12);
    shade.setColorAt(0, QColor(255, 130, 120));
    shade.setColorAt(0.45, QColor(230, 30, 30));
    shade.setColorAt(1, QColor(165, 0, 0));
    fillOutlined(p, circle(QPointF(16, 16), 10), shade, QColor(110, 0, 0));
}

void drawPedestrian(QPainter& p) {
    const QColor shirt(232, 120, 40);
    const QColor jeans(60, 85, 150);
    const QColor line(40, 30, 30);
    // Far limbs first, in a shade darker, so the stride reads.
    strokeOutlined(p, polyline({{15, 18}, {12.5, 23.5}, {9, 28}, {10.8, 29.2}}), jeans.darker(130),
                   3.6, line);
    strokeOutlined(p, polyline({{16.5, 11.5}, {13.2, 15.5}, {11.5, 18.8}}), shirt.darker(125), 2.8,
                   line);
    strokeOutlined(p, polyline({{15, 18}, {18.5, 23.2}, {21, 28.6}, {23.5, 28.8}}), jeans, 3.6,
                   line);
    // The torso covers the shoulder of the far arm, and the near arm then goes over the torso.
    strokeOutlined(p, polyline({{16.6, 11}, {15.3, 18.3}}), shirt, 5.4, line);
    strokeOutlined(p, polyline({{16.6, 11.5}, {19.6, 15.2}, {22.6, 16.8}}), shirt, 2.8, line);
    drawHead(p, QPointF(18, 5.6), 3.6);
}

void drawXyz(QPainter& p) {
    const qreal width = 2.8;
    // The axes' usual colours: x red, y green, z blue.
    const QColor red(215, 40, 40), green(30, 150, 50), blue(40, 90, 210);
    strokeOutlined(p, polyline({{2.5, 10}, {9, 20}}), red, width, red.darker(170));
    strokeOutlined(p, polyline({{9, 10}, {2.5, 20}}), red, width, red.darker(170));
    strokeOutlined(p, polyline({{12, 10}, {15.6, 19.6}}), green, width, green.darker(170));
    strokeOutlined(p, polyline({{19.4, 10}, {15, 22}, {13.6, 25.2}, {11.8, 25.6}}), green, width,
                   green.darker(170));
    strokeOutlined(p, polyline({{22.6, 10.2}, {29.2, 10.2}, {22.6, 19.8}, {29.4, 19.8}}), blue,
                   width, blue.darker(170));
}

void drawMine(QPainter& p) {
    const QPointF centre(16, 16);
    const QColor metal(95, 98, 108);
    const QColor line(20, 20, 25);
    // One spike, pointing up from the mine's centre, is built once and turned for each of the
    // eight. Its knob reaches 12.6 + 1.9 = 14.5 from the centre, so it stays inside the picture in
    // every direction.
    QPainterPath spike;
    spike.addPolygon(QPolygonF({QPointF(-2.3, -8), QPointF(-1, -12.5), QPointF(1, -12.5),
                                QPointF(2.3, -8), QPointF(-2.3, -8)}));
    spike.addEllipse(QPointF(0, -12.6), 1.9, 1.9);
    // Merges the knob with the shaft. Left apart, their overlap would be a hole under the odd-even
    // rule and the outline would cross it.
    spike = spike.simplified();
    for (int k = 0; k < 8; ++k) {
        p.save();
        p.translate(centre);
        p.rotate(k * 45.0);
        fillOutlined(p, spike, metal, line);
        p.restore();
    }
    // The body goes on after the spikes: its radius of 9 hides their bases, which begin at 8.
    QRadialGradient shade(QPointF(13, 12.5), 11);
    shade.setColorAt(0, QColor(165, 168, 180));
    shade.setColorAt(0.5, QColor(85, 88, 100));
    shade.setColorAt(1, QColor(35, 36, 44));
    fillOutlined(p, circle(centre, 9), shade, line);
    // A red arming light makes it read as a weapon rather than a sea urchin.
    fillOutlined(p, circle(centre, 2.4), QColor(235, 30, 30), QColor(100, 0, 0));
}

void drawPlane(QPainter& p) {
    // The plane is laid out nose up around (0, 0), so that one rotation can turn it as a whole.
    QPainterPath body;
    body.moveTo(0, -15);
    body.cubicTo(2, -14.5, 2.7, -11.5, 2.7, -8);
    body.lineTo(2.4, 10);
    body.cubicTo(2.2, 13, 1.5, 15, 0, 15.3);
    body.cubicTo(-1.5, 15, -2.2, 13, -2.4, 10);
    body.lineTo(-2.7, -8);
    body.cubicTo(-2.7, -11.5, -2, -14.5, 0, -15);
    body.closeSubpath();
    QPainterPath wings;
    wings.addPolygon(QPolygonF({QPointF(2, -4.5), QPointF(14.5, 3.5), QPointF(14.5, 6.5),
                                QPointF(2, 3), QPointF(-2, 3), QPointF(-14.5, 6.5),
                                QPointF(-14.5, 3.5), QPointF(-2, -4.5), QPointF(2, -4.5)}));
    QPainterPath tail;
    tail.addPolygon(QPolygonF({QPointF(1.5, 9.5), QPointF(6.5, 13), QPointF(6.5, 15),
                               QPointF(1.5, 13.3), QPointF(-1.5, 13.3), QPointF(-6.5, 15),
                               QPointF(-6.5, 13), QPointF(-1.5, 9.5), QPointF(1.5, 9.5)}));
    // Uniting the parts gives a single outline; drawn one by one, body, wings and tail would show
    // lines where they cross.
    const QPainterPath plane = body.united(wings).united(tail);

    p.save();
    p.translate(16, 16);
    // Positive angles turn clockwise on screen, so the nose points to the upper right, at about
    // (26.6, 5.4). The gradient is defined in the turned coordinates and so still runs from wing
    // to wing.
    p.rotate(45);
    QLinearGradient shade(QPointF(-10, 0), QPointF(10, 0));
    shade.setColorAt(0, QColor(175, 195, 225));
    shade.setColorAt(0.5, QColor(235, 242, 252));
    shade.setColorAt(1, QColor(160, 180, 215));
    fillOutlined(p, plane, shade, QColor(40, 60, 105));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 80, 150));
    p.drawEllipse(QPointF(0, -10.5), 1.3, 2.2);
    p.restore();
}

void drawSurfer(QPainter& p) {
    const QPointF centre(16, 23);
    const qreal radius = 8.6;
    QRadialGradient sea(QPointF(13, 19), 12);
    sea.setColorAt(0, QColor(110, 185, 245));
    sea.setColorAt(1, QColor(25, 90, 180));
    const QPainterPath globe = circle(centre, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawPath(globe);
    p.save();
    // The land shapes run past the globe's edge, and the clip cuts them to it; the save and
    // restore around it keep the clip off the rim and the surfer.
    p.setClipPath(globe);
    p.setBrush(QColor(70, 170, 70));
    QPainterPath land;
    land.moveTo(8, 17);
    land.cubicTo(11, 14.5, 15, 16.5, 14.5, 19.5);
    land.cubicTo(14, 22, 11, 22, 12, 25.5);
    land.cubicTo(12.5, 28.5, 9, 29, 7, 26);
    land.closeSubpath();
    land.moveTo(18, 21);
    land.cubicTo(21, 19, 26, 20, 25.5, 23.5);
    land.cubicTo(25, 27, 22, 28, 20, 30.5);
    land.cubicTo(18.5, 27, 16.5, 24, 18, 21);
    land.closeSubpath();
    p.drawPath(land);
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.45, radius);
    p.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
    p.restore();
    // The restore above brought back the sea brush, which would paint over the land and grid when
    // the rim is drawn.
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(QColor(15, 50, 110)));
    p.drawPath(globe);

    // The board rides on top of the globe, the surfer crouched on it with arms out for balance.
    p.save();
    p.translate(15.5, 14.1);
    // A negative angle turns anticlockwise, lifting the board's right end.
    p.rotate(-9);
    QPainterPath board;
    board.addEllipse(QPointF(0, 0), 9.5, 1.8);
    fillOutlined(p, board, QColor(245, 140, 35), QColor(120, 55, 0));
    p.restore();
    const QColor suit(40, 40, 50);
    const QColor shorts(220, 45, 45);
    p.setBrush(Qt::NoBrush);
    QPen limb(suit, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(limb);
    p.drawPath(polyline({{10.2, 6.8}, {12.4, 5.4}, {16.4, 4.8}, {20.2, 4.2}, {22.8, 2.8}}));
    p.drawPath(polyline({{11.4, 13.8}, {12.2, 10.4}, {15, 8.8}}));
    p.drawPath(polyline({{15, 8.8}, {18.6, 8.8}, {19.6, 12.4}}));
    // The painter holds its own copy of the pen, so a change to `limb` shows only after the next
    // setPen.
    limb.setWidthF(2.8);
    p.setPen(limb);
    p.drawPath(polyline({{16.4, 4.8}, {15.4, 8.2}}));
    limb.setColor(shorts);
    limb.setWidthF(2.6);
    p.setPen(limb);
    p.drawPath(polyline({{14.2, 9.2}, {16.2, 8.6}}));
    fillOutlined(p, circle(QPointF(17.4, 2.3), 2.0), kSkin, kSkinLine);
}

// A car seen from the side, facing right: the Vehicles node's picture.
void drawCarIn(QPainter& p, const QColor& paint);

void drawCar(QPainter& p) {
    drawCarIn(p, QColor(205, 45, 45));
}

// `paint` sets the body's gradient: lighter at the roof, as given just past the middle, darker at
// the sill. Outline, glass, lamps and wheels have fixed colours whatever the paint.
void drawCarIn(QPainter& p, const QColor& paint) {
    QPainterPath body;
    body.moveTo(3, 23.5);
    body.lineTo(3, 16.6);
    body.quadTo(3, 15, 5, 14.8);
    body.lineTo(7.6, 14.6);
    body.lineTo(9.6, 9.6);
    body.quadTo(10.1, 8.5, 11.3, 8.5);
    body.lineTo(19.4, 8.5);
    body.quadTo(20.6, 8.5, 21.3, 9.4);
    body.lineTo(24.8, 14.2);
    body.lineTo(28, 15.2);
    body.quadTo(29.5, 15.7, 29.5, 17.5);
    body.lineTo(29.5, 23.5);
    body.closeSubpath();
    // The stops follow the body's height from 8.5 to 23.5, so the pure paint colour sits at 8.5 +
    // 0.55 * 15 = 16.75, below the windows.
    QLinearGradient shade(QPointF(0, 8.5), QPointF(0, 23.5));
    shade.setColorAt(0, paint.lighter(135));
    shade.setColorAt(0.55, paint);
    shade.setColorAt(1, paint.darker(135));
    fillOutlined(p, body, shade, QColor(95, 15, 15));

    const QColor glass(190, 225, 250);
    const QColor frame(40, 60, 90);
    QPainterPath windows;
    windows.addPolygon(QPolygonF({QPointF(9.9, 14.2), QPointF(11.5, 10.2), QPointF(15.3, 10.2),
                                  QPointF(15.3, 14.2), QPointF(9.9, 14.2)}));
    windows.addPolygon(QPolygonF({QPointF(16.7, 14.2), QPointF(16.7, 10.2), QPointF(19.6, 10.2),
                                  QPointF(22.5, 14.2), QPointF(16.7, 14.2)}));
    fillOutlined(p, windows, glass, frame, 0.8);
    p.setPen(QPen(QColor(120, 20, 20), 0.8));
    p.drawLine(QPointF(16, 15), QPointF(16, 21.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 225, 90));
    p.drawEllipse(QPointF(28.4, 17.4), 0.9, 1.1);
    p.setBrush(QColor(120, 10, 10));
    p.drawRect(QRectF(3.3, 16.6, 1.2, 2));

    // The wheels are centred on the body's lower edge and painted last, so their upper halves
    // cover it and stand in for wheel arches.
    for (const qreal x : {9.0, 23.5}) {
        fillOutlined(p, circle(QPointF(x, 23.5), 4), QColor(35, 35, 40), QColor(10, 10, 12));
        fillOutlined(p, circle(QPointF(x, 23.5), 1.7), QColor(185, 188, 195), QColor(90, 92, 98),
                     0.6);
    }
}

// Takes the one-based list index: two runs of team pictures are worked out from the colour table,
// the rest are single drawings. An index without a drawing yields a fully transparent picture, not
// a null one.
QPixmap drawImageListPicture(int index) {
    return paintPicture(kSize, kSize, [index](QPainter& p) {
        // Sixteen single figures: index 4 takes colour 0 and index 19 colour 15. These bounds and
        // the ones of the groups must move with the table's size, as the lookup itself is
        // unchecked.
        if (index >= 4 && index <= 19) {
            const QColor colour = QColor::fromRgb(kTeamColours[index - 4]);
            drawFigure(p, QPointF(16, 2), 1.0, colour);
            return;
        }
        if (index >= 20 && index <= 35) {
            const QColor colour = QColor::fromRgb(kTeamColours[index - 20]);
            // The back pair is a little lighter, so the front figure stands out within the same
            // team colour.
            drawGroup(p, colour, colour.lighter(115), colour.lighter(115));
            return;
        }
        switch (index) {
        case 1:
            drawRedDot(p);
            break;
        case 2:
            drawGear(p);
            break;
        case 3:
            drawGroup(p, QColor(60, 160, 75), QColor(215, 60, 55), QColor(55, 110, 200));
            break;
        case 36:
            drawPedestrian(p);
            break;
        case 37:
            drawXyz(p);
            break;
        case 38:
            drawMine(p);
            break;
        case 39:
            drawPlane(p);
            break;
        case 40:
            drawSurfer(p);
            break;
        default:
            break;
        }
    });
}

void drawExclamation(QPainter& p) {
    QRadialGradient shade(QPointF(12, 11), 17);
    shade.setColorAt(0, QColor(255, 110, 100));
    shade.setColorAt(0.5, QColor(220, 30, 30));
    shade.setColorAt(1, QColor(160, 0, 0));
    // A radius of 14.5 around 16 spans 1.5 to 30.5, which leaves room for the outline.
    fillOutlined(p, circle(QPointF(16, 16), 14.5), shade, QColor(110, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath bar;
    bar.moveTo(13.8, 7.5);
    bar.cubicTo(13.8, 5.6, 18.2, 5.6, 18.2, 7.5);
    bar.lineTo(17, 19);
    bar.cubicTo(16.8, 20.3, 15.2, 20.3, 15, 19);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(16, 24.2), 2.2, 2.2);
}

void drawQuestion(QPainter& p) {
    QRadialGradient shade(QPointF(12, 11), 17);
    shade.setColorAt(0, QColor(130, 195, 255));
    shade.setColorAt(0.5, QColor(50, 125, 220));
    shade.setColorAt(1, QColor(20, 70, 165));
    fillOutlined(p, circle(QPointF(16, 16), 14.5), shade, QColor(10, 45, 115));
    QPainterPath hook;
    hook.moveTo(11.2, 12.2);
    hook.cubicTo(11.2, 6.6, 20.8, 6.6, 20.8, 12);
    hook.cubicTo(20.8, 15.4, 16, 15.6, 16, 19.2);
    p.setBrush(Qt::NoBrush);
    // The hook is an open curve, so its thickness comes from the pen alone and its ends are
    // rounded by the cap.
    p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 24.4), 2.1, 2.1);
}

// Drawn at the 25 x 17 it is shown at: a brass body and a steel shackle, which in the open
// lock is lifted out of the body on its left leg and swung to the right.
void drawLock(QPainter& p, bool closed) {
    const QColor steel(150, 155, 165);
    const QColor steelLine(55, 58, 66);
    QPainterPath shackle;
    if (closed) {
        shackle = polyline({{9, 9}, {9, 5.5}});
        // Angles count anticlockwise from the right: the arc starts at the left, 180, and sweeps
        // clockwise over the top. Its start must equal the end of the leg, or arcTo adds a joining
        // line; here the rectangle's left middle is (9, 2 + 3.5) = (9, 5.5).
        shackle.arcTo(QRectF(9, 2, 7, 7), 180, -180);
        shackle.lineTo(16, 9);
    } else {
        shackle = polyline({{15.6, 8.5}, {15.6, 4.5}});
        shackle.arcTo(QRectF(15.6, 1.2, 6.6, 6.6), 180, -180);
        // The free leg stops at 6.8, above the body's top at 7.5 and to the right of its side at
        // 18.5.
        shackle.lineTo(22.2, 6.8);
    }
    strokeOutlined(p, shackle, steel, 1.8, steelLine);

    QLinearGradient brass(QPointF(0, 7.5), QPointF(0, 16.5));
    brass.setColorAt(0, QColor(250, 215, 95));
    brass.setColorAt(1, QColor(200, 145, 30));
    // Painted after the shackle, so the body hides the leg ends that reach into it.
    fillOutlined(p, roundRect(6.5, 7.5, 12, 9, 1.6), brass, QColor(120, 80, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 45, 10));
    p.drawEllipse(QPointF(12.5, 11), 1.4, 1.4);
    p.drawRect(QRectF(12, 11.5, 1, 2.8));
}

void drawPlayersDecoration(QPainter& p) {
    // At half scale a figure is 14 units tall, so the second one, starting at 2, ends exactly at
    // the 16-unit edge.
    drawFigure(p, QPointF(5.2, 1), 0.5, QColor(90, 121, 165));
    drawFigure(p, QPointF(10.8, 2), 0.5, QColor(198, 56, 57));
}

void drawRadar(QPainter& p) {
    const QPointF centre(8, 8);
    fillOutlined(p, circle(centre, 7), QColor(20, 70, 30), QColor(10, 35, 15));
    // A conical gradient begins here at twelve o'clock and runs anticlockwise. The green fades out
    // by 0.25, nine o'clock, and stays clear for the rest, so the jump at the top forms the sharp
    // front of a beam turning clockwise.
    QConicalGradient sweep(centre, 90);
    sweep.setColorAt(0, QColor(120, 255, 120, 220));
    sweep.setColorAt(0.25, QColor(120, 255, 120, 0));
    sweep.setColorAt(1, QColor(120, 255, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sweep);
    p.drawEllipse(centre, 6.5, 6.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(110, 220, 110, 170), 0.8));
    p.drawEllipse(centre, 3.5, 3.5);
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 255, 120));
    p.drawEllipse(QPointF(10.8, 4.8), 1.2, 1.2);
}

void drawFire(QPainter& p) {
    QPainterPath outer;
    outer.moveTo(8, 0.8);
    outer.cubicTo(9.5, 4, 14, 6, 13.8, 10.5);
    outer.cubicTo(13.6, 13.5, 11, 15.3, 8, 15.3);
    outer.cubicTo(5, 15.3, 2.2, 13.5, 2.2, 10.5);
    outer.cubicTo(2.2, 8, 3.5, 6.5, 4.6, 5.2);
    outer.cubicTo(4.8, 7, 5.5, 8, 6.3, 8.4);
    outer.cubicTo(6, 5.5, 7, 3, 8, 0.8);
    outer.closeSubpath();
    // Runs upwards from the base, so position 0 is the deep red at the bottom.
    QLinearGradient heat(QPointF(0, 15), QPointF(0, 1));
    heat.setColorAt(0, QColor(230, 60, 10));
    heat.setColorAt(1, QColor(255, 150, 20));
    fillOutlined(p, outer, heat, QColor(150, 30, 0), 0.8);
    QPainterPath inner;
    inner.moveTo(8.3, 6.5);
    inner.cubicTo(9.5, 9, 11.5, 10.5, 11, 12.5);
    inner.cubicTo(10.6, 14, 9.4, 14.6, 8, 14.6);
    inner.cubicTo(6.4, 14.6, 5, 13.6, 5, 12);
    inner.cubicTo(5, 10, 7.5, 9, 8.3, 6.5);
    inner.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 225, 70));
    p.drawPath(inner);
}

void drawConsole(QPainter& p) {
    fillOutlined(p, roundRect(0.8, 1.8, 14.4, 12.4, 1.6), QColor(25, 28, 32), QColor(90, 95, 105));
    QPen text(QColor(90, 230, 90), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(text);
    // The screen's dark brush is still set from the call above and would fill the prompt's angle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(polyline({{3.6, 5.2}, {6.4, 7.8}, {3.6, 10.4}}));
    p.drawLine(QPointF(8, 10.6), QPointF(12, 10.6));
}

// The tool bar's emblem: a settings page with a pencil, for an editor of settings.
void drawToolBarDecoration(QPainter& p) {
    QPainterPath page;
    page.moveTo(5.5, 2.5);
    page.lineTo(19, 2.5);
    page.lineTo(25, 8.5);
    page.lineTo(25, 29.5);
    page.lineTo(5.5, 29.5);
    page.closeSubpath();
    fillOutlined(p, page, QColor(252, 252, 248), QColor(95, 100, 110));
    // The fold's path is open: filling closes it along the diagonal, where the page's own outline
    // already lies, and the stroke adds the two inner edges.
    fillOutlined(p, polyline({{19, 2.5}, {19, 8.5}, {25, 8.5}}), QColor(220, 222, 228),
                 QColor(95, 100, 110));
    p.setPen(QPen(QColor(60, 100, 170), 1.4));
    p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
    p.setPen(QPen(QColor(150, 155, 165), 1.2));
    // Five lines, at 12.5, 16, 19.5, 23 and 26.5. The last two stop at x = 16 to make room for the
    // pencil, whose point comes down to about (15.6, 27.7).
    for (qreal y = 12.5; y < 27; y += 3.5)
        p.drawLine(QPointF(8.5, y), QPointF(y < 20 ? 21.5 : 16, y));

    p.save();
    p.translate(22, 20);
    p.rotate(40);
    fillOutlined(p, roundRect(-2.2, -11, 4.4, 16, 0.8), QColor(250, 190, 40), QColor(120, 80, 0));
    fillOutlined(p, roundRect(-2.2, -13, 4.4, 3, 1), QColor(230, 110, 130), QColor(120, 50, 60));
    fillOutlined(p, polyline({{-2.2, 5}, {0, 10}, {2.2, 5}}), kSkin, kSkinLine);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The lead continues the wood's slope: 1.8 above the point the cone is 2.2 * 1.8 / 5, about
    // 0.8, wide on either side.
    p.drawPolygon(QPolygonF({QPointF(-0.8, 8.2), QPointF(0, 10), QPointF(0.8, 8.2)}));
    p.restore();
}

// An open eye: the password boxes' "show what I typed".
void drawEye(QPainter& p) {
    QPainterPath lids;
    // A quadratic curve reaches half of its control point's distance, so the lids pass 4.75 and
    // 11.25. An iris of radius 3.1 spans 4.9 to 11.1 and just fits between them.
    lids.moveTo(1.5, 8);
    lids.quadTo(8, 1.5, 14.5, 8);
    lids.quadTo(8, 14.5, 1.5, 8);
    fillOutlined(p, lids, QColor(250, 250, 250), QColor(70, 75, 85));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 110, 180));
    p.drawEllipse(QPointF(8, 8), 3.1, 3.1);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(8, 8), 1.4, 1.4);
}

// A shut eye: the lower lid with its lashes, nothing of the eye itself to see.
void drawShutEye(QPainter& p) {
    QPainterPath lid;
    lid.moveTo(1.5, 6.5);
    lid.quadTo(8, 12.5, 14.5, 6.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 75, 85), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(lid);
    for (const QLineF& lash : {QLineF(3.6, 8.6, 2.4, 10.8), QLineF(6.4, 9.9, 5.9, 12.4),
                               QLineF(9.6, 9.9, 10.1, 12.4), QLineF(12.4, 8.6, 13.6, 10.8)})
        p.drawLine(lash);
}

} // namespace

// An index outside 1 to 40 gives a null pixmap. The cache is filled without a lock, so keep calls
// on the GUI thread, where pixmaps belong anyway.
QPixmap ImageListPicture(int index) {
    // Drawn at the first request for each: start-up shows only a few of the forty.
    static std::array<QPixmap, kPictureCount> pictures;
    if (index < 1 || index > kPictureCount)
        return {};
    QPixmap& picture = pictures[static_cast<std::size_t>(index - 1)];
    // Null marks a picture not yet drawn. Indices without a drawing still come back as a
    // transparent pixmap, so they too are painted only once.
    if (picture.isNull())
        picture = drawImageListPicture(index);
    return picture;
}

QPixmap VehiclesPicture() {
    // A static inside the function is made at the first call, when the application exists; at
    // namespace scope it would be made too early. The other picture functions rely on the same.
    static const QPixmap picture = paintPicture(kSize, kSize, drawCar);
    return picture;
}

QPixmap VehiclePicture() {
    // One car of the fleet: another paint than the Vehicles node's.
    static const QPixmap picture =
        paintPicture(kSize, kSize, [](QPainter& p) { drawCarIn(p, QColor(45, 110, 200)); });
    return picture;
}

QPixmap UsersPicture() {
    static const QPixmap picture = paintPicture(kSize, kSize, [](QPainter& p) {
        drawGroup(p, QColor(120, 132, 150), QColor(165, 170, 178), QColor(165, 170, 178));
    });
    return picture;
}

QPixmap AlertPicture() {
    static const QPixmap picture = paintPicture(kSize, kSize, drawExclamation);
    return picture;
}

QPixmap LockPicture(bool closed) {
    // The first call paints both states, whichever was asked for, so a later switch only picks
    // one.
    static const QPixmap open = paintPicture(25, 17, [](QPainter& p) { drawLock(p, false); });
    static const QPixmap shut = paintPicture(25, 17, [](QPainter& p) { drawLock(p, true); });
    return closed ? shut : open;
}

QPixmap HelpPicture() {
    static const QPixmap picture = paintPicture(kSize, kSize, drawQuestion);
    return picture;
}

QPixmap RevealPicture(bool shown) {
    static const QPixmap open = paintPicture(16, 16, drawEye);
    static const QPixmap shut = paintPicture(16, 16, drawShutEye);
    // The eye shows the present state: open while the text is shown, shut while it is hidden.
    return shown ? open : shut;
}

QPixmap DecorationPicture(int which) {
    // The position in this list is the number callers pass, so the order must stay. The first call
    // paints all five; entries 0 to 3 are 16 units square and entry 4 is 32.
    static const std::array<QPixmap, 5> pictures = {
        paintPicture(16, 16, drawPlayersDecoration),
        paintPicture(16, 16, drawRadar),
        paintPicture(16, 16, drawFire),
        paintPicture(16, 16, drawConsole),
        paintPicture(kSize, kSize, drawToolBarDecoration),
    };
    // A number outside 0 to 4 gives a null pixmap.
    if (which < 0 || which >= static_cast<int>(pictures.size()))
        return {};
    return pictures[static_cast<std::size_t>(which)];
}

} // namespace brindle
