#include "placeholderart.h"

#include "core/edit/catalogue.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>

#include <set>

namespace brindle::placeholders {

namespace {

// Golden-angle steps keep neighbouring numbers far apart on the colour wheel.
int HueOf(std::int32_t id) {
    const long long turn = static_cast<long long>(id) * 137508 / 1000;
    return static_cast<int>((turn % 360 + 360) % 360);
}

struct Palette {
    QColor top, bottom, glow, ink, text;
};

Palette PaletteOf(std::int32_t id) {
    const int hue = HueOf(id);
    return {QColor::fromHsl(hue, 120, 228), QColor::fromHsl(hue, 95, 200),
            QColor::fromHsl(hue, 140, 242), QColor::fromHsl(hue, 85, 78),
            QColor::fromHsl(hue, 45, 52)};
}

void FillBackground(QPainter& painter, const QRect& area, const Palette& colours) {
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, colours.top);
    gradient.setColorAt(1, colours.bottom);
    painter.fillRect(area, gradient);
}

QFont BoldFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    return font;
}

constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
// For a word too long for the box even at the smallest size.
constexpr int kBreakAnywhere = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWrapAnywhere;

// The largest pixel size, down to `smallest`, at which the text fits the box.
std::optional<QFont> FittingFont(QFont font, const QString& text, const QRect& box, int flags,
                                 int largest, int smallest) {
    for (int size = largest; size >= smallest; --size) {
        font.setPixelSize(size);
        const QRect need = QFontMetrics(font).boundingRect(box, flags, text);
        if (need.width() <= box.width() && need.height() <= box.height())
            return font;
    }
    return std::nullopt;
}

void DrawText(QPainter& painter, const QRect& box, const QString& text, QFont font,
              const QColor& colour, int largest, int smallest) {
    int flags = kTextFlags;
    std::optional<QFont> fitting = FittingFont(font, text, box, flags, largest, smallest);
    if (!fitting) {
        flags = kBreakAnywhere;
        fitting = FittingFont(font, text, box, flags, largest, smallest);
    }
    if (!fitting) {
        font.setPixelSize(smallest);
        fitting = font;
    }
    // Glyphs drawn through a scaled painter come out differently on a process's first use;
    // outlines are the same every run, so a later build finds its double up to date.
    if (painter.device()->devicePixelRatio() > 1)
        fitting->setStyleStrategy(QFont::ForceOutline);
    // What still does not fit is cut at the box: drawText clips unless told otherwise.
    painter.setFont(*fitting);
    painter.setPen(colour);
    painter.drawText(box, flags, text);
}

// A standing person filling the height of the box, centred on it.
void DrawPerson(QPainter& painter, const QRectF& box, const Palette& colours) {
    const double h = box.height();
    const double cx = box.center().x();
    const double top = box.top();

    // A soft spot of light behind the figure and a shadow under its feet.
    QRadialGradient glow(QPointF(cx, top + 0.45 * h), 0.62 * h);
    glow.setColorAt(0, colours.glow);
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(cx, top + 0.45 * h), 0.62 * h, 0.62 * h);
    QColor shadow = colours.ink;
    shadow.setAlpha(60);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(cx, top + 0.985 * h), 0.2 * h, 0.03 * h);

    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    const double head = 0.105 * h;
    body.addEllipse(QPointF(cx, top + head + 0.005 * h), head * 0.92, head);
    // Torso: broad shoulders narrowing to the hips.
    QPainterPath torso;
    const double shoulder = 0.18 * h, hip = 0.125 * h;
    const double yShoulder = 0.25 * h + top, yHip = 0.6 * h + top;
    torso.moveTo(cx - shoulder + 0.04 * h, yShoulder);
    torso.lineTo(cx + shoulder - 0.04 * h, yShoulder);
    torso.quadTo(cx + shoulder, yShoulder, cx + shoulder, yShoulder + 0.05 * h);
    torso.lineTo(cx + hip, yHip);
    torso.lineTo(cx - hip, yHip);
    torso.lineTo(cx - shoulder, yShoulder + 0.05 * h);
    torso.quadTo(cx - shoulder, yShoulder, cx - shoulder + 0.04 * h, yShoulder);
    torso.closeSubpath();
    body.addPath(torso);
    // Arms hang a little away from the body; legs stand slightly apart.
    const double arm = 0.068 * h;
    const double armGap = 0.01 * h;
    for (const double side : {-1.0, 1.0}) {
        const double armX = cx + side * (shoulder + armGap + arm / 2);
        QPainterPath limb;
        limb.addRoundedRect(QRectF(armX - arm / 2, yShoulder + 0.02 * h, arm, 0.34 * h), arm / 2,
                            arm / 2);
        body.addPath(limb);
        const double leg = 0.105 * h;
        const double legX = cx + side * (0.012 * h + leg / 2);
        QPainterPath stand;
        stand.addRoundedRect(QRectF(legX - leg / 2, yHip - 0.04 * h, leg, 0.44 * h), leg / 2.4,
                             leg / 2.4);
        body.addPath(stand);
    }
    painter.setBrush(colours.ink);
    painter.drawPath(body.simplified());
}

