#pragma once

// The narrow "ShowMe" window that docks to the main window's right edge while a spawn
// point is edited.

#include <QWidget>
#include <array>
#include <functional>

class QLineEdit;

namespace brindle {

class ShowMeWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ShowMeWindow(QWidget* parent = nullptr);
    // The x, y and z boxes. The controls are made at the first use: a start shows the window
    // only for a moment, undrawn.
    const std::array<QLineEdit*, 3>& coords();
    bool controlsBuilt() const { return m_built; }

    // The one window ShowMeWindow stays above, as its tool window; others (the map) may cover it.
    // ShowMeWindow stays its maker's to delete: it leaves the owner before the owner deletes its
    // children. A change of owner hides it; the docking shows it where it belongs.
    void setOwner(QWidget& owner);

  protected:
    void showEvent(QShowEvent* event) override;
    // Hidden most of the time, beside the spawn panel only: while hidden it gives back its
    // window and the picture behind it, and makes them anew when shown.
    void hideEvent(QHideEvent* event) override;
    // The heading's band spans the window at any width the user drags it to.
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildControls();
    // Its parts: the heading band, one axis caption and box, the buttons below.
    void buildHeading();
    QLineEdit* buildCoordRow(QWidget& picture, int index, const char* axis, const char* colour,
                             int left);
    void buildActions(QWidget& picture);
    // The heading's band spans the window's width.
    void fitHeading();

    std::array<QLineEdit*, 3> m_coords{};
    bool m_built = false;
    QMetaObject::Connection m_ownerGone;
    QWidget* m_band = nullptr;
    QWidget* m_heading = nullptr;
};

// Where ShowMeWindow's frame goes for the main window's frame: the screen's say.
using DockPlace = std::function<QPoint(const QRect& mainFrame, const QSize& formFrame)>;

// One tick of the docking timer: beside the main window, owned by it from the first time on,
// while the spawn panel shows; hidden otherwise. Without `place`, just right of the main
// window's frame.
void DockForm1(ShowMeWindow& showMe, QWidget& mainWindow, bool spawnPanelVisible,
               const DockPlace& place = {});

} // namespace brindle
