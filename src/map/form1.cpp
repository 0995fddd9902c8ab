/*
 * Builds a small frameless window with three coordinate fields and keeps it docked to the right of
 * another window, shown or hidden on each call.
 */
#include "map/form1.h"

#include <QLabel>
#include <QLineEdit>

namespace brindle {

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("Form1");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(p);
    resize(301, 568);
    auto* heading = new QLabel("ShowMe", this);
    heading->setGeometry(8, 8, 280, 24);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(12);
    heading->setFont(f);
    const char* names[] = {"X:", "Y:", "Z:"};
    // Rows start at y 44, 74 and 104. The window owns the boxes as their Qt parent; coord only
    // points to them.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(names[i], this);
        label->setGeometry(8, 44 + 30 * i, 20, 22);
        auto* box = new QLineEdit(this);
        box->setObjectName(QString("coord%1").arg(i));
        box->setGeometry(30, 44 + 30 * i, 120, 22);
        coord[static_cast<std::size_t>(i)] = box;
    }
}

void DockForm1(QWidget& form1, const QWidget& mainWindow, bool spawnPanelVisible) {
    if (!spawnPanelVisible) {
        if (form1.isVisible())
            form1.hide();
        return;
    }
    if (form1.isHidden())
        form1.show();
    const QRect frame = mainWindow.frameGeometry();
    // The frame includes title bar and borders, so the outer edges meet: a frame at x 100, 800
    // wide, puts this window at x 900.
    form1.setGeometry(frame.x() + frame.width(), frame.y(), form1.width(), frame.height());
}

} // namespace brindle
