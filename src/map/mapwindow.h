#pragma once

// The "World Boundaries" window: the 560-pixel world map on which a rectangle is dragged,
// the four bounds and the composed "WorldBounds = ..." line, and the game link's log.

#include "gamelink/gamelink.h"
#include "map/boundseditor.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

class QPlainTextEdit;
class QLineEdit;
class QLabel;
class QCheckBox;
class QPushButton;

namespace brindle {

class ServerDocument;
struct DocumentChange;

class MapWindow : public QWidget {
    Q_OBJECT
  public:
    // Until a game link is set, the game side of the mouse handling finds no game.
    explicit MapWindow(QWidget* parent = nullptr);
    void setGameLink(GameLink& link);
    // A drag that composes a line becomes the file's world bounds (one step), and the box
    // follows the file's value when undo or redo changes it.
    void setDocument(ServerDocument& document);
    // Asked before the window closes (and the program with it); false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

    // The Z and X keys' timer tick (public so tests drive it).
    void KeyTimerTick();
    const QTimer& keyTimer() const { return m_keyTimer; }

    // Places the rectangle of an INI's worldbounds value; a value that cannot be placed
    // leaves everything as it was and says why in the debug box.
    void ArrangeTests(const std::string& worldBounds);
    // Appends a line to the game-link log ("showme debug").
    void DEBG(const std::string& what);

    const BoundsEditor& editor() const { return m_editor; }
    QString debugText() const;
    QString worldBoundsText() const;
    QString statusText() const;
    QString coordinatesText() const;
    QString mouseWorldText() const;
    QLineEdit* valueBox(int index) const { return m_values[static_cast<std::size_t>(index)]; }
    QPushButton* copyButton() const { return m_copy; }
    QCheckBox* renderIngame() const { return m_renderIngame; }

  signals:
    // Closing the map window ends the program.
    void closed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void showState();
    QRect outlineRect() const;
    // The box a launch shows in the game: the file's world bounds where they place on the
    // map, else the square drawn last.
    WorldBox shownBox() const;

    void renderIngameClicked(bool ticked);
    void documentChanged(const DocumentChange& change);

    NoGameLink m_noGame;
    BoundsEditor m_editor;
    GameLink* m_link = nullptr;
    QTimer m_keyTimer;
    QRect m_drawnOutline;
    QLabel* m_lblCoordinates;
    QLabel* m_lblStatus;
    QLabel* m_mouseWorld;
    std::array<QLineEdit*, 4> m_values{};
    QPlainTextEdit* m_worldBounds;
    QPushButton* m_copy;
    QCheckBox* m_renderIngame;
    QPlainTextEdit* m_debug;
    ServerDocument* m_document = nullptr;
    bool m_dragDrawn = false; // a left drag drew since its press
    bool m_editing = false;   // our own step: the box already shows it
    std::function<bool()> m_closeGuard;
};

} // namespace brindle
