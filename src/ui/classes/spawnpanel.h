#pragma once

// The spawn panel: the 400-pixel world map with the class's spawn marker in its team's
// colour and the model's pin above it. Clicks and drags set x and y in Form1's boxes;
// every change of a box moves the marker, and the user's own is an edit of the class line.

#include "core/edit/classline.h"
#include "core/ini/servermodel.h"
#include "core/world/maptransform.h"
#include "ui/map/mapnavigation.h"

#include <QFrame>
#include <QPixmap>
#include <QPolygonF>
#include <array>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QToolButton;

namespace brindle {

class ClassEdits;
class ClassLineBox;
class ShowMeWindow;

class SpawnMap : public QWidget {
    Q_OBJECT
  public:
    explicit SpawnMap(QWidget* parent = nullptr);
    // A spawn point off the part of the map on screen is pointed at from its edge.
    void setPointer(const SpawnMarkerView& view, const QColor& colour, const QSize& shown,
                    const QString& tip);
    bool showsPointer() const { return m_view.kind == SpawnMarkerView::Kind::OffMap; }
    // The pointer's outline in map pixels; empty without one.
    QPolygonF pointer() const;

    // Zoom (the wheel around the mouse, Ctrl+plus and minus, Fit) and pan (the middle button
    // or Space with the left one).
    const MapView& view() const { return m_nav.view(); }
    MapNavigation& navigation() { return m_nav; }
    // "x 12.5  y -300" for the point under the mouse; empty while the mouse is elsewhere.
    QString mouseWorldText() const;

  signals:
    void pointChosen(double x, double y);
    // After the release's point: a click or drag on the map is over.
    void released();
    // Zoomed or panned: what is on it moves.
    void viewChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void changedView();
    void showMouseWorld(QPointF at);
    QLabel* m_mouseWorld = nullptr;

    SpawnMarkerView m_view;
    QColor m_colour;
    QSize m_shown;
    QString m_tip;
    // The widget is the map: the wheel and a press pan anywhere on it; the shortcuts work
    // while it has the focus (the main window has its own).
    MapNavigation m_nav{*this, MapRegion::SmallPicture,
                        QRect(0, 0, MapRegion::SmallPicture, MapRegion::SmallPicture),
                        Qt::WidgetShortcut, [this] { changedView(); }};
    // Shown only while zoomed or panned: on the whole map it has nothing to do and would
    // cover the corner it stands on.
    QToolButton* m_fit = nullptr;
    QPixmap m_background;
};

class SpawnPanel : public QFrame {
    Q_OBJECT
  public:
    explicit SpawnPanel(ShowMeWindow& showMe, QWidget* parent = nullptr);

    // Sets x then y from a pixel of the map (each box's change writes the line).
    void setFromPixel(double x, double y);
    // The handler of every coordinate box.
    void coordChanged();
    void setCoordText(int index, const std::optional<std::string>& text);
    void setPinPicture(const QPixmap& picture);
    // Where the user's typing and clicks go, and whose line the panel shows.
    void setClassEdits(ClassEdits* edits);

    QPoint markerPosition() const;
    QPoint pinPosition() const;
    QColor markerColour() const { return m_markerColour; }
    // Shown only while x and y are numbers (the pin with it).
    bool markerShown() const;
    // How the box texts show on the part of the map the panel does not cut off.
    SpawnMarkerView markerView() const { return m_view; }

    SpawnMap* MAPVC;
    QWidget* pointPed;
    QWidget* picPedCoords;
    QLabel* imgPedCoords;
    ClassLineBox* classLine;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void mapPointChosen(double x, double y);
    // Moves the marker and pin, or points at them, and marks a box that is not a number.
    void showMarker();

    ClassEdits* m_edits = nullptr;
    ShowMeWindow& m_form1;
    QColor m_markerColour = Qt::white;
    SpawnMarkerView m_view;
    // ShowMeWindow's own look of each box, which a box that is a number again gets back.
    std::array<QString, 3> m_boxStyle;
    std::array<QString, 3> m_boxTip;
};

} // namespace brindle
