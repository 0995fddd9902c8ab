/*
 * Shows the world map with a file's world bounds and its spawn and vehicle markers, and lets the
 * user change both by mouse, keys or typed numbers. Mouse events are offered to the navigation
 * first, then to a marker drag, and last to the bounds editor, whose state showState copies into
 * the controls and the outline. Edits go to the document, and its observer brings changes back;
 * during a drag m_editing keeps the window from answering its own writes. Controls are built on
 * first need, so m_built guards code that may run earlier. The background picture and the marker
 * list are caches, dropped when they go stale.
 */
#include "ui/map/mapwindow.h"

#include "core/edit/serverdocument.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"
#include "core/text/textutil.h"
#include "core/world/maptransform.h"
#include "ui/map/mapart.h"
#include "ui/tree/imagelist.h"
#include "ui/widgets/qtext.h"
#include "ui/widgets/uncut.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace brindle {

namespace {

QFont Arial(double points, bool bold = false) {
    QFont font("Arial");
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect rect, const char* name,
                  const char* style) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setStyleSheet(style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents); // the map below takes the clicks
    return label;
}

// The window at its design size: the map 560 square, the boundary row under it.
constexpr int DesignHeight = 673;
// With the 560 pixel map this leaves 673 - 560 = 113 pixels for the row, a height it keeps however
// tall the window gets.
constexpr int BoundaryRow = DesignHeight - MapRegion::LargePicture;
// The least map a smaller screen may leave: the row's controls keep their width.
constexpr int LeastMapHeight = 200;
// The strip over the map's foot that the coordinates and the buttons take: pointers stop above.
constexpr int MapFoot = 34;
// The property in which a direct child keeps its design geometry. placeControls starts from it and
// not from the current place, so that repeated resizes do not add up.
const char* const DesignPlace = "designPlace";

// One step for every drag of a marker, apart from the boxes' typing steps.
constexpr int MarkerDragMergeId = MergeIdOf(MergeId::MarkerDrag);

// A menu of switches: a switch toggled by mouse, Space or Enter leaves the menu open, so
// several are set in one go.
class StayOpenMenu : public QMenu {
  public:
    using QMenu::QMenu;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (toggleActive())
            return;
        QMenu::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
             event->key() == Qt::Key_Enter) &&
            toggleActive())
            return;
        QMenu::keyPressEvent(event);
    }

  private:
    // Triggers the highlighted entry and reports it as handled, so the caller skips QMenu's own
    // handling, which would close the menu. Separators, disabled entries and plain actions give
    // false and take the usual way.
    bool toggleActive() {
        QAction* action = activeAction();
        if (!action || !action->isCheckable() || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
};

QToolButton* MapButton(QWidget* parent, const QString& text, const QString& tip, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    // Without focus of its own, a clicked button leaves the keyboard with the window, where Space
    // and the arrows work on the map.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet("QToolButton { color: black; background: rgba(255, 255, 255, 210); "
                          "border: 1px solid #606060; padding: 0 3px; font-weight: bold; }"
                          "QToolButton::menu-indicator { image: none; }");
    return button;
}

// A vehicle: a small car seen from above, nose towards its facing.
QPolygonF VehicleShape() {
    // The points lie around 0, 0, the centre the car is turned about. The nose is at -7 because y
    // grows downwards, so an unturned car faces north.
    return QPolygonF({{0, -7}, {4, -3}, {4, 6}, {-4, 6}, {-4, -3}});
}

} // namespace

// The map itself: below the window's labels and buttons, which lie over its foot; the mouse
// goes through it to the window, where presses, drags and the wheel are handled.
class MapCanvas : public QWidget {
  public:
    explicit MapCanvas(MapWindow& window) : QWidget(&window), m_window(window) {
        setObjectName("mapCanvas");
        // Qt clears nothing before an opaque widget paints, so paintMap has to cover the whole
        // area, which it does with the background picture.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        m_window.paintMap(painter, event->region());
    }

  private:
    MapWindow& m_window;
};

MapWindow::MapWindow(QWidget* parent, bool controlsNow)
    : QWidget(parent, Qt::Window), m_editor(m_noGame) {
    setObjectName("Map");
    setWindowTitle("World Boundaries");
    setWindowIcon(QIcon(ImageListPicture(Picture::Globe)));
    setMinimumSize(MapRegion::LargePicture, LeastMapHeight + BoundaryRow);
    // The window is still hidden, so Qt holds the resize event back until it is shown. By then
    // m_canvas, which resizeEvent uses, has been made below.
    resize(MapRegion::LargePicture, DesignHeight);
    setFont(Arial(6.75));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // the world position under the mouse follows it

    m_keyTimer.setInterval(100);
    connect(&m_keyTimer, &QTimer::timeout, this, &MapWindow::KeyTimerTick);

    setFocusPolicy(Qt::StrongFocus); // Space held over the map pans, arrows move it
    m_canvas = new MapCanvas(*this);
    m_canvas->setGeometry(m_mapArea);
    // A file's box may be far larger than the map: zooming out shows its edges.
    m_nav.setReach(MapView::OuterReach);
    if (controlsNow)
        buildControls();
}

// Builds the controls for the first caller who needs them, hence the const_cast. Even a plain read
// such as statusText() may therefore create widgets; code that must not do so asks m_built first,
// as DEBG does.
const MapWindow::Controls& MapWindow::c() const {
    if (!m_built)
        const_cast<MapWindow*>(this)->buildControls();
    return m_c;
}

