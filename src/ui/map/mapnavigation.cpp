/*
 * Turns wheel turns, drags, Space and shortcuts into a new view of a map. Each operation copies
 * the current view, alters the copy and passes it to one gate, which stores it and tells the owner
 * only if it differs. A pan runs from an accepted press through moves to a release, and keeps just
 * the last mouse position in between.
 */
#include "ui/map/mapnavigation.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace brindle {

MapNavigation::MapNavigation(QWidget& on, int pictureSize, QRect area, Qt::ShortcutContext context,
                             std::function<void()> changed)
    : m_on(on), m_view(pictureSize), m_area(area), m_changed(std::move(changed)) {
    const std::pair<QKeySequence, void (MapNavigation::*)()> shortcuts[] = {
        {QKeySequence(QKeySequence::ZoomIn), &MapNavigation::zoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), &MapNavigation::zoomIn},
        {QKeySequence(QKeySequence::ZoomOut), &MapNavigation::zoomOut},
        {QKeySequence(Qt::CTRL | Qt::Key_0), &MapNavigation::fit},
    };
    for (const auto& shortcut : shortcuts) {
        auto* keys = new QShortcut(shortcut.first, &on);
        keys->setContext(context);
        QObject::connect(keys, &QShortcut::activated, &on,
                         [this, action = shortcut.second] { (this->*action)(); });
    }
}

// The view is stored before the callback runs, so the callback may read view() at once.
void MapNavigation::change(const MapView& to) {
    if (to == m_view)
        return;
    m_view = to;
    m_changed();
}

void MapNavigation::setArea(QRect area) {
    m_area = area;
    MapView to = m_view;
    to.setViewSize(area.width(), area.height());
    change(to);
}

void MapNavigation::setView(double zoom, double originX, double originY) {
    MapView to = m_view;
    to.set(zoom, originX, originY);
    change(to);
}

void MapNavigation::setReach(double reach) {
    MapView to = m_view;
    to.setReach(reach);
    change(to);
}

void MapNavigation::zoomBy(double factor, QPointF around) {
    MapView to = m_view;
    to.zoomAround(factor, around.x(), around.y());
    change(to);
}

void MapNavigation::zoomIn() {
    zoomBy(MapView::ZoomStep, QRectF(m_area).center());
}

void MapNavigation::zoomOut() {
    zoomBy(1 / MapView::ZoomStep, QRectF(m_area).center());
}

void MapNavigation::fit() {
    setView(1, 0, 0);
}

// A press drops an unfinished pan first. Exactly one button may be held: left and middle together
// do not pan.
bool MapNavigation::press(Qt::MouseButtons held, QPointF at) {
    m_panFrom.reset();
    if (!m_area.contains(at.toPoint()) ||
        !(held == Qt::MiddleButton || (held == Qt::LeftButton && m_spaceHeld)))
        return false;
    m_panFrom = at;
    m_on.setCursor(Qt::ClosedHandCursor);
    return true;
}

bool MapNavigation::move(QPointF at) {
    if (!m_panFrom)
        return false;
    const QPointF by = at - *m_panFrom;
    // Each move pans by the step since the last one, so the start travels along.
    m_panFrom = at;
    MapView to = m_view;
    to.panBy(by.x(), by.y());
    change(to);
    return true;
}

bool MapNavigation::release() {
    if (!m_panFrom)
        return false;
    m_panFrom.reset();
    m_on.unsetCursor();
    return true;
}

bool MapNavigation::wheel(QWheelEvent& event) {
    const QPointF at = event.position();
    if (!m_area.contains(at.toPoint()) || event.angleDelta().y() == 0) {
        event.ignore();
        return false;
    }
    // A wheel notch is 120 units: 120 zooms by one ZoomStep, 60 by its square root, -120 one step
    // back.
    zoomBy(std::pow(MapView::ZoomStep, event.angleDelta().y() / 120.0), at);
    event.accept();
    return true;
}

bool MapNavigation::key(const QKeyEvent& event, bool pressed) {
    if (event.key() != Qt::Key_Space)
        return false;
    // A held key sends repeated releases and presses, which would drop the flag in mid-hold; they
    // still count as taken.
    if (!event.isAutoRepeat())
        m_spaceHeld = pressed;
    return true;
}

} // namespace brindle
