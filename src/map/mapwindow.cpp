#include "map/mapwindow.h"

#include "platform/qtext.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace brindle {

MapWindow::MapWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("Map");
    setWindowTitle("World Boundaries");
    setFixedSize(560, 673 - 30);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto* picture = new QLabel("The world map comes here.", this);
    picture->setObjectName("MAPVC");
    picture->setAlignment(Qt::AlignCenter);
    picture->setGeometry(0, 0, 560, 560);

    m_boundsLine = new QLineEdit(this);
    m_boundsLine->setObjectName("WorldBounds");
    m_boundsLine->setReadOnly(true);
    m_boundsLine->setGeometry(4, 564, 552, 22);

    m_debug = new QPlainTextEdit(this);
    m_debug->setObjectName("Text1");
    m_debug->setReadOnly(true);
    m_debug->setPlaceholderText("showme debug");
    m_debug->setGeometry(4, 590, 552, 48);
}

void MapWindow::ArrangeTests(const std::string& worldBounds) {
    m_worldBounds = worldBounds;
    m_boundsLine->setText("WorldBounds = " + Q(worldBounds));
}

void MapWindow::DEBG(const std::string& what) {
    m_debug->moveCursor(QTextCursor::End);
    m_debug->insertPlainText(Q(what) + "\n");
    m_debug->verticalScrollBar()->setValue(m_debug->verticalScrollBar()->maximum());
}

QString MapWindow::debugText() const {
    return m_debug->toPlainText();
}

void MapWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

} // namespace brindle