void MapWindow::buildControls() {
    if (m_built)
        return;
    // Set before the work starts: showState and showValueBoxes, called further down, reach the
    // controls through c(), which must find them marked as built rather than begin again.
    m_built = true;
    m_c.coordinatesText = MakeLabel(this, Q(m_editor.coordinatesText), QRect(8, 528, 329, 17),
                                    "lblCoordinates", "color: #ff0000; background: transparent;");
    m_c.statusText = MakeLabel(this, Q(m_editor.statusText), QRect(0, 544, 561, 25), "lblStatus",
                               "color: white; background: rgba(0, 0, 0, 150);");
    m_c.statusText->setFont(Arial(9.75, true)); // on a dark band: it crosses the map's edge
    m_c.statusText->setAlignment(Qt::AlignCenter);

    const char* heads[] = {"#upper_x:", "#lower_x:", "#upper_y:", "#lower_y:"};
    const char* names[] = {"txtUpperX", "txtLowerX", "txtUpperY", "txtLowerY"};
    // Index 0 to 3 stands for upper x, lower x, upper y and lower y, the same order as in
    // shownSides and for the side passed to typeSide. The rows are 16 pixels apart but 19 high, so
    // neighbours overlap by 3.
    for (int i = 0; i < 4; ++i) {
        MakeLabel(this, heads[i], QRect(24, 568 + 16 * i, 57, 19), "Label1",
                  "color: white; border: 1px solid #808080; background: black;");
        auto* box = new QLineEdit("0.0", this);
        box->setObjectName(names[i]);
        Uncut(box);
        box->setGeometry(80, 568 + 16 * i, 113, 19);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(Arial(8.25, true));
        m_c.values[static_cast<std::size_t>(i)] = box;
    }
    buildValueBoxes();

    // Multi-line, so the whole composed line shows in the narrow box.
    m_c.worldBounds = new QPlainTextEdit(Q(m_editor.WorldBounds), this);
    m_c.worldBounds->setObjectName("WorldBounds");
    m_c.worldBounds->setGeometry(8, 638, 185, 35);
    m_c.worldBounds->setReadOnly(true);
    m_c.worldBounds->setFrameShape(QFrame::NoFrame);
    m_c.worldBounds->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_c.worldBounds->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_c.worldBounds->document()->setDocumentMargin(1);
    m_c.worldBounds->setStyleSheet("background: black; color: #ff9933;");
    m_c.copy = new QPushButton("Copy", this);
    m_c.copy->setObjectName("copyWorldBounds");
    m_c.copy->setToolTip("Put the WorldBounds line on the clipboard");
    m_c.copy->setGeometry(195, 645, 34, 22);
    connect(m_c.copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_c.worldBounds->toPlainText()); });

    auto* picture = new QLabel(this);
    picture->setObjectName("Picture1");
    picture->setPixmap(ImageListPicture(Picture::Globe));
    picture->setGeometry(248, 568, 32, 32);
    MakeLabel(this, "show ingame", QRect(284, 576, 72, 17), "Picture1Label", "color: white;");
    m_c.mouseWorld = MakeLabel(this, "", QRect(248, 620, 110, 17), "mouseWorld",
                               "color: #a0a0a0; background: transparent;");
    m_c.renderIngame = new QCheckBox("ShowMe Ingame", this);
    m_c.renderIngame->setObjectName("renderIngame");
    m_c.renderIngame->setGeometry(248, 648, 109, 17);
    QPalette checkPalette = m_c.renderIngame->palette();
    checkPalette.setColor(QPalette::WindowText, Qt::white);
    m_c.renderIngame->setPalette(checkPalette);
    // A click is the user's and asks the game; toggled also comes from setChecked, so
    // m_editor.renderIngame follows a change made by code too.
    connect(m_c.renderIngame, &QCheckBox::clicked, this, &MapWindow::showMeIngameClicked);
    showGameAvailability();
    connect(m_c.renderIngame, &QCheckBox::toggled, this,
            [this](bool on) { m_editor.renderIngame = on; });

    auto* frame = new QGroupBox("showme debug", this);
    frame->setObjectName("Frame1");
    frame->setGeometry(360, 568, 185, 97);
    frame->setStyleSheet("QGroupBox { color: #ff9933; background: black; border: 1px solid "
                         "#606060; margin-top: 6px; } QGroupBox::title { subcontrol-origin: "
                         "margin; left: 6px; padding: 0 2px; }");
    m_c.debug = new QPlainTextEdit(frame);
    m_c.debug->setObjectName("Text1");
    m_c.debug->setReadOnly(true);
    m_c.debug->setGeometry(4, 12, 177, 81);
    m_c.debug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_c.debug->setStyleSheet("background: black; color: white; border: none;");
    // Takes over the messages DEBG gathered before this box existed, then empties their buffer.
    m_c.debug->setPlainText("Idle\n" + m_earlyDebug);
    m_earlyDebug.clear();

    // Over the map's lower right corner, beside the coordinates.
    const struct {
        const char* text;
        const char* tip;
        const char* name;
        void (MapNavigation::*slot)();
    } buttons[] = {
        {"\u2212", "Zoom out (Ctrl+minus)", "zoomOut", &MapNavigation::zoomOut},
        {"+", "Zoom in (Ctrl+plus; or the mouse wheel)", "zoomIn", &MapNavigation::zoomIn},
        {"Fit", "The whole map (Ctrl+0)", "fitMap", &MapNavigation::fit},
    };
    // Widths of 20, 20 and 30, each with a gap of 2, bring left from 392 to 468, so the Layers
    // button gets 556 - 468 = 88 pixels.
    int left = 392;
    for (const auto& b : buttons) {
        QToolButton* button = MapButton(this, QString::fromUtf8(b.text), b.tip, b.name);
        const int width = b.slot == &MapNavigation::fit ? 30 : 20;
        button->setGeometry(left, 528, width, 16);
        left += width + 2;
        connect(button, &QToolButton::clicked, this, [this, slot = b.slot] { (m_nav.*slot)(); });
    }
    m_c.layersButton =
        MapButton(this, "Layers", "Show or hide spawn points, vehicles and teams", "mapLayers");
    m_c.layersButton->setGeometry(left, 528, 556 - left, 16);
    m_c.layersButton->setPopupMode(QToolButton::InstantPopup);
    m_c.layersMenu = new StayOpenMenu(m_c.layersButton);
    // The teams listed are the file's own, as they are when the menu opens.
    connect(m_c.layersMenu, &QMenu::aboutToShow, this, &MapWindow::buildLayersMenu);
    m_c.layersMenu->setObjectName("mapLayersMenu");
    m_c.layersButton->setMenu(m_c.layersMenu);
    buildLayersMenu();
    // Records the design place of the direct children, apart from the canvas, which resizeEvent
    // sizes itself. This has to follow the making of the last control and precede placeControls: a
    // control without the property is skipped there and would stay put while the window grows.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != m_canvas)
            child->setProperty(DesignPlace, child->geometry());
    placeControls();
    showState();
    // Made after the window was shown: children show only when told to.
    if (isVisible())
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
}