// A side view of a car, wheels on the box's bottom edge, facing right.
void DrawCar(QPainter& painter, const QRectF& box, const Palette& colours) {
    const double w = box.width(), h = box.height();
    const double x = box.left(), y = box.top();
    QColor shadow = colours.ink;
    shadow.setAlpha(60);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(x + 0.5 * w, y + 0.97 * h), 0.48 * w, 0.05 * h);

    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    body.addRoundedRect(QRectF(x, y + 0.38 * h, w, 0.42 * h), 0.08 * h, 0.08 * h);
    QPainterPath cabin;
    cabin.moveTo(x + 0.2 * w, y + 0.4 * h);
    cabin.lineTo(x + 0.32 * w, y + 0.04 * h);
    cabin.lineTo(x + 0.66 * w, y + 0.04 * h);
    cabin.lineTo(x + 0.82 * w, y + 0.4 * h);
    cabin.closeSubpath();
    body.addPath(cabin);
    painter.setBrush(colours.ink);
    painter.drawPath(body.simplified());

    // Windows in the light colour, split by a pillar.
    painter.setBrush(colours.glow);
    QPainterPath glass;
    glass.moveTo(x + 0.27 * w, y + 0.37 * h);
    glass.lineTo(x + 0.35 * w, y + 0.12 * h);
    glass.lineTo(x + 0.48 * w, y + 0.12 * h);
    glass.lineTo(x + 0.48 * w, y + 0.37 * h);
    glass.closeSubpath();
    glass.moveTo(x + 0.52 * w, y + 0.37 * h);
    glass.lineTo(x + 0.52 * w, y + 0.12 * h);
    glass.lineTo(x + 0.63 * w, y + 0.12 * h);
    glass.lineTo(x + 0.75 * w, y + 0.37 * h);
    glass.closeSubpath();
    painter.drawPath(glass);

    const double r = 0.17 * h;
    for (const double cx : {x + 0.2 * w, x + 0.8 * w}) {
        painter.setBrush(colours.ink.darker(160));
        painter.drawEllipse(QPointF(cx, y + 0.8 * h), r, r);
        painter.setBrush(colours.bottom);
        painter.drawEllipse(QPointF(cx, y + 0.8 * h), r * 0.45, r * 0.45);
    }
}

// "Police Officer (COP)" reads better with the short label under the name.
QString LabelOnOwnLine(const QString& name) {
    const qsizetype open = name.indexOf(QLatin1String(" ("));
    if (open <= 0)
        return name;
    return name.left(open) + u'\n' + name.mid(open + 1);
}

// A name short enough to read on the small weapon picture: without a trailing "(...)" part,
// and losing leading words (the last one says what it is) until it fits at a legible size.
QString ShortName(const QString& name, const QRect& box, int legible) {
    const qsizetype open = name.indexOf(u'(');
    const QString shortened = open > 0 ? name.left(open).trimmed() : name;
    const QStringList words = shortened.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype first = 0; first < words.size(); ++first) {
        const QString tail = words.mid(first).join(u' ');
        if (FittingFont(BoldFont(), tail, box, kTextFlags, legible, legible))
            return tail;
    }
    return words.isEmpty() ? name : words.last();
}

// Writes one placeholder unless a real picture stands there or ours is up to date; false when
// a real one stands there.
bool WriteOne(const QString& path, const QImage& picture, RunResult& result) {
    const QByteArray bytes = Encode(picture);
    if (bytes.isEmpty()) {
        result.failed << path;
        return true;
    }
    if (QFileInfo::exists(path)) {
        // A real picture put in our place wins.
        if (!IsPlaceholder(path)) {
            ++result.kept;
            return false;
        }
        QFile current(path);
        if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) {
            ++result.unchanged;
            return true;
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.failed << path;
        return true;
    }
    ++result.written;
    return true;
}

// The picture and its double; a double beside a real picture would only be a stale copy of
// ours, so none is written there.
template <typename DrawFn>
void WritePair(const QDir& out, std::int32_t id, DrawFn draw, RunResult& result) {
    const QString name = QString::number(id);
    if (WriteOne(out.filePath(name + QLatin1String(".jpg")), draw(1), result))
        WriteOne(out.filePath(name + QLatin1String("@2x.jpg")), draw(kSharpScale), result);
}

// A picture of `size` points at `scale` pixels each, painted in points.
QImage Canvas(const QSize& size, int scale) {
    QImage picture(size * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    return picture;
}

} // namespace

std::optional<Kind> KindFromName(const QString& name) {
    if (name == QLatin1String("model"))
        return Kind::Model;
    if (name == QLatin1String("weapon"))
        return Kind::Weapon;
    return std::nullopt;
}

