#pragma once

// Where the working view's parts go. A window that is not maximised keeps them at their
// design places (its growth and cap decide its size), the panel area cut at its edge when it
// is smaller. A maximised or full-screen window uses all of itself: the tree and the panel area
// side by side with a handle between them, the log under both; the panels keep their own layout at
// the area's top-left and scroll where the area is smaller than they are.

#include <QObject>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

class QScrollArea;
class QSettings;

namespace brindle {

struct WorkRects {
    QRect tree;
    QRect handle; // empty unless the window is filled
    QRect toolbar;
    QRect panels; // the scroll area the panels sit in
    QRect log;
};

namespace WorkPlaces {
inline constexpr int Margin = 8;
inline constexpr int DesignTreeWidth = 249;
inline constexpr int MinTreeWidth = 120;
inline constexpr int HandleWidth = 6;
inline constexpr int PanelWidth = 353;
inline constexpr int MinLogHeight = 81;
inline constexpr int MinPanelRoom = 120; // the panels' room in height before the log gives
} // namespace WorkPlaces

// `area`: the central widget's size; `filled`: maximised or full screen; `treeWidth`: the
// handle's place (only when filled); `panelHeight`: the tallest panel; `barExtent`: a scroll
// bar's width. Not filled, the log stays where it was put (`designLog`).
WorkRects LayOutWork(QSize area, bool filled, int treeWidth, int panelHeight, int barExtent,
                     const QRect& designLog);

// The room the panel area gives a panel of `height` in `room`: a panel only one row taller
// is not scrolled, since the panels and the log share a border row at the design size.
int PanelStageHeight(int height, int room);

// The handle between the tree and the panel area: dragged, it moves the tree's edge.
class SplitHandle : public QWidget {
    Q_OBJECT
  public:
    explicit SplitHandle(QWidget* parent);

  signals:
    void dragged(int dx);
    void released();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_from = 0;
    bool m_dragging = false;
};

class WorkLayout : public QObject {
    Q_OBJECT
  public:
    // The parts are children of `central`; the panels are added to the scroll area's stage.
    WorkLayout(QWidget& window, QWidget& central, QWidget& tree, QWidget& toolbar,
               QScrollArea& panels, const QRect& designLog, QSettings* settings);

    void addPanel(QWidget& panel);
    // The log, which may be made after the other parts.
    void setLog(QWidget& log);
    // The height of the tallest panel, for panels that are made only when first shown.
    void reservePanelHeight(int height) { m_reservedHeight = height; }
    // Where the log stands while the window is not filled.
    void setDesignLog(const QRect& rect);

    bool filled() const;
    int treeWidth() const { return m_treeWidth; }
    void setTreeWidth(int width);
    SplitHandle& handle() const { return *m_handle; }
    // While this says no (the window is still growing), the panel area is not cut at the
    // window's edge: the growth uncovers the parts as they stand.
    void setSettled(std::function<bool()> settled) { m_settled = std::move(settled); }
    void apply();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& m_window;
    QWidget& m_central;
    QWidget& m_tree;
    QWidget& m_toolbar;
    QScrollArea& m_panels;
    QWidget* m_log = nullptr;
    QSettings* m_settings;
    SplitHandle* m_handle;
    std::vector<QWidget*> m_panelList;
    QRect m_designLog;
    std::function<bool()> m_settled;
    int m_treeWidth = WorkPlaces::DesignTreeWidth;
    int m_reservedHeight = 0;
    bool m_applying = false;
    bool m_gone = false; // a part was deleted: the window is closing
};

} // namespace brindle
