/*
 * Keeps the spawn map, its marker and pin, and the coordinate boxes of ShowMeWindow in step with
 * one another. A click or drag becomes a map pixel, then world coordinates, then box text, and the
 * text change recolours and places the marker. Recording an edit is a separate path through
 * m_edits, taken for typed text and map clicks, so text set by code moves the marker without
 * becoming an edit. Zooming and panning change no coordinate: they drop the cached background and
 * have the marker placed again.
 */
#include "ui/classes/spawnpanel.h"

#include "core/edit/edithistory.h"
#include "core/text/textutil.h"
#include "core/world/maptransform.h"
#include "ui/classes/classpaneledits.h"
#include "ui/classes/showmewindow.h"
#include "ui/map/mapart.h"
#include "ui/widgets/qtext.h"

#include <algorithm>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace brindle {

namespace {

// Red sits in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128, blue 255.
QColor FromBgr(BgrColour c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The spawn marker: a small ellipse with a black border.
class Marker : public QWidget {
  public:
    Marker(QWidget* parent, const QColor& colour) : QWidget(parent), m_colour(colour) {}
    void setColour(const QColor& colour) {
        m_colour = colour;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(m_colour);
        // The one-pixel pen is centred on the outline, so the half-pixel inset keeps the border
        // inside the widget: at 9 by 5 the ellipse runs from 0.5 to 8.5 across and from 0.5 to 4.5
        // down.
        p.drawEllipse(QRectF(0.5, 0.5, width() - 1, height() - 1));
    }

  private:
    QColor m_colour;
};

} // namespace

SpawnMap::SpawnMap(QWidget* parent) : QWidget(parent) {
    setObjectName("MAPVC");
    // Qt no longer clears the widget before a paint, so paintEvent has to cover all of it; the
    // background pixmap does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus); // Space held over the map pans
    m_fit = new QToolButton(this);
    QToolButton* fit = m_fit;
    fit->setObjectName("fitSpawnMap");
    fit->setText("Fit");
    fit->setToolTip("The whole map (Ctrl+0); the wheel zooms, the middle button pans");
    fit->setFocusPolicy(Qt::NoFocus);
    fit->setStyleSheet("QToolButton { color: black; background: rgba(255, 255, 255, 210); "
                       "border: 1px solid #606060; padding: 0 3px; font-weight: bold; }");
    // Bottom left: the panel cuts off the map's right-hand columns.
    fit->setGeometry(4, MapRegion::SmallPicture - 22, 28, 18);
    connect(fit, &QToolButton::clicked, this, [this] { m_nav.fit(); });
    fit->hide();

    // The world point under the mouse, as the World Boundaries map shows it.
    setMouseTracking(true);
    m_mouseWorld = new QLabel(this);
    m_mouseWorld->setObjectName("spawnMouseWorld");
    // The label lies over the map's corner; without this it would swallow clicks and moves meant
    // for the map beneath.
    m_mouseWorld->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mouseWorld->setStyleSheet("color: black; background: rgba(255, 255, 255, 190); "
                                "padding: 0 3px;");
    m_mouseWorld->setGeometry(4, 4, 130, 15);
    m_mouseWorld->hide();
}

// isHidden() reports the label's own state, so the answer does not depend on whether the windows
// around the map are on screen.
QString SpawnMap::mouseWorldText() const {
    return m_mouseWorld->isHidden() ? QString() : m_mouseWorld->text();
}

// Rounds to a whole pixel first, as setFromPixel does, so the readout names the point a click
// would choose.
void SpawnMap::showMouseWorld(QPointF at) {
    const double column = RoundToInt32Or0(at.x()), row = RoundToInt32Or0(at.y());
    m_mouseWorld->setText(
        QString("x %1  y %2")
            .arg(Q(FormatFloat(view().worldX(column))), Q(FormatFloat(view().worldY(row)))));
    m_mouseWorld->show();
}

void SpawnMap::leaveEvent(QEvent* event) {
    m_mouseWorld->hide();
    QWidget::leaveEvent(event);
}

// The navigation's callback for a new view. The signal runs SpawnPanel::showMarker, which comes
// back through setPointer; Qt merges the two update() requests into one paint.
void SpawnMap::changedView() {
    m_background = QPixmap(); // drawn at the next paint: moves between two paints draw it once
    m_fit->setVisible(view().zoomed());
    update();
    emit viewChanged();
}

// Chooses no point yet: that waits for a move with the left button or for the release.
void SpawnMap::mousePressEvent(QMouseEvent* event) {
    m_nav.press(event->buttons(), event->position());
}

void SpawnMap::wheelEvent(QWheelEvent* event) {
    m_nav.wheel(*event);
}

// The flag tells a press from a release. Keys the navigation does not take go to QWidget, which
// lets them travel on to the parent.
void SpawnMap::keyPressEvent(QKeyEvent* event) {
    if (!m_nav.key(*event, true))
        QWidget::keyPressEvent(event);
}

void SpawnMap::keyReleaseEvent(QKeyEvent* event) {
    if (!m_nav.key(*event, false))
        QWidget::keyReleaseEvent(event);
}

// Called for every kind of view, not just for points off the map: storing the new kind is also
// what makes an earlier pointer vanish at the next paint.
void SpawnMap::setPointer(const SpawnMarkerView& view, const QColor& colour, const QSize& shown,
                          const QString& tip) {
    m_view = view;
    m_colour = colour;
    m_shown = shown;
    m_tip = tip;
    update();
}

QPolygonF SpawnMap::pointer() const {
    if (!showsPointer())
        return {};
    const EdgePointer toward{m_view.edgeX, m_view.edgeY, m_view.towardX, m_view.towardY};
    // Fitted to the part the panel leaves visible, one pixel in from each side, rather than to the
    // whole widget, whose right edge may be cut off.
    return EdgePointerShape(toward, QRectF(1, 1, m_shown.width() - 2, m_shown.height() - 2), 14, 7);
}

void SpawnMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double ratio = devicePixelRatioF();
    // A pixmap emptied by changedView has size zero and so fails this test too. Sizes are compared
    // in device-independent units: 800 by 800 pixels at ratio 2 count as 400 by 400.
    if (m_background.deviceIndependentSize() != QSizeF(size()) ||
        m_background.devicePixelRatio() != ratio)
        m_background = WorldMapView(view(), size(), ratio);
    p.drawPixmap(0, 0, m_background);
    if (!showsPointer())
        return;
    DrawEdgePointer(p, pointer(), m_colour, 200);
}

