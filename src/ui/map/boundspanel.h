#pragma once

// The World Boundaries node's panel: the map window's four sides, its WorldBounds line with
// Copy and its status, beside the tree. Typing a side here is typing it under the map.

#include <QFrame>
#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brindle {

class MapWindow;

class BoundsPanel : public QFrame {
    Q_OBJECT
  public:
    explicit BoundsPanel(MapWindow& map, QWidget* parent = nullptr);
    // A side losing its focus as the panel goes confirms nothing.
    ~BoundsPanel() override;

    // Upper x, lower x, upper y, lower y.
    std::array<QLineEdit*, 4> sides{};
    QLineEdit* line = nullptr;
    QPushButton* copy = nullptr;
    QLabel* status = nullptr;

  private:
    void showMap();
    void sideTyped(int side);
    void markSide(int side, const std::string& problem);

    MapWindow& m_map;
    std::array<std::string, 4> m_shown{};
};

} // namespace brindle
