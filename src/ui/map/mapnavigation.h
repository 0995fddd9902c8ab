#pragma once

// Zoom and pan of a map as the user drives them, the same on both maps: the wheel zooms
// around the mouse, Ctrl+plus, Ctrl+minus and Ctrl+0 zoom around the middle and show the
// whole map, and the middle button, or the left one with Space held, drags the map along.

#include "core/world/maptransform.h"

#include <QPointF>
#include <QRect>
#include <functional>
#include <optional>

class QKeyEvent;
class QWheelEvent;
class QWidget;

namespace brindle {

class MapNavigation {
  public:
    // `area`: where, in the widget's pixels, the wheel zooms and a press pans. `changed` is
    // called after each change of the view. The shortcuts go on `on` with `context`.
    MapNavigation(QWidget& on, int pictureSize, QRect area, Qt::ShortcutContext context,
                  std::function<void()> changed);
    MapNavigation(const MapNavigation&) = delete;
    MapNavigation& operator=(const MapNavigation&) = delete;

    const MapView& view() const { return m_view; }
    // A new size of the map in the widget: the view fills it, the zoom stays.
    void setArea(QRect area);
    void setView(double zoom, double originX, double originY);
    // How far out the view may zoom past the whole map (MapView::setReach).
    void setReach(double reach);
    void zoomBy(double factor, QPointF around);
    void zoomIn();
    void zoomOut();
    void fit();

    // The widget's events: each is true when it was taken for zooming or panning.
    bool press(Qt::MouseButtons held, QPointF at);
    bool move(QPointF at);
    bool release();
    bool wheel(QWheelEvent& event);
    bool key(const QKeyEvent& event, bool pressed);

  private:
    void change(const MapView& to);

    QWidget& m_on;
    MapView m_view;
    QRect m_area;
    std::function<void()> m_changed;
    bool m_spaceHeld = false;
    std::optional<QPointF> m_panFrom;
};

} // namespace brindle