// Fills the menu from m_layers and from the teams that own a spawn point in the file. Vehicles do
// not bring a team in, and a team number outside 0 to MarkerTeams - 1 gets no entry. It runs again
// at each opening and after setLayers, so earlier entries are cleared first.
void MapWindow::buildLayersMenu() {
    if (!m_built)
        return; // built with the controls
    m_c.layersMenu->clear();
    const auto add = [this](const QString& text, bool on, const QColor& colour,
                            std::function<void(bool)> set) {
        QAction* action = m_c.layersMenu->addAction(text);
        action->setCheckable(true);
        // Ticked before toggled is connected below, so filling the menu calls no setter and
        // repaints nothing.
        action->setChecked(on);
        if (colour.isValid()) {
            // At the screen's density, so the legend stays sharp at any scale.
            const double ratio = devicePixelRatioF();
            // At a density of 1.5 the pixmap is 18 by 18 device pixels, while the painter goes on
            // working in 12 by 12 units once the ratio is set.
            QPixmap swatch(QSize(12, 12) * ratio);
            swatch.setDevicePixelRatio(ratio);
            swatch.fill(Qt::transparent);
            QPainter p(&swatch);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::black);
            p.setBrush(colour);
            p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
            action->setIcon(QIcon(swatch));
        }
        connect(action, &QAction::toggled, this, [this, set = std::move(set)](bool checked) {
            set(checked);
            m_canvas->update();
        });
    };
    add("Spawn points", m_layers.spawns, {}, [this](bool on) { m_layers.spawns = on; });
    add("Vehicles", m_layers.vehicles, {}, [this](bool on) { m_layers.vehicles = on; });
    m_c.layersMenu->addSeparator();
    std::array<bool, MarkerTeams> inFile{};
    for (const MapMarker& marker : markers())
        if (marker.kind == MapMarker::Kind::Spawn && marker.team >= 0 && marker.team < MarkerTeams)
            inFile[static_cast<std::size_t>(marker.team)] = true;
    // Going through the flags rather than the markers lists each team once and in number order,
    // however many spawn points it has.
    for (int team = 0; team < MarkerTeams; ++team)
        if (inFile[static_cast<std::size_t>(team)])
            add(QString("Team %1").arg(Q(FormatZeroHash(team))),
                m_layers.teams[static_cast<std::size_t>(team)], markerColour(team),
                [this, team](bool on) { m_layers.teams[static_cast<std::size_t>(team)] = on; });
}

void MapWindow::setLayers(const MarkerLayers& layers) {
    m_layers = layers;
    buildLayersMenu();
    m_canvas->update();
}

// As the team's figures in the tree, so the markers and the Layers menu match them.
QColor MapWindow::markerColour(int team) const {
    return TeamColour(team);
}

// Keeps a pointer, so the model has to live as long as the window uses it. Nothing is read from it
// here; the markers are collected at their next use.
void MapWindow::setModel(const ServerModel& model) {
    m_model = &model;
    refreshMarkers();
}

// Marks the list as stale and leaves the collecting to the next markers() call, so several changes
// in a row cost one collection. A drag in progress ends, because its index belongs to the old
// list; the selected marker is held by key and survives.
void MapWindow::refreshMarkers() {
    m_markersStale = true;
    m_dragMarker.reset();
    m_canvas->update();
}

// Collects the markers again when they are stale and otherwise returns the cached list. A later
// call may refill the same vector, so no reference, iterator or index from it should be kept
// across a change of the document. Without a model the list is empty; without an open document the
// collector gets a null pointer in place of the file.
const std::vector<MapMarker>& MapWindow::markers() const {
    if (m_markersStale) {
        m_markers.clear();
        if (m_model)
            m_markers = CollectMarkers(
                *m_model, m_document && m_document->isOpen() ? &m_document->ini() : nullptr);
        m_markersStale = false;
    }
    return m_markers;
}

std::optional<std::size_t> MapWindow::markerUnder(QPointF at) const {
    if (!m_mapArea.contains(at.toPoint()))
        return std::nullopt;
    // Window and canvas pixels are the same here, since the map area starts at 0, 0 of the window;
    // the position needs no conversion.
    return MarkerAt(markers(), view(), m_layers, at.x(), at.y());
}

QString MapWindow::markerTip(std::size_t index) const {
    const std::vector<MapMarker>& all = markers();
    if (index >= all.size())
        return {};
    return Q(MarkerName(all[index])) + QString(" \u2014 ") + Q(MarkerDetail(all[index]));
}

// The square around a marker from which repaints are worked out, so it must enclose all that
// paintMarkers draws, at any angle. A spawn point is a circle of radius 4 in a half-width of 6;
// the car's farthest corner, 4 across and 6 down, is about 7.2 from the centre and fits within 9.
QRectF MapWindow::markerRect(const MapMarker& marker) const {
    const QPointF at(view().columnAt(marker.x), view().rowAt(marker.y));
    const double r = marker.kind == MapMarker::Kind::Spawn ? 6 : 9;
    return QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r);
}

void MapWindow::paintMarkers(QPainter& painter, const QRegion& dirty) const {
    const std::vector<MapMarker>& all = markers();
    if (all.empty())
        return;
    painter.save();
    painter.setClipRect(m_mapArea);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF seen = QRectF(dirty.boundingRect()).intersected(QRectF(m_mapArea));
    // A box's outline repaints four thin strips: only the markers on them.
    const bool strips = dirty.rectCount() > 1;
    const QPolygonF car = VehicleShape();
    const QPen spawnPen(QColor(0, 0, 0), 1);
    const QPen carPen(QColor(20, 20, 20), 1);
    const QBrush carBrush(QColor(255, 255, 255));
    std::array<QBrush, MarkerTeams> teamBrushes;
    for (int team = 0; team < MarkerTeams; ++team)
        teamBrushes[static_cast<std::size_t>(team)] = QBrush(markerColour(team));
    for (const MapMarker& m : all) {
        if (!m_layers.shows(m))
            continue;
        const QRectF box = markerRect(m);
        // The bounding box of four strips contains the whole inside of the outline, so it alone
        // would let through markers that need no repaint. The second test asks the region itself.
        if (!box.intersects(seen) || (strips && !dirty.intersects(box.toAlignedRect())))
            continue;
        const double x = box.center().x(), y = box.center().y();
        if (m.kind == MapMarker::Kind::Spawn) {
            painter.setPen(spawnPen);
            // A team number outside the array takes the nearest brush: -1 would get brush 0
            // instead of reading past the array.
            const auto team = static_cast<std::size_t>(std::clamp(m.team, 0, MarkerTeams - 1));
            painter.setBrush(teamBrushes[team]);
            painter.drawEllipse(QPointF(x, y), 4, 4);
        } else {
            painter.setPen(carPen);
            painter.setBrush(carBrush);
            QTransform turn;
            // The call made last acts on the points first: the car is turned about its own centre
            // and then moved to its place. An angle of 90 thus points the nose left, to the west.
            turn.translate(x, y);
            // The file's angle turns counter-clockwise from north; the screen's y points down.
            turn.rotate(-m.angle);
            painter.drawPolygon(turn.map(car));
        }
    }
    painter.restore();
}

