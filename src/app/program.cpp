#include "app/program.h"

#include "gamelink/gamelink.h"
#include "map/qtgamelinkhost.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace brindle {

namespace {

// The map window's controls and its first paint (the world map picture) are the largest
// pieces of start-up work. The map window still shows when and where it did; it makes its
// controls and draws once the main window has been drawn.
class MapAfterMainPaint : public QObject {
  public:
    MapAfterMainPaint(MapWindow& held, QWidget& first)
        : QObject(&held), m_held(held), m_first(first.windowHandle()), m_firstWidget(&first) {
        if (!m_first) {
            QTimer::singleShot(0, this, &MapAfterMainPaint::release);
            return;
        }
        held.setUpdatesEnabled(false);
        m_first->installEventFilter(this);
        first.installEventFilter(this); // widgets get their update requests themselves
        // A main window that is never exposed (started minimised) holds the map only briefly.
        QTimer::singleShot(500, this, &MapAfterMainPaint::release);
    }

    // A main window exposed again paints then; one that stays exposed paints at its next
    // update request. Either way the map goes after that paint.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Expose && watched == m_first && m_first->isExposed()) ||
            event->type() == QEvent::UpdateRequest)
            QTimer::singleShot(0, this, &MapAfterMainPaint::release);
        return QObject::eventFilter(watched, event);
    }

  private:
    void release() {
        if (m_released)
            return;
        m_released = true;
        if (m_first)
            m_first->removeEventFilter(this);
        if (m_firstWidget)
            m_firstWidget->removeEventFilter(this);
        m_held.buildControls();
        m_held.setUpdatesEnabled(true);
        // Not update(): the request that came while held was dropped and is not sent again.
        m_held.repaint();
        deleteLater();
    }

    MapWindow& m_held;
    QPointer<QWindow> m_first;
    QPointer<QWidget> m_firstWidget;
    bool m_released = false;
};

} // namespace

Program::Program(const ProgramSeams& seams)
    : map(nullptr, !seams.mapAfterMainWindow), m_mapAfterMainWindow(seams.mapAfterMainWindow) {
    if (seams.gameOs) {
        m_host = std::make_unique<QtGameLinkHost>(map, seams.dialogs, seams.clock);
        m_link = std::make_unique<GameLink>(*seams.gameOs, *m_host, seams.programFolder);
        map.setGameLink(*m_link);
    }
    m_window = std::make_unique<MainWindow>(MainWindowContext{
        model, tree, seams.dialogs, seams.clock, seams.programFolder, map, form1, seams.gameDir,
        m_link.get(), seams.editable ? &document : nullptr, seams.settings, seams.noGame});
}

void Program::startUp() {
    m_window->startUp();
    if (m_mapAfterMainWindow)
        new MapAfterMainPaint(map, *m_window);
}

// The main window first: it holds references to everything else.
Program::~Program() {
    m_window.reset();
}

} // namespace brindle
