#include "ui/widgets/framedgroup.h"

#include <QPainter>
#include <QPainterPath>

namespace brindle {

namespace {
// The border starts this far down, so the caption sits across it.
constexpr int FrameTop = 7;
// The caption's place: its gap begins this far in, and the text this much further.
constexpr int CaptionLeft = 6;
constexpr int CaptionPadding = 3;
} // namespace

FramedGroup::FramedGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void FramedGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int textWidth = metrics.horizontalAdvance(title());
    const QRect caption(CaptionLeft, 0, textWidth + 2 * CaptionPadding, metrics.height());

    // The border, with a gap where the caption crosses it.
    p.save();
    QRegion outside(rect());
    if (!title().isEmpty())
        outside -= QRegion(caption);
    p.setClipRegion(outside);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xb4, 0xb4, 0xb4), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, FrameTop + 0.5, -0.5, -0.5), 3, 3);
    p.restore();

    p.setFont(bold);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(caption.adjusted(CaptionPadding, 0, -CaptionPadding, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, title());
}

} // namespace brindle
