#include "ui/tree/toolbar.h"

#include "ui/tree/imagelist.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/twips.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace brindle {

namespace {
// Both texts stay between the caption's left edge (right of the picture) and the secondary
// line's right edge (left of the emblem).
const QRect kCaption = TwRect(1080, 120, 2655, 375);
const int kTextsRight = Px(-600 + 5175);
const QRect kSecondary(0, Px(240), kTextsRight, Px(375));
constexpr int kGap = 8;

// Whole pixels, rounded up: a text measured short by a fraction would be cut to fit.
int WidthOf(const QLabel& label, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(label.font()).horizontalAdvance(text)));
}

// The text as it fits the width, with the whole of it as the tip when it had to be cut.
void ShowFitted(QLabel& label, const QString& text, int width) {
    const QString shown = QFontMetricsF(label.font()).elidedText(text, Qt::ElideRight, width);
    label.setText(shown);
    label.setToolTip(shown == text ? QString() : text);
}
} // namespace

ToolBar::ToolBar(QWidget* parent) : QFrame(parent) {
    setObjectName("Toolbar");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFrameShape(QFrame::Box);

    // The model picture sits at the left edge, partly outside the strip, as a badge.
    auto* ped = new QFrame(this);
    ped->setObjectName("Ped");
    ped->setGeometry(0, 0, Px(855) - Px(500), Px(615));
    QPalette badge = ped->palette();
    badge.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    ped->setPalette(badge);
    ped->setAutoFillBackground(true);
    m_pedImg = new QLabel(ped);
    m_pedImg->setObjectName("PedImg");
    m_pedImg->setGeometry(ped->rect());
    m_pedImg->setScaledContents(true);

    m_toolImage = new QLabel(this);
    m_toolImage->setObjectName("ToolImage");
    m_toolImage->setGeometry(TwRect(480, 60, 615, 495));
    m_toolImage->setAlignment(Qt::AlignCenter);

    m_toolCaption = new QLabel(m_caption, this);
    m_toolCaption->setObjectName("ToolCaption");
    m_toolCaption->setGeometry(kCaption);
    QFont captionFont("Arial");
    captionFont.setPointSizeF(12);
    captionFont.setBold(true);
    m_toolCaption->setFont(captionFont);

    m_lblModifying = new QLabel(m_secondary, this);
    m_lblModifying->setObjectName("lblModifying");
    m_lblModifying->setGeometry(kSecondary);
    m_lblModifying->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont small("Arial");
    small.setPointSizeF(8.25);
    m_lblModifying->setFont(small);

    auto* decoration = new QLabel(this);
    decoration->setObjectName("Image4_1");
    decoration->setGeometry(TwRect(4680, 0, 480, 480));
    decoration->setPixmap(DecorationPicture(4));
    decoration->setScaledContents(true);
    m_toolCaption->raise();
    layOutTexts();
}

void ToolBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layOutTexts();
}

void ToolBar::layOutTexts() {
    const int left = kCaption.left();
    const int right = std::min(kTextsRight, contentsRect().right() + 1);
    const int room = std::max(0, right - left);
    const int captionWidth = WidthOf(*m_toolCaption, m_caption);
    const int secondaryWidth = WidthOf(*m_lblModifying, m_secondary);

    if (captionWidth + kGap + secondaryWidth <= room) {
        // Their own places: the caption at its left, the line ending at its right.
        const int secondaryLeft = right - secondaryWidth;
        m_toolCaption->setGeometry(left, kCaption.top(), secondaryLeft - kGap - left,
                                   kCaption.height());
        m_lblModifying->setGeometry(secondaryLeft, kSecondary.top(), secondaryWidth,
                                    kSecondary.height());
        ShowFitted(*m_toolCaption, m_caption, m_toolCaption->width());
        ShowFitted(*m_lblModifying, m_secondary, secondaryWidth);
        return;
    }
    // The line under the caption, the pair centred in the strip.
    const QRect inside = contentsRect();
    const int secondaryHeight =
        std::min(QFontMetrics(m_lblModifying->font()).height(), inside.height());
    const int captionHeight =
        std::min(QFontMetrics(m_toolCaption->font()).height(), inside.height() - secondaryHeight);
    const int top = inside.top() + (inside.height() - captionHeight - secondaryHeight) / 2;
    m_toolCaption->setGeometry(left, top, room, captionHeight);
    m_lblModifying->setGeometry(left, top + captionHeight, room, secondaryHeight);
    ShowFitted(*m_toolCaption, m_caption, room);
    ShowFitted(*m_lblModifying, m_secondary, room);
}

void ToolBar::SetToolBar(const std::string& newCaption, int captionImage,
                         const std::string& secondaryData) {
    m_caption = Q(newCaption);
    m_image = captionImage;
    m_toolImage->setPixmap(ImageListPicture(captionImage));
    if (secondaryData != "None")
        m_secondary = Q(secondaryData);
    layOutTexts();
}

void ToolBar::SetModifying(int team, int cls) {
    m_secondary = QString("Modifying Class %1 under Team %2").arg(cls).arg(team);
    layOutTexts();
}

void ToolBar::setPedPicture(const QPixmap& picture) {
    m_pedImg->setPixmap(picture);
}

QString ToolBar::caption() const {
    return m_caption;
}
QString ToolBar::secondary() const {
    return m_secondary;
}
bool ToolBar::hasPedPicture() const {
    return !m_pedImg->pixmap().isNull();
}

} // namespace brindle
