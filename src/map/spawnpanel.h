#pragma once

// The spawn panel: the 400-pixel world map with the class's spawn marker in its team's
// colour and the model's pin above it. Clicks and drags set x and y in Form1's boxes;
// every change of a box writes the class line and moves the marker.

#include "catalogue/classedit.h"
#include "config/servermodel.h"

#include <QFrame>
#include <array>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace brindle {

class Form1;

class SpawnMap : public QWidget {
    Q_OBJECT
  public:
    explicit SpawnMap(QWidget* parent = nullptr);
  signals:
    void pointChosen(double x, double y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class SpawnPanel : public QFrame {
    Q_OBJECT
  public:
    SpawnPanel(ServerModel& model, Form1& form1, QWidget* parent = nullptr);

    // Sets x then y from a pixel of the map (each box's change writes the line).
    void setFromPixel(double x, double y);
    // The handler of every coordinate box.
    void coordChanged();
    void setCoordText(int index, const std::optional<std::string>& text);
    void setPinPicture(const QPixmap& picture);

    QPoint markerPosition() const;
    QPoint pinPosition() const;
    QColor markerColour() const { return m_markerColour; }

    SpawnMap* MAPVC;
    QWidget* pointPed;
    QWidget* picPedCoords;
    QLabel* imgPedCoords;

  private:
    ServerModel& m_model;
    Form1& m_form1;
    QColor m_markerColour = Qt::white;
};

} // namespace brindle
