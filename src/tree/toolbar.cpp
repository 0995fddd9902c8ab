/*
 * Builds the strip that names the panel on show: a picture and caption, a second text at the right
 * and the model's picture at the left edge. The constructor places fixed child labels, and the
 * setters only replace their contents. SetToolBar and SetModifying write the same second label, so
 * the later call wins.
 */
#include "tree/toolbar.h"

#include "platform/qtext.h"
#include "platform/twips.h"
#include "tree/imagelist.h"

#include <QLabel>

namespace brindle {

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
    ped->setStyleSheet("background-color: #404040;");
    m_pedImg = new QLabel(ped);
    m_pedImg->setObjectName("PedImg");
    m_pedImg->setGeometry(ped->rect());
    m_pedImg->setScaledContents(true);

    m_toolImage = new QLabel(this);
    m_toolImage->setObjectName("ToolImage");
    m_toolImage->setGeometry(TwRect(480, 60, 615, 495));
    m_toolImage->setAlignment(Qt::AlignCenter);

    m_toolCaption = new QLabel("No Data", this);
    m_toolCaption->setObjectName("ToolCaption");
    m_toolCaption->setGeometry(TwRect(1080, 120, 2655, 375));
    QFont captionFont("Arial");
    captionFont.setPointSizeF(12);
    captionFont.setBold(true);
    m_toolCaption->setFont(captionFont);

    m_lblModifying = new QLabel("No Data", this);
    m_lblModifying->setObjectName("lblModifying");
    // The width of 4575 ends the right-aligned text before the decoration, which starts at 4680.
    m_lblModifying->setGeometry(TwRect(0, 240, 5175 - 600, 375));
    m_lblModifying->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont small("Arial");
    small.setPointSizeF(8.25);
    m_lblModifying->setFont(small);

    auto* decoration = new QLabel(this);
    decoration->setObjectName("Image4_1");
    decoration->setGeometry(TwRect(4680, 0, 480, 480));
    decoration->setPixmap(DecorationPicture(4));
    decoration->setScaledContents(true);
    // The caption overlaps lblModifying, which was created later and would otherwise lie above it.
    m_toolCaption->raise();
}

// A second text of "None" is a marker, not shown: the label keeps what it had, such as the class
// SetModifying wrote.
void ToolBar::SetToolBar(const std::string& newCaption, int captionImage,
                         const std::string& secondaryData) {
    m_toolCaption->setText(Q(newCaption));
    m_image = captionImage;
    m_toolImage->setPixmap(ImageListPicture(captionImage));
    if (secondaryData != "None")
        m_lblModifying->setText(Q(secondaryData));
}

void ToolBar::SetModifying(int team, int cls) {
    // The class comes first in the text: team 1, cls 3 reads "Modifying Class 3 under Team 1".
    m_lblModifying->setText(QString("Modifying Class %1 under Team %2").arg(cls).arg(team));
}

void ToolBar::setPedPicture(const QPixmap& picture) {
    m_pedImg->setPixmap(picture);
}

QString ToolBar::caption() const {
    return m_toolCaption->text();
}
QString ToolBar::secondary() const {
    return m_lblModifying->text();
}
bool ToolBar::hasPedPicture() const {
    return !m_pedImg->pixmap().isNull();
}

} // namespace brindle