// Gives a pointer only for a shown box that lies wholly off the view; a box with any part on the
// map has its outline instead. The + 1 makes the box cover its end pixel: from StartX 10 to EndX
// 10 it is one pixel wide, not empty. The direction is taken to the box's centre.
std::optional<EdgePointer> MapWindow::boxPointer() const {
    if (!m_editor.rectangleShown)
        return std::nullopt;
    const QRectF box(viewOf(m_editor.StartX, m_editor.StartY),
                     viewOf(m_editor.EndX + 1, m_editor.EndY + 1));
    if (box.intersects(QRectF(m_mapArea)))
        return std::nullopt;
    return PointerToward(box.center().x(), box.center().y(), openMap().width(), openMap().height());
}

void MapWindow::paintBoxPointer(QPainter& painter) const {
    const std::optional<EdgePointer> pointer = boxPointer();
    if (!pointer)
        return;
    const QPolygonF shape =
        EdgePointerShape(*pointer, QRectF(openMap()).adjusted(1, 1, -1, -1), 16, 8);
    DrawEdgePointer(painter, shape, QColor(255, 153, 51), 220);
}

// From picture pixels to view pixels. With the view's origin at 100 and a magnification of 2,
// picture x 130 lands at (130 - 100) * 2 = 60. Unzoomed, both are taken as the same.
QPointF MapWindow::viewOf(double pictureX, double pictureY) const {
    if (!view().zoomed())
        return {pictureX, pictureY};
    const PointF origin = view().origin();
    const double k = view().magnification();
    return {(pictureX - origin.x) * k, (pictureY - origin.y) * k};
}

void MapWindow::viewChanged() {
    m_background = QPixmap(); // drawn at the next paint: moves between two paints draw it once
    // The whole canvas is repainted anyway, so the outline's new place counts as drawn. Otherwise
    // the next showState would compare with a rectangle of the old view and repaint for nothing.
    m_drawnOutline = m_editor.rectangleShown ? outlineRect() : QRect();
    m_canvas->update();
}

QRect MapWindow::outlineRect() const {
    const BoundsEditor& e = m_editor;
    // The outline covers both corner pixels, like a box drawn from start to end.
    if (!view().zoomed())
        return QRect(QPoint(e.StartX, e.StartY), QPoint(e.EndX, e.EndY));
    // Zoomed, a pixel of the picture is many: the outline runs along the box's outer edges.
    const auto whole = [](double v) {
        // Zoomed in, a far corner could exceed what an int holds, and converting such a double is
        // undefined. A million pixels is still far off the view and leaves room for the arithmetic
        // after it.
        return static_cast<int>(std::clamp(std::floor(v), -1e6, 1e6));
    };
    const QPointF from = viewOf(e.StartX, e.StartY), to = viewOf(e.EndX + 1, e.EndY + 1);
    // A QRect made from two points includes both, hence the - 1: at magnification 4 a box one
    // pixel wide that starts at view column 40 ends before 44 and covers 40 to 43.
    return QRect(QPoint(whole(from.x()), whole(from.y())),
                 QPoint(whole(to.x()) - 1, whole(to.y()) - 1));
}

void MapWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The window is opaque to Qt as well, so the ground of the row must be filled here. The white
    // line then parts the value boxes from the controls to their right.
    painter.fillRect(event->rect(), Qt::black);
    painter.setPen(Qt::white);
    painter.drawLine(232, m_mapArea.bottom() + 1, 232, height() - 1);
}

QWidget& MapWindow::canvas() const {
    return *m_canvas;
}

// Draws from bottom to top: picture, markers, outline, pointer. A null m_background means that
// view, size or density changed since the last paint; other repaints, such as those of a marker
// drag, reuse the picture.
void MapWindow::paintMap(QPainter& painter, const QRegion& dirty) {
    if (m_background.isNull())
        m_background = WorldMapView(view(), m_mapArea.size(), m_canvas->devicePixelRatioF());
    painter.drawPixmap(0, 0, m_background);
    paintMarkers(painter, dirty);
    if (m_editor.rectangleShown) {
        // One-pixel lines through both corner pixels, also for a box one pixel wide.
        const QRect r = outlineRect();
        for (const QRect& edge :
             {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
              QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())})
            painter.fillRect(edge, Qt::black);
    }
    paintBoxPointer(painter);
}

QRect MapWindow::openMap() const {
    return m_mapArea.adjusted(0, 0, 0, -MapFoot);
}

void MapWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The area comes first, since the outline and placeControls are worked out from it; it is kept
    // at least one pixel high. The background is dropped here as well and not left to setArea,
    // which reports back only if the view itself differs.
    m_mapArea = QRect(0, 0, width(), std::max(1, height() - BoundaryRow));
    m_canvas->setGeometry(m_mapArea);
    m_nav.setArea(m_mapArea);
    m_background = QPixmap();
    m_drawnOutline = m_editor.rectangleShown ? outlineRect() : QRect();
    placeControls();
}

void MapWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Another screen's density: the picture is drawn anew for it.
    if (event->type() == QEvent::ScreenChangeInternal)
        viewChanged();
}

