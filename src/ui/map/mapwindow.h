#pragma once

// The "World Boundaries" window: the 560-pixel world map on which a rectangle is dragged
// (or its edges, corners and inside), every spawn point and vehicle of the file, zoom and
// pan, the four bounds and the composed "WorldBounds = ..." line, and the game link's log.

#include "core/edit/serverdocument.h"
#include "core/gamelink/gamelink.h"
#include "core/map/boundseditor.h"
#include "core/map/mapmarkers.h"
#include "core/world/maptransform.h"
#include "ui/map/mapnavigation.h"

#include <QPixmap>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QLineEdit;
class QLabel;
class QCheckBox;
class QPushButton;
class QToolButton;
class QMenu;

namespace brindle {

class MapCanvas;
struct ServerModel;

class MapWindow : public QWidget {
    Q_OBJECT
  public:
    // Until a game link is set, the game side of the mouse handling finds no game. Without
    // `controlsNow` the controls around the map are made at their first use or at
    // buildControls, so a start-up can draw its main window first.
    explicit MapWindow(QWidget* parent = nullptr, bool controlsNow = true);
    // A box losing its focus as the window goes confirms nothing.
    ~MapWindow() override;
    void buildControls();
    bool controlsBuilt() const { return m_built; }
    void setGameLink(GameLink& link);
    // A drag that composes a line becomes the file's world bounds (one step), and the box
    // follows the file's value when undo or redo changes it.
    void setDocument(ServerDocument& document);
    // Where the markers' slots, team colours and vehicles are read from; the markers are read
    // anew after every change of the document and at refreshMarkers.
    void setModel(const ServerModel& model);
    void refreshMarkers();
    // Asked before the window closes (and the program with it); false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }
    // Without a game folder "ShowMe Ingame" is off, its tooltip saying why.
    void setGameAvailable(bool available, const QString& why);
    // The marker Shift+arrows move: the one clicked last, or a class or vehicle chosen
    // elsewhere (its tree key).
    void selectMarker(const std::string& key) { m_selectedMarkerKey = key; }

    // The Z and X keys' timer tick (public so tests drive it).
    void KeyTimerTick();
    const QTimer& keyTimer() const { return m_keyTimer; }

    // Places the rectangle of an INI's worldbounds value; a value that cannot be placed
    // leaves everything as it was and says why in the debug box.
    void ArrangeTests(const std::string& worldBounds);
    // A file without a WorldBounds line is read: no box, and the status says how to add one.
    void noBoundsLine();
    // Appends a line to the game-link log ("showme debug").
    void DEBG(const std::string& what);

    const BoundsEditor& editor() const { return m_editor; }
    // Side `side` (0 to 3: upper x, lower x, upper y, lower y) typed and confirmed: one step of
    // the file (without a file, the box alone follows). Why it was refused, or empty.
    std::string typeSide(int side, const std::string& typed);
    QString debugText() const;
    QString worldBoundsText() const;
    QString statusText() const;
    QString coordinatesText() const;
    QString mouseWorldText() const;
    QLineEdit* valueBox(int index) const { return c().values[static_cast<std::size_t>(index)]; }
    QPushButton* copyButton() const { return c().copy; }
    QCheckBox* renderIngame() const { return c().renderIngame; }

    // Where the map is drawn in the window: all of it above the boundary row.
    QRect mapArea() const { return m_mapArea; }
    // The widget the map, its markers and the box are drawn on; the window takes its mouse.
    QWidget& canvas() const;
    // The view of the map: zoom and pan.
    const MapView& view() const { return m_nav.view(); }
    MapNavigation& navigation() { return m_nav; }

    const std::vector<MapMarker>& markers() const;
    void setLayers(const MarkerLayers& layers);
    // The marker under a view pixel, topmost first; empty when none.
    std::optional<std::size_t> markerUnder(QPointF at) const;
    // The tooltip of a marker: its name and what it is.
    QString markerTip(std::size_t index) const;
    QColor markerColour(int team) const;
    // The pointer drawn at the map's edge towards a box that lies off the view; empty without.
    std::optional<EdgePointer> boxPointer() const;
    QMenu* layersMenu() const { return c().layersMenu; }