bool SpawnMap::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Without a pointer the empty outline still grows to a small rectangle around the top left
    // corner, hence the extra showsPointer() test below.
    const QRectF near = pointer().boundingRect().adjusted(-4, -4, 4, 4);
    if (showsPointer() && near.contains(help->pos()))
        QToolTip::showText(help->globalPos(), m_tip, this);
    else
        QToolTip::hideText();
    // Handled either way, so the request does not go on to the parent.
    return true;
}

void SpawnMap::mouseMoveEvent(QMouseEvent* event) {
    showMouseWorld(event->position());
    // A move that pans must not also drag the spawn point.
    if (m_nav.move(event->position()))
        return;
    // An exact match: with a second button held as well, no point is chosen.
    if (event->buttons() == Qt::LeftButton)
        emit pointChosen(event->position().x(), event->position().y());
}

// A release the navigation claims sends neither signal, so panning leaves the spawn point alone.
// Otherwise the point goes out before released(), so that its edit still belongs to the step that
// released() ends.
void SpawnMap::mouseReleaseEvent(QMouseEvent* event) {
    if (m_nav.release())
        return;
    emit pointChosen(event->position().x(), event->position().y());
    emit released();
}

// Keeps a reference to showMe, which must outlive the panel. The map, marker and pin are made
// before the boxes are connected, because coordChanged uses them all.
SpawnPanel::SpawnPanel(ShowMeWindow& showMe, QWidget* parent) : QFrame(parent), m_form1(showMe) {
    setObjectName("DISPLAY3");
    setFrameShape(QFrame::StyledPanel);

    MAPVC = new SpawnMap(this);
    MAPVC->setGeometry(0, 16, MapRegion::SmallPicture, MapRegion::SmallPicture);
    connect(MAPVC, &SpawnMap::pointChosen, this, &SpawnPanel::mapPointChosen);
    connect(MAPVC, &SpawnMap::viewChanged, this, &SpawnPanel::showMarker);
    // One click or drag is one step.
    connect(MAPVC, &SpawnMap::released, this, [this] {
        if (m_edits)
            m_edits->endTyping();
    });

    // A child of the map, so its position is in map pixels and it is clipped at the map's edge.
    // Mouse events pass through it, and through the pin, to the map.
    pointPed = new Marker(MAPVC, Qt::white);
    pointPed->setObjectName("pointPed");
    pointPed->setGeometry(0, 240, 9, 5);
    pointPed->setAttribute(Qt::WA_TransparentForMouseEvents);

    picPedCoords = new QWidget(MAPVC);
    picPedCoords->setObjectName("picPedCoords");
    picPedCoords->setGeometry(48, 300, 17, 41);
    picPedCoords->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgPedCoords = new QLabel(picPedCoords);
    imgPedCoords->setObjectName("imgPedCoords");
    // The 17 by 41 parent clips this larger label: only its columns 37 to 53 and rows 37 to 77
    // show.
    imgPedCoords->setGeometry(-37, -37, 89, 81);
    imgPedCoords->setScaledContents(true);
    auto* stem = new QLabel("----------", picPedCoords);
    stem->setGeometry(-8, 30, 40, 11);
    stem->setStyleSheet("color: yellow; background: transparent;");
    QFont stemFont;
    stemFont.setPointSizeF(6);
    stem->setFont(stemFont);

    // Above the map, so the class line fits below it.
    auto* hint = new QLabel("Click anywhere on the map to set the new spawn position.", this);
    hint->setObjectName("Label28");
    hint->setGeometry(0, 1, 337, 15);
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont hintFont("Arial");
    hintFont.setPointSizeF(8.25);
    hintFont.setBold(true);
    hint->setFont(hintFont);

    classLine = new ClassLineBox(this);
    // The map ends at 16 + 400 = 416, three pixels above this line.
    classLine->setGeometry(8, 419, 329, 20);

    // The first coords() call makes ShowMeWindow's controls if they do not exist yet, even while
    // that window is hidden.
    for (std::size_t i = 0; i < m_form1.coords().size(); ++i) {
        QLineEdit* box = m_form1.coords()[i];
        // Saved before the box is connected, while it still has its normal look; showMarker builds
        // the error look on this and returns to it.
        m_boxStyle[i] = box->styleSheet();
        m_boxTip[i] = box->toolTip();
        connect(box, &QLineEdit::textChanged, this, &SpawnPanel::coordChanged);
        // Only the user edits a box's text: that reaches the file.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            // Each box has its own merge id, made from its index, while a map click uses one
            // shared id for x and y.
            const ClassFieldPositions& f = ClassField;
            const std::int32_t positions[] = {f.PosX, f.PosY, f.PosZ};
            if (m_edits)
                m_edits->edit(positions[i], S(text), "Spawn position",
                              MergeIdOf(MergeId::ClassCoord, static_cast<int>(i)));
        });
    }
}