void MapWindow::placeControls() {
    if (!m_built)
        return;
    // Under the map the row keeps its design places, lower by what the map grew; over the
    // map's foot the buttons keep to its right corner and the status band spans it.
    const int down = m_mapArea.height() - MapRegion::LargePicture;
    // In a window of 700 by 800 the map is 800 - 113 = 687 high, so down is 127 and right is 140.
    // In a window lower than the design, down is negative and moves the row up.
    const int right = width() - MapRegion::LargePicture;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant place = child->property(DesignPlace);
        if (!place.isValid())
            continue;
        QRect r = place.toRect();
        r.translate(0, down);
        if (child == m_c.statusText)
            r.setWidth(r.width() + right);
        else if (qobject_cast<QToolButton*>(child))
            r.translate(right, 0);
        child->setGeometry(r);
    }
    fitStatus();
}

void MapWindow::fitStatus() {
    // A long status keeps its design face where it fits, else a smaller one, whole on the band.
    QLabel* status = m_c.statusText;
    if (!status)
        return;
    QFont font = Arial(9.75, true);
    // Tries 9.75, 9, 8.25, 7.5 and 6.75 points in turn, leaving 8 pixels free on the band. If none
    // fits, the text stays at 6.75.
    for (double points = 9.75; points > 6.5; points -= 0.75) {
        font.setPointSizeF(points);
        if (QFontMetrics(font).horizontalAdvance(status->text()) <= status->width() - 8)
            break;
    }
    if (font != status->font())
        status->setFont(font);
}

// Brings the controls and the outline into line with m_editor, and has to be called after whatever
// changes it. Status, bounds line, value boxes and outline are compared with what is shown first,
// so it can run at each mouse move. Until the controls exist it does nothing, and boundsShown is
// not sent either; buildControls makes up for that at its end.
void MapWindow::showState() {
    if (!m_built)
        return; // the controls show the editor's state when they are made
    const BoundsEditor& e = m_editor;
    if (c().statusText->text() != Q(e.statusText)) {
        c().statusText->setText(Q(e.statusText));
        fitStatus();
    }
    c().coordinatesText->setText(Q(e.coordinatesText));
    if (c().worldBounds->toPlainText() != Q(e.WorldBounds))
        c().worldBounds->setPlainText(Q(e.WorldBounds));
    showValueBoxes();
    // Repaint only where the outline was and is: the map itself comes from a cached picture.
    QRect now = e.rectangleShown ? outlineRect() : QRect();
    if (now != m_drawnOutline) {
        // Both old and new outline are marked, since the old lines must be painted over. A box of
        // 300 by 200 costs four thin strips instead of the 60000 pixels it encloses.
        QRegion dirty;
        for (const QRect& r : {m_drawnOutline, now})
            if (!r.isNull()) {
                dirty += QRect(r.left(), r.top(), r.width(), 1);
                dirty += QRect(r.left(), r.bottom(), r.width(), 1);
                dirty += QRect(r.left(), r.top(), 1, r.height());
                dirty += QRect(r.right(), r.top(), 1, r.height());
            }
        // Off the view the outline is a pointer at the map's edge.
        if (boxPointer() || !QRect(now).intersects(m_mapArea) ||
            !QRect(m_drawnOutline).intersects(m_mapArea))
            dirty += m_mapArea;
        m_canvas->update(dirty);
        m_drawnOutline = now;
    }
    // Told when what the World Boundaries panel shows changed, not at every mouse move.
    std::array<std::string, 6> shown = {e.statusText, e.WorldBounds, e.upperXText,
                                        e.lowerXText, e.upperYText,  e.lowerYText};
    // The new texts are stored before the signal goes out, so a receiver that leads back here
    // finds nothing changed and no second signal follows.
    if (shown != m_boundsTold) {
        m_boundsTold = std::move(shown);
        emit boundsShown();
    }
}

// Hands a bounds value to the editor and shows the result. A value the editor refuses leaves its
// reason in the debug box, and the state is shown in either case.
void MapWindow::ArrangeTests(const std::string& worldBounds) {
    std::string why;
    if (!m_editor.ArrangeTests(worldBounds, why))
        DEBG(why);
    showState();
}

void MapWindow::DEBG(const std::string& what) {
    if (!m_built) {
        // A read before the controls exist (a file from the command line) makes none.
        m_earlyDebug += Q(what) + "\n";
        return;
    }
    // Text is inserted at the cursor, which a click in the box may have moved, so it goes to the
    // end first. The scroll bar then follows to the newest line.
    c().debug->moveCursor(QTextCursor::End);
    c().debug->insertPlainText(Q(what) + "\n");
    c().debug->verticalScrollBar()->setValue(c().debug->verticalScrollBar()->maximum());
}

QString MapWindow::debugText() const {
    return c().debug->toPlainText();
}
QString MapWindow::worldBoundsText() const {
    return c().worldBounds->toPlainText();
}
QString MapWindow::statusText() const {
    return c().statusText->text();
}
QString MapWindow::coordinatesText() const {
    return c().coordinatesText->text();
}
QString MapWindow::mouseWorldText() const {
    return c().mouseWorld->text();
}

// The press is claimed by the navigation, by a marker under the mouse, or by the bounds editor, in
// that order. What counts is the full set of held buttons: left and right together match neither
// case and reach the editor as Other.
void MapWindow::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButtons held = event->buttons();
    const QPointF p = event->position();
    const bool onMap = m_mapArea.contains(p.toPoint());
    if (m_nav.press(held, p))
        return;
    m_dragMarker.reset();
    // Shift+drag draws a new box wherever it starts, also over a marker.
    const bool newBox = event->modifiers().testFlag(Qt::ShiftModifier);
    if (held == Qt::LeftButton && onMap && !newBox) {
        if (const std::optional<std::size_t> hit = markerUnder(p)) {
            m_dragMarker = hit;
            m_selectedMarkerKey = markers()[*hit].key; // the one Shift+arrows move
            m_dragFrom = p;
            // Stays false until moveMarker has written a first move; the release asks it whether
            // there is a step to close.
            m_markerMoved = false;
            emit markerChosen(Q(markers()[*hit].key));
            return;
        }
    }
    MouseButton button = MouseButton::Other;
    if (held == Qt::LeftButton)
        button = MouseButton::Left;
    else if (held == Qt::RightButton)
        button = MouseButton::Right;
    // A left press begins a new gesture. mouseReleaseEvent writes bounds to the file only if a
    // move after this point drew or adjusted the box.
    if (button == MouseButton::Left)
        m_dragDrawn = false;
    const PointF at = view().pictureAt(p.x(), p.y());
    // Four view pixels expressed in picture pixels, so the distance looks the same at any zoom: 4
    // at magnification 1, half a pixel at 8.
    m_editor.mousePress(button, at.x, at.y, 4 / view().magnification(), newBox);
    showState();
}