  signals:
    // Closing the map window ends the program.
    void closed();
    // A click on a marker: the tree node of its class or vehicle.
    void markerChosen(const QString& key);
    // The box, its four sides, its line or the status line may have changed.
    void boundsShown();

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The map takes all the room above the boundary row, drawn anew for its size.
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    friend class MapCanvas;
    // The canvas's paint: the map's picture for its size, the markers, the box, the pointer.
    void paintMap(QPainter& painter, const QRegion& dirty);
    void showState();
    void placeControls();
    void fitStatus();
    // The map's part that no label or button covers: pointers go on its edge.
    QRect openMap() const;
    QRect outlineRect() const;
    // The view pixel of a picture pixel's top-left corner.
    QPointF viewOf(double pictureX, double pictureY) const;
    QRectF markerRect(const MapMarker& marker) const;
    void paintMarkers(QPainter& painter, const QRegion& dirty) const;
    void paintBoxPointer(QPainter& painter) const;
    void viewChanged();
    void buildLayersMenu();
    void moveMarker(QPointF to);
    void showMouseWorld(QPointF at);
    // The box a launch shows in the game: the file's world bounds where they place on the
    // map, else the square drawn last.
    WorldBox shownBox() const;

    // The four value boxes take typing: a number confirmed sets that side in the file.
    void buildValueBoxes();
    static QString valueBoxTip(int side);
    std::array<std::string, 4> shownSides() const;
    void showValueBoxes();
    void markValueBox(int side, const std::string& problem);
    void valueTyped(int side);
    std::array<std::string, 4> m_shownSides{};

    void showMeIngameClicked(bool ticked);
    void documentChanged(const DocumentChange& change);

    NoGameLink m_noGame;
    BoundsEditor m_editor;
    GameLink* m_link = nullptr;
    QTimer m_keyTimer;
    QRect m_drawnOutline;
    struct Controls {
        QLabel* coordinatesText = nullptr;
        QLabel* statusText = nullptr;
        QLabel* mouseWorld = nullptr;
        std::array<QLineEdit*, 4> values{};
        QPlainTextEdit* worldBounds = nullptr;
        QPushButton* copy = nullptr;
        QCheckBox* renderIngame = nullptr;
        QPlainTextEdit* debug = nullptr;
        QToolButton* layersButton = nullptr;
        QMenu* layersMenu = nullptr;
    };
    // Made at the first use when they were not made with the window.
    const Controls& c() const;
    Controls m_c;
    bool m_built = false;
    QString m_earlyDebug; // what DEBG said before the controls were made
    ServerDocument* m_document = nullptr;
    bool m_dragDrawn = false; // a left drag drew since its press
    bool m_editing = false;   // our own step: the box already shows it
    std::function<bool()> m_closeGuard;
    bool m_gameAvailable = true;
    QString m_noGameWhy;
    void showGameAvailability();

    const ServerModel* m_model = nullptr;
    QRect m_mapArea{0, 0, MapRegion::LargePicture, MapRegion::LargePicture};
    std::array<std::string, 6> m_boundsTold; // what boundsShown last told
    MapCanvas* m_canvas = nullptr;
    MapNavigation m_nav{*this, MapRegion::LargePicture,
                        QRect(0, 0, MapRegion::LargePicture, MapRegion::LargePicture),
                        Qt::WindowShortcut, [this] { viewChanged(); }};
    QPixmap m_background; // the view's part of the map, drawn at the first paint after a change
    mutable std::vector<MapMarker> m_markers;
    mutable bool m_markersStale = true;
    MarkerLayers m_layers;
    std::optional<std::size_t> m_dragMarker; // a left press took this marker
    QPointF m_dragFrom;
    std::string m_selectedMarkerKey;
    // Arrows pan; Shift+arrows move the marker last clicked by one world unit, Ctrl by ten.
    bool arrowKey(const QKeyEvent& event);
    void nudgeSelectedMarker(float dx, float dy);
    bool m_markerMoved = false;
    // Last, so it goes first: no change reaches a half-destroyed object.
    DocumentSubscription m_subscription;
};

} // namespace brindle