QString EntryName(const std::string& entry) {
    const std::size_t dash = entry.find('-');
    const std::string name = dash == std::string::npos ? entry : entry.substr(dash + 1);
    return QString::fromStdString(name).trimmed();
}

QImage DrawModel(std::int32_t id, const QString& name, int scale) {
    QImage picture = Canvas(kModelSize, scale);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Palette colours = PaletteOf(id);
    // The whole picture gets the background: the tool bar shows it all, shrunk.
    FillBackground(painter, QRect(QPoint(), kModelSize), colours);

    // The number heads the visible region; below it the figure stands where the spawn pin
    // looks, and the name fills the room to its right.
    const QRect area = kModelVisible;
    DrawText(painter, QRect(area.left() + 14, area.top() + 12, area.width() - 28, 84),
             QStringLiteral("#%1").arg(id), BoldFont(), colours.ink, 64, 24);
    const QRect pin = kModelPinView;
    DrawPerson(painter, QRectF(pin.left(), pin.top() + 6, pin.width(), pin.height() - 14), colours);
    const int nameLeft = pin.right() + 14;
    DrawText(painter,
             QRect(nameLeft, pin.top() + 10, area.right() - 12 - nameLeft,
                   kModelStatusTop - 16 - pin.top()),
             LabelOnOwnLine(name), BoldFont(), colours.text, 24, 11);
    return picture;
}

QImage DrawWeapon(std::int32_t id, const QString& name, int scale) {
    QImage picture = Canvas(kWeaponSize, scale);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Palette colours = PaletteOf(id);
    const QRect area(QPoint(), kWeaponSize);
    FillBackground(painter, area, colours);
    // A light card keeps the text readable whatever the hue.
    painter.setPen(QPen(colours.ink, 2));
    painter.setBrush(colours.glow);
    painter.drawRoundedRect(QRectF(area).adjusted(3, 3, -3, -3), 9, 9);

    DrawText(painter, QRect(6, 8, 70, 44), QString::number(id), BoldFont(), colours.ink, 40, 18);
    const QRect nameBox(7, 52, 68, 40);
    constexpr int kLegible = 13; // still readable when the picture is shown at half size
    DrawText(painter, nameBox, ShortName(name, nameBox, kLegible), BoldFont(), colours.text, 17, 9);
    return picture;
}

QImage DrawVehicle(std::int32_t id, const QString& name, int scale) {
    QImage picture = Canvas(kVehicleSize, scale);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Palette colours = PaletteOf(id);
    FillBackground(painter, QRect(QPoint(), kVehicleSize), colours);
    DrawText(painter, QRect(8, 4, 70, 30), QString::number(id), BoldFont(), colours.ink, 26, 14);
    DrawCar(painter, QRectF(34, 30, 108, 50), colours);
    DrawText(painter, QRect(6, 84, 164, 24), name, BoldFont(), colours.text, 18, 10);
    return picture;
}

QImage Draw(Kind kind, std::int32_t id, const QString& name, int scale) {
    return kind == Kind::Model ? DrawModel(id, name, scale) : DrawWeapon(id, name, scale);
}

QByteArray Encode(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.setText(QLatin1String(kMarkKey), QLatin1String(kMarkValue));
    if (!writer.write(picture))
        return {};
    return bytes;
}

bool IsPlaceholder(const QString& path) {
    QImageReader reader(path);
    return reader.canRead() && reader.text(QLatin1String(kMarkKey)) == QLatin1String(kMarkValue);
}

RunResult WritePictures(const QString& cataloguePath, Kind kind, const QString& outDir) {
    RunResult result;
    std::vector<std::string> entries;
    result.catalogueRead = LoadCatalogue(cataloguePath.toStdString(), entries);
    if (!result.catalogueRead)
        return result;
    FixList(entries);

    const QDir out(outDir);
    if (!QDir().mkpath(outDir)) {
        result.failed << outDir;
        return result;
    }
    std::set<std::int32_t> done;
    for (const std::string& entry : entries) {
        const std::int32_t id = IdFromListEntry(entry);
        if (!done.insert(id).second)
            continue;
        const QString name = EntryName(entry);
        WritePair(
            out, id, [&](int scale) { return Draw(kind, id, name, scale); }, result);
    }
    return result;
}

RunResult WriteVehiclePictures(const QString& outDir) {
    RunResult result;
    result.catalogueRead = true; // the names are the program's own
    if (!QDir().mkpath(outDir)) {
        result.failed << outDir;
        return result;
    }
    const QDir out(outDir);
    for (const VehicleModel& vehicle : VehicleModels())
        WritePair(
            out, vehicle.id,
            [&](int scale) {
                return DrawVehicle(vehicle.id, QString::fromStdString(vehicle.name), scale);
            },
            result);
    return result;
}

} // namespace brindle::placeholders