void MapWindow::showMouseWorld(QPointF at) {
    if (at.y() >= m_mapArea.height())
        return;
    // Rounded to a whole view pixel as in moveMarker, so within the map the numbers shown are
    // those a marker dropped here would get.
    const double column = RoundToInt32Or0(at.x()), row = RoundToInt32Or0(at.y());
    c().mouseWorld->setText(
        QString("x %1  y %2")
            .arg(Q(FormatFloat(view().worldX(column))), Q(FormatFloat(view().worldY(row)))));
}

void MapWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    if (m_nav.move(p)) {
        showMouseWorld(p);
        return;
    }
    // While a marker is held the editor sees no moves, even if another button joins in; the marker
    // then just waits.
    if (m_dragMarker) {
        if (event->buttons() == Qt::LeftButton)
            moveMarker(p);
        showMouseWorld(p);
        return;
    }
    const PointF at = view().pictureAt(p.x(), p.y());
    // Mouse tracking is on, so moves arrive without a button too; the flag tells the editor
    // whether the left button, and no other, is down.
    m_editor.mouseMove(event->buttons() == Qt::LeftButton, at.x, at.y);
    m_dragDrawn = m_dragDrawn || m_editor.Rectangle_Enabled || m_editor.adjusted();
    if (p.y() < m_mapArea.height())
        showMouseWorld(p);
    showState();
}

// Writes the marker's new place to the document and then patches the cached list, in place of
// collecting it again at each mouse move. It uses m_markers directly, since m_dragMarker is an
// index into that very list.
void MapWindow::moveMarker(QPointF to) {
    std::vector<MapMarker>& all = m_markers;
    if (!m_dragMarker || *m_dragMarker >= all.size() || !m_model)
        return;
    // A press that barely moves is a click: it selects and changes nothing.
    if (!m_markerMoved && std::hypot(to.x() - m_dragFrom.x(), to.y() - m_dragFrom.y()) < 2)
        return;
    MapMarker& marker = all[*m_dragMarker];
    // A drag past the edge leaves the marker on the last pixel: on a map 560 wide, x stays within
    // 0 to 559.
    const QPointF inside(std::clamp(to.x(), 0.0, m_mapArea.width() - 1.0),
                         std::clamp(to.y(), 0.0, m_mapArea.height() - 1.0));
    const float x = view().worldX(RoundToInt32Or0(inside.x()));
    const float y = view().worldY(RoundToInt32Or0(inside.y()));
    // Several mouse positions can round to the same pixel; once the drag has begun, those that
    // change nothing are not written again.
    if (m_markerMoved && x == marker.x && y == marker.y)
        return;
    if (!m_document || !m_document->isOpen())
        return;
    std::string error;
    bool done = false;
    // Without this flag the document's notice would reach refreshMarkers, which drops m_dragMarker
    // and would end the drag at its first step.
    m_editing = true;
    if (marker.kind == MapMarker::Kind::Spawn) {
        const std::string name = "Spawn position of " + MarkerName(marker);
        const ClassFieldPositions& f = ClassField;
        // Both fields carry the same merge id and the same name, as do the later moves of this
        // drag, until endTyping closes the step. A refused x leaves y unwritten and its error in
        // place for the message.
        done = m_document->setClassField(marker.line, f.PosX, FormatFloat(x), name,
                                         MarkerDragMergeId, &error) &&
               m_document->setClassField(marker.line, f.PosY, FormatFloat(y), name,
                                         MarkerDragMergeId, &error);
    } else {
        const std::string name = "Position of " + MarkerName(marker);
        done = m_document->setVehicleField(marker.line, 1, FormatFloat(x), name, MarkerDragMergeId,
                                           &error) &&
               m_document->setVehicleField(marker.line, 2, FormatFloat(y), name, MarkerDragMergeId,
                                           &error);
    }
    m_editing = false;
    if (!done) {
        DEBG("Could not move " + MarkerName(marker) + ": " + error + ".");
        m_dragMarker.reset();
        return;
    }
    m_markerMoved = true;
    const QRectF before = markerRect(marker);
    marker.x = x;
    marker.y = y;
    // Old and new place are repainted together, with one more pixel around them for the smoothed
    // edges.
    m_canvas->update(before.united(markerRect(marker)).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void MapWindow::mouseReleaseEvent(QMouseEvent*) {
    if (m_nav.release())
        return;
    if (m_dragMarker) {
        m_dragMarker.reset();
        if (m_markerMoved && m_document) {
            m_document->endTyping(); // one drag, one step
            // The list was patched by hand during the drag; from here on it is collected from the
            // document again.
            refreshMarkers();
        }
        m_markerMoved = false;
        return;
    }
    m_editor.mouseRelease();
    showState();
    // Only a drag composes a new line; a click repeats the last one and changes no file.
    const bool composed = m_dragDrawn && m_editor.BoundsValid;
    m_dragDrawn = false;
    if (!composed || !m_document || !m_document->isOpen())
        return;
    // The editor holds the whole line, the document wants the value alone, so the 14 characters of
    // this prefix are cut off. substr throws on a shorter line; the BoundsValid test above must
    // therefore stand for a composed one.
    const std::string prefix = "WorldBounds = ";
    std::string error;
    m_editing = true;
    const bool done =
        m_document->setWorldBounds(m_editor.WorldBounds.substr(prefix.size()), &error);
    m_editing = false;
    m_document->endTyping(); // one drag, one step
    if (!done)
        DEBG("The world bounds could not be set in the file: " + error + ".");
}

void MapWindow::wheelEvent(QWheelEvent* event) {
    // A wheel turn brings no mouse move with it, so the world position is refreshed here.
    if (m_nav.wheel(*event))
        showMouseWorld(event->position());
}

void MapWindow::keyPressEvent(QKeyEvent* event) {
    if (arrowKey(*event))
        return;
    if (!m_nav.key(*event, true))
        QWidget::keyPressEvent(event);
}

// Returns true when the key was used. A plain arrow pans the map, Shift moves the selected marker
// by 1 world unit and Ctrl+Shift by 10; other combinations give false and go on to the navigation
// and the base class.
bool MapWindow::arrowKey(const QKeyEvent& event) {
    int dx = 0, dy = 0; // east and north
    switch (event.key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = 1;
        break;
    case Qt::Key_Down:
        dy = -1;
        break;
    default:
        return false;
    }
    // On macOS Qt reports arrow keys with the keypad modifier set, and the exact comparisons below
    // would then fail.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        // A tenth of what shows, as a scroll bar's step.
        MapView to = view();
        const double step = m_mapArea.width() / 10.0;
        // panBy shifts the picture, not the viewer, so the signs are turned. On a map 560 wide the
        // step is 56: Right moves the picture 56 pixels to the left and shows more of the east, Up
        // moves it down and shows more of the north.
        to.panBy(-dx * step, dy * step);
        // The copy goes back through the navigation, which compares it, stores it and reports the
        // change.
        m_nav.setView(to.zoom(), to.origin().x, to.origin().y);
        return true;
    }
    if (mods == Qt::ShiftModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
        const float units = (mods & Qt::ControlModifier) ? 10.0f : 1.0f;
        nudgeSelectedMarker(dx * units, dy * units);
        return true;
    }
    return false;
}

// Moves the marker chosen by the last click, found by its key because its index may have changed
// since. Unlike a drag it neither patches the list nor sets m_editing: documentChanged marks the
// markers stale and they are collected with their new place.
void MapWindow::nudgeSelectedMarker(float dx, float dy) {
    if (m_selectedMarkerKey.empty() || !m_document || !m_document->isOpen() || !m_model)
        return;
    const std::vector<MapMarker>& all = markers();
    const auto found = std::find_if(all.begin(), all.end(), [this](const MapMarker& m) {
        return m.key == m_selectedMarkerKey;
    });
    if (found == all.end())
        return;
    // A copy and not a reference: the write below can lead to the list being collected again,
    // while the marker is still needed for the message.
    const MapMarker marker = *found;
    // arrowKey passes exactly one of dx and dy as nonzero, so a single field is written and the
    // other number goes unused.
    const std::string x = FormatFloat(marker.x + dx), y = FormatFloat(marker.y + dy);
    std::string error;
    bool done = false;
    // One key press, one step: no merge id, and the step closed at once.
    if (marker.kind == MapMarker::Kind::Spawn) {
        const std::string name = "Spawn position of " + MarkerName(marker);
        const ClassFieldPositions& f = ClassField;
        done = m_document->setClassField(marker.line, dx != 0 ? f.PosX : f.PosY, dx != 0 ? x : y,
                                         name, -1, &error);
    } else {
        const std::string name = "Position of " + MarkerName(marker);
        done = m_document->setVehicleField(marker.line, dx != 0 ? 1 : 2, dx != 0 ? x : y, name, -1,
                                           &error);
    }
    m_document->endTyping();
    if (!done)
        DEBG("Could not move " + MarkerName(marker) + ": " + error + ".");
}

void MapWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!m_nav.key(*event, false))
        QWidget::keyReleaseEvent(event);
}

