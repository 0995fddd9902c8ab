/*
 * Arranges the main window's tree, split handle, tool bar, scrolling panels and log, at design
 * places in a normal window and across the whole area when it is maximised or full screen.
 * LayOutWork computes the rectangles from sizes alone; WorkLayout::apply gathers the sizes and
 * sets the geometries. Watched events and the setters lead to apply, and a flag stops the events
 * it causes itself from entering it again. Dragging the handle changes the tree width, which is
 * saved on release.
 */
#include "ui/app/worklayout.h"

#include "ui/widgets/twips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>

#include <algorithm>
#include <initializer_list>

namespace brindle {

namespace {
const char* const TreeWidthKey = "workView/treeWidth";
// The panels' top and the log's top at the design size.
const int PanelsTop = Px(720);
const int DesignLogTop = Px(7320);
} // namespace

WorkRects LayOutWork(QSize area, bool filled, int treeWidth, int panelHeight, int barExtent,
                     const QRect& designLog) {
    using namespace WorkPlaces;
    WorkRects r;
    // In this branch treeWidth and panelHeight play no part, and the handle's rectangle stays
    // empty.
    if (!filled) {
        r.tree = TwRect(120, 120, 3735, 7215);
        r.toolbar = TwRect(3840, 120, 5295, 615);
        // Room for a scroll bar right of the panels, where the window has nothing else. A
        // window narrowed or lowered below its working size ends the panel area at its edge,
        // so the panels scroll there rather than hiding their far parts; the tree and the log
        // keep their places and sizes, which start-up and the growth show as they are.
        QRect panels(r.toolbar.x(), PanelsTop, PanelWidth + barExtent, DesignLogTop - PanelsTop);
        // For a design width of 600, 500 pixels of room give 500, 700 give 600, and negative room
        // gives 0.
        panels.setWidth(std::clamp(area.width() - Margin - panels.x(), 0, panels.width()));
        panels.setHeight(std::clamp(area.height() - Margin - panels.y(), 0, panels.height()));
        r.panels = panels;
        r.log = designLog;
        return r;
    }
    const int w = area.width(), h = area.height();
    // Kept at MinTreeWidth or more because std::clamp needs an upper bound no lower than its lower
    // one, which a narrow window would otherwise break.
    const int widest =
        std::max(MinTreeWidth, w - 2 * Margin - HandleWidth - PanelWidth - barExtent);
    const int tree = std::clamp(treeWidth, MinTreeWidth, widest);
    const int panelLeft = Margin + tree + HandleWidth;
    // The log starts below the tallest panel, or higher if it would have less than MinLogHeight.
    // The outer max wins in a very low window: the panels keep MinPanelRoom and the log shrinks,
    // down to zero height.
    const int top = std::max(PanelsTop + MinPanelRoom,
                             std::min(PanelsTop + panelHeight, h - Margin - MinLogHeight));
    r.tree = QRect(Margin, Margin, tree, top - Margin);
    r.handle = QRect(Margin + tree, Margin, HandleWidth, top - Margin);
    r.toolbar = QRect(panelLeft, Margin, PanelWidth, TwRect(0, 0, 0, 615).height());
    r.panels = QRect(panelLeft, PanelsTop, std::max(0, w - Margin - panelLeft), top - PanelsTop);
    r.log = QRect(Margin, top, std::max(0, w - 2 * Margin), std::max(0, h - Margin - top));
    return r;
}

int PanelStageHeight(int height, int room) {
    // A panel one pixel too tall is cut to the room, so that pixel brings no scroll bar. With a
    // room of 440, a height of 441 gives 440, 442 stays 442 and 300 stays 300.
    return height > room + 1 ? height : std::min(height, room);
}

SplitHandle::SplitHandle(QWidget* parent) : QWidget(parent) {
    setObjectName("workSplitter");
    setCursor(Qt::SplitHCursor);
    setToolTip(tr("Drag to share the width between the tree and the panels"));
}

void SplitHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // Global coordinates, because the handle moves under the pointer while it is dragged and local
    // ones would shift with it.
    m_from = static_cast<int>(event->globalPosition().x());
}

void SplitHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    const int at = static_cast<int>(event->globalPosition().x());
    // Each signal carries the step since the last move, not the distance from the press: positions
    // 100, 104, 110 emit 4 and then 6.
    if (at != m_from)
        emit dragged(at - m_from);
    m_from = at;
}

void SplitHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    emit released();
}

void SplitHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A groove of three dots in the middle, in the desktop's own shades.
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Mid));
    const QPointF middle = QRectF(rect()).center();
    for (int i = -1; i <= 1; ++i)
        painter.drawEllipse(middle + QPointF(0, i * 6), 1.5, 1.5);
}

WorkLayout::WorkLayout(QWidget& window, QWidget& central, QWidget& tree, QWidget& toolbar,
                       QScrollArea& panels, const QRect& designLog, QSettings* settings)
    : QObject(&central), m_window(window), m_central(central), m_tree(tree), m_toolbar(toolbar),
      m_panels(panels), m_settings(settings), m_handle(new SplitHandle(&central)) {
    m_designLog = designLog;
    // A stored value that is not a number reads as 0, which LayOutWork raises to MinTreeWidth.
    if (m_settings)
        m_treeWidth = m_settings->value(TreeWidthKey, m_treeWidth).toInt();
    m_handle->hide();
    connect(m_handle, &SplitHandle::dragged, this, [this](int dx) {
        // From where the tree stands now: a width beyond the room was shown narrower.
        setTreeWidth(m_tree.width() + dx);
    });
    connect(m_handle, &SplitHandle::released, this, [this] {
        if (m_settings)
            m_settings->setValue(TreeWidthKey, m_treeWidth);
    });
    // The window is watched for its state, the central widget for its size, and the tree so that
    // the handle hides and shows with it.
    m_window.installEventFilter(this);
    m_central.installEventFilter(this);
    m_tree.installEventFilter(this);
    // The window's children go one by one when it closes: from the first, nothing is laid out.
    for (QObject* part : std::initializer_list<QObject*>{&tree, &toolbar, &panels})
        connect(part, &QObject::destroyed, this, [this] { m_gone = true; });
}

void WorkLayout::setLog(QWidget& log) {
    m_log = &log;
    connect(&log, &QObject::destroyed, this, [this] { m_gone = true; });
    apply();
}

void WorkLayout::addPanel(QWidget& panel) {
    // Does not lay out by itself; the panel's next show, hide or resize does, through the filter.
    m_panelList.push_back(&panel);
    panel.installEventFilter(this);
    connect(&panel, &QObject::destroyed, this, [this] { m_gone = true; });
}

void WorkLayout::setDesignLog(const QRect& rect) {
    m_designLog = rect;
    apply();
}

bool WorkLayout::filled() const {
    return (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

void WorkLayout::setTreeWidth(int width) {
    // Has no upper limit here. LayOutWork narrows the width to the room at each layout, so a wide
    // choice returns when the window has space for it again.
    m_treeWidth = std::max(WorkPlaces::MinTreeWidth, width);
    apply();
}

void WorkLayout::apply() {
    // Setting geometries below sends resize events to watched widgets, whose filter calls apply
    // again; without the flag it would recurse.
    if (m_applying || m_gone)
        return;
    m_applying = true;
    // Hidden panels count towards the tallest, so the log's top stays put when another panel is
    // shown. The stage's size below comes from the panels not hidden.
    int tallest = m_reservedHeight;
    QSize shown;
    for (const QWidget* panel : m_panelList) {
        tallest = std::max(tallest, panel->height());
        if (!panel->isHidden())
            shown = shown.expandedTo(panel->size());
    }
    const int bar = m_panels.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_panels);
    // While the window is still growing to its working size, a huge room keeps LayOutWork from
    // cutting the panel area to the passing size. With no m_settled callback the window counts as
    // settled.
    const bool growing = !filled() && m_settled && !m_settled();
    const QSize room = growing ? QSize(1 << 20, 1 << 20) : m_central.size();
    const WorkRects r = LayOutWork(room, filled(), m_treeWidth, tallest, bar, m_designLog);
    m_tree.setGeometry(r.tree);
    m_toolbar.setGeometry(r.toolbar);
    m_panels.setGeometry(r.panels);
    if (m_log)
        m_log->setGeometry(r.log);
    m_handle->setGeometry(r.handle);
    m_handle->setVisible(filled() && !m_tree.isHidden());
    if (QWidget* stage = m_panels.widget())
        stage->resize(shown.width(), PanelStageHeight(shown.height(), r.panels.height()));
    m_applying = false;
}

bool WorkLayout::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowStateChange:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The window's own resize, show and hide are passed over, as the central widget reports
        // its own; from the window itself a state change is what matters.
        if (watched != &m_window || event->type() == QEvent::WindowStateChange)
            apply();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brindle