// The pointer is kept but not owned, so it must stay valid while set. With null, clicks and typing
// still move the marker but record nothing.
void SpawnPanel::setClassEdits(ClassEdits* edits) {
    m_edits = edits;
    if (edits)
        connect(edits, &ClassEdits::lineChanged, classLine, &ClassLineBox::setLine);
}

// The boxes are filled first because the edits take their text from them. setText does not raise
// textEdited, so the edits have to be made here; z is left as it is.
void SpawnPanel::mapPointChosen(double x, double y) {
    setFromPixel(x, y);
    if (!m_edits)
        return;
    const ClassFieldPositions& f = ClassField;
    for (const auto& [position, box] : {std::pair{f.PosX, 0}, {f.PosY, 1}})
        m_edits->edit(position, S(m_form1.coords()[static_cast<std::size_t>(box)]->text()),
                      "Spawn position", MergeIdOf(MergeId::ClassSpawnMap));
}

// Each setText that changes a box runs coordChanged, so between the two the marker stands at the
// new x and the old y; no paint happens in between.
void SpawnPanel::setFromPixel(double x, double y) {
    const float worldX = MAPVC->view().worldX(RoundToInt32Or0(x));
    const float worldY = MAPVC->view().worldY(RoundToInt32Or0(y));
    m_form1.coords()[0]->setText(Q(FormatFloat(worldX)));
    m_form1.coords()[1]->setText(Q(FormatFloat(worldY)));
}