// Markers and the edge pointer are no widgets with tips of their own, so the tip is chosen here by
// position. A marker comes before the pointer, which answers within 20 pixels of its edge point;
// elsewhere an open tip is hidden.
bool MapWindow::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<std::size_t> hit = markerUnder(help->pos())) {
        QToolTip::showText(help->globalPos(), markerTip(*hit), this);
    } else if (const std::optional<EdgePointer> pointer = boxPointer();
               pointer && std::hypot(help->pos().x() - pointer->edgeX,
                                     help->pos().y() - pointer->edgeY) < 20) {
        QToolTip::showText(help->globalPos(), "The world bounds lie off the map this way", this);
    } else {
        QToolTip::hideText();
    }
    return true;
}

// Keeps a pointer to the document and a subscription whose callback captures this window, so the
// document has to live as long as the window uses it.
void MapWindow::setDocument(ServerDocument& document) {
    m_document = &document;
    m_subscription =
        document.addObserver([this](const DocumentChange& change) { documentChanged(change); });
}

void MapWindow::documentChanged(const DocumentChange& change) {
    // Our own drag moved its marker already.
    if (!m_editing && change.kind != DocumentChange::Kind::Saved &&
        change.kind != DocumentChange::Kind::History &&
        change.kind != DocumentChange::Kind::General)
        refreshMarkers();
    // The box depends on this one general key, which is compared in lower case.
    if (m_editing || change.kind != DocumentChange::Kind::General || change.key != "worldbounds")
        return;
    const std::optional<std::string> value = m_document->ini().general("worldbounds");
    // An empty value is treated like a missing key.
    if (value && !value->empty()) {
        ArrangeTests(*value);
        return;
    }
    // Back to a file without the key: no box, as before any was placed.
    m_editor.noBoundsLine();
    showState();
}

void MapWindow::noBoundsLine() {
    m_editor.noBoundsLine();
    showState();
}

// ---- The four value boxes: typing a side ----

MapWindow::~MapWindow() {
    // A box that loses the focus while the window is torn down can still report its editing as
    // finished, and valueTyped would then work on a window partly gone. The pointers are null if
    // the controls were never built.
    for (QLineEdit* box : m_c.values)
        if (box)
            box->disconnect(this);
}

void MapWindow::buildValueBoxes() {
    // The window, not the first box, has the keys when it becomes active: Space pans the map.
    setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = m_c.values[static_cast<std::size_t>(i)];
        box->setToolTip(valueBoxTip(i));
        // Enter, or leaving the box: what is typed becomes that side of the world bounds.
        connect(box, &QLineEdit::editingFinished, this, [this, i] { valueTyped(i); });
        // textEdited comes from typing and not from setText, so the first key after a refusal
        // takes the red mark off.
        connect(box, &QLineEdit::textEdited, this, [this, i] { markValueBox(i, {}); });
    }
}

QString MapWindow::valueBoxTip(int side) {
    return QString("The %1 of the world bounds: type a number and press Enter")
        .arg(SideNames[side]);
}

std::array<std::string, 4> MapWindow::shownSides() const {
    const BoundsEditor& e = m_editor;
    return {e.upperXText, e.lowerXText, e.upperYText, e.lowerYText};
}

// Compares the editor's sides with those it gave last time, not with the text in the boxes. A
// half-typed upper x therefore survives a change of lower y and is replaced only when upper x
// itself changes.
void MapWindow::showValueBoxes() {
    const std::array<std::string, 4> sides = shownSides();
    for (std::size_t i = 0; i < 4; ++i) {
        // A box being typed in, or refused, keeps its text until the side itself changes.
        if (sides[i] == m_shownSides[i])
            continue;
        c().values[i]->setText(Q(sides[i]));
        c().values[i]->setModified(false);
        markValueBox(static_cast<int>(i), {});
    }
    m_shownSides = sides;
}

// An empty problem clears the mark and restores the usual tip; otherwise the tip gives the reason
// and says that the old side still holds.
void MapWindow::markValueBox(int side, const std::string& problem) {
    QLineEdit* box = c().values[static_cast<std::size_t>(side)];
    box->setProperty("invalid", !problem.empty());
    if (problem.empty()) {
        box->setStyleSheet({});
        box->setToolTip(valueBoxTip(side));
        return;
    }
    box->setStyleSheet("color: #d00000; background: #ffe0e0; border: 1px solid #d00000;");
    box->setToolTip(Q(problem) + "\nThe world bounds keep their " + SideNames[side] + ".");
}

// Runs on Enter and can run again when the focus leaves the box. Once the box holds the side as
// shown, typeSide returns at once and nothing is written twice.
void MapWindow::valueTyped(int side) {
    QLineEdit* box = c().values[static_cast<std::size_t>(side)];
    const std::string typed = S(box->text());
    box->setModified(false);
    const std::string problem = typeSide(side, typed);
    markValueBox(side, problem);
    // Refused, the box keeps what was typed, to be mended.
    box->setModified(!problem.empty());
}

// Gives an empty string when the side was taken or had not changed, else the reason, which the box
// then shows. The number is checked before anything is written; after that it goes to the open
// file, or without one to the editor alone.
std::string MapWindow::typeSide(int side, const std::string& typed) {
    side = std::clamp(side, 0, 3);
    if (typed == m_shownSides[static_cast<std::size_t>(side)])
        return {};
    if (std::string problem = WorldBoundsSideProblem(side, typed); !problem.empty())
        return problem;
    const bool inFile = m_document && m_document->isOpen();
    std::string written;
    if (inFile) {
        // The value's bytes as the file has them, blanks and all: only the number changes.
        const IniDocument& ini = m_document->ini();
        // If the key occurs more than once, the last entry is taken; if it is missing, written
        // stays empty.
        for (const DocumentEntry& entry : ini.entries())
            if (entry.key == "worldbounds")
                written = ini.bytes().substr(entry.valueSpan.begin, entry.valueSpan.size());
    } else {
        // Skips the 14 characters of \"WorldBounds = \". The min keeps substr from throwing on a
        // shorter line, which gives an empty value.
        written =
            m_editor.WorldBounds.substr(std::min<std::size_t>(m_editor.WorldBounds.size(), 14));
    }
    const std::string value = WithWorldBoundsSide(written, side, typed, shownSides());
    if (!inFile) {
        // Without a file the box and its line follow, for the line to be copied.
        ArrangeTests(value);
        return {};
    }
    std::string error;
    // m_editing stays false here, so the document's notice brings the new value through
    // ArrangeTests into the outline and the boxes.
    const bool done = m_document->setWorldBounds(value, &error);
    m_document->endTyping(); // one confirmed box, one step
    if (done)
        return {};
    DEBG("The world bounds could not be set in the file: " + error + ".");
    return "The file refused it: " + error + ".";
}

// The key timer starts here and not in the constructor, so a window without a game never ticks.
// From now on the link is asked every 100 ms and must stay alive while the window uses it.
void MapWindow::setGameLink(GameLink& link) {
    m_link = &link;
    m_editor.setGameLink(link);
    m_keyTimer.start();
}

void MapWindow::KeyTimerTick() {
    // A camera moved by the keys restarts the count to the next one the mouse moves.
    if (m_link && m_link->KeyTimerTick(m_editor.ScrollX, m_editor.ScrollY))
        m_editor.PixelCount = 0;
}

// The box to show in the game. The file's bounds come first; the editor's drawn box is used when
// no file is open, or when its value is missing, cannot be placed or has crossed sides. Rows count
// downwards, so north must not exceed south.
WorldBox MapWindow::shownBox() const {
    if (m_document && m_document->isOpen()) {
        const std::optional<std::string> value = m_document->ini().general("worldbounds");
        std::string why;
        const std::optional<PixelBox> pixels = value ? PlaceWorldBounds(*value, why) : std::nullopt;
        // A box whose sides cross is not drawn on the map either.
        if (pixels && pixels->west <= pixels->east && pixels->north <= pixels->south)
            return WorldOf(*pixels);
    }
    return m_editor.drawnBox();
}

void MapWindow::showMeIngameClicked(bool ticked) {
    if (!m_link)
        return;
    const bool stays = m_link->RenderIngameClicked(ticked, shownBox());
    // The link decides whether the tick stays. Correcting it sends toggled but not clicked, so
    // this method is not entered again.
    if (stays != c().renderIngame->isChecked())
        c().renderIngame->setChecked(stays);
}

void MapWindow::setGameAvailable(bool available, const QString& why) {
    // Kept in members because the check box may not exist yet; buildControls applies them when it
    // makes one.
    m_gameAvailable = available;
    m_noGameWhy = why;
    if (m_built)
        showGameAvailability();
}

void MapWindow::showGameAvailability() {
    m_c.renderIngame->setEnabled(m_gameAvailable);
    m_c.renderIngame->setToolTip(m_gameAvailable ? QString() : m_noGameWhy);
    // Disabling a check box leaves its tick, so it is taken off here, and through toggled
    // m_editor.renderIngame goes with it.
    if (!m_gameAvailable && m_c.renderIngame->isChecked())
        m_c.renderIngame->setChecked(false);
}

void MapWindow::closeEvent(QCloseEvent* event) {
    // A guard that returns false keeps the window open: the event is ignored, the link is not told
    // and closed() is not sent.
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_link)
        m_link->CloseMapWindow(); // the hook's copy goes before the program ends
    emit closed();
}

} // namespace brindle