void SpawnPanel::coordChanged() {
    const std::string x = S(m_form1.coords()[0]->text());
    const std::string y = S(m_form1.coords()[1]->text());
    const std::string z = S(m_form1.coords()[2]->text());
    // Without edits team 0 gives the colour; a team outside the table keeps the last one. The
    // colour must be set before showMarker, which hands it to the map's pointer.
    const std::int32_t team = m_edits ? m_edits->selection().team : 0;
    if (team >= 0 && team < static_cast<int>(TeamColours.size())) {
        m_markerColour = FromBgr(TeamColours[static_cast<std::size_t>(team)]);
        // The cast holds because the constructor makes pointPed a Marker; anything else assigned
        // to that public member would break it.
        static_cast<Marker*>(pointPed)->setColour(m_markerColour);
    }
    showMarker();
}

void SpawnPanel::showMarker() {
    const std::string x = S(m_form1.coords()[0]->text());
    const std::string y = S(m_form1.coords()[1]->text());
    // The panel cuts off the map's right-hand columns: a marker there is off the map too.
    const QSize shown(std::min(MAPVC->width(), width() - MAPVC->x()),
                      std::min(MAPVC->height(), height() - MAPVC->y()));
    // In a panel 340 wide, min(400, 340 - 0) leaves 340 columns, so a marker at column 350 counts
    // as off the map. This is why a resize has to come through here too.
    m_view = ViewSpawnMarker(x, y, shown.width(), shown.height(), MAPVC->view());
    pointPed->move(m_view.marker.x, m_view.marker.y);
    const Pixel pin = SpawnPinPosition(m_view.marker);
    picPedCoords->move(pin.x, pin.y);
    // A marker in a corner would pass for a spawn point there.
    const bool placed = m_view.kind != SpawnMarkerView::Kind::NotANumber;
    // Only text that is not a number hides the two; for a point off the map they stay set visible
    // and the map draws its pointer as well.
    pointPed->setVisible(placed);
    picPedCoords->setVisible(placed);
    // Both texts go in through one arg() call, so a "%2" typed into the x box is not taken for a
    // placeholder.
    MAPVC->setPointer(m_view, m_markerColour, shown,
                      QString("The spawn point (%1, %2) is off the map").arg(Q(x), Q(y)));

    for (std::size_t i = 0; i < m_form1.coords().size(); ++i) {
        QLineEdit* box = m_form1.coords()[i];
        const std::string problem = SpawnCoordProblem(S(box->text()));
        box->setProperty("invalid", !problem.empty());
        if (problem.empty()) {
            box->setStyleSheet(m_boxStyle[i]);
            box->setToolTip(m_boxTip[i]);
            continue;
        }
        // Later declarations win, so the appended colours override the box's own. The saved style
        // must end in a semicolon, as the one from buildCoordRow does.
        box->setStyleSheet(m_boxStyle[i] +
                           " color: #d00000; background: #ffe0e0; border: 1px solid #d00000;");
        // Only x and y (0 and 1) place the marker; a bad z is marked but does not hide it.
        const bool placesMarker = i < 2;
        box->setToolTip(Q(problem) + "." + (placesMarker ? " The marker cannot be placed." : "") +
                        "\nThe class line keeps it as typed.");
    }
}

void SpawnPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    showMarker();
}

bool SpawnPanel::markerShown() const {
    return !pointPed->isHidden();
}

// The index must be 0 to 2. No text clears the box with its signals blocked, so coordChanged does
// not run and the marker stays put until the next change; an empty string goes through setText and
// counts as a change if the box held text.
void SpawnPanel::setCoordText(int index, const std::optional<std::string>& text) {
    QLineEdit* box = m_form1.coords()[static_cast<std::size_t>(index)];
    if (!text) {
        QSignalBlocker block(box);
        box->clear();
        return;
    }
    box->setText(Q(*text));
}

void SpawnPanel::setPinPicture(const QPixmap& picture) {
    imgPedCoords->setPixmap(picture);
}

QPoint SpawnPanel::markerPosition() const {
    return pointPed->pos();
}
QPoint SpawnPanel::pinPosition() const {
    return picPedCoords->pos();
}

} // namespace brindle
