#include "ui/app/program.h"

#include "core/gamelink/gamelink.h"
#include "ui/map/qtgamelinkhost.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>

namespace brindle {

namespace {

// The map window's controls and its first paint (the world map picture) are the largest
// pieces of start-up work. The map window still shows when and where it did; it makes its
// controls and draws once the main window has been drawn. A file to read goes first: it is
// read after the main window's first paint and the map waits for the paint that shows it.
class MapAfterMainPaint : public QObject {
  public:
    MapAfterMainPaint(MapWindow& held, QWidget& first, std::function<void()> then)
        : QObject(&held), m_held(held), m_first(first.windowHandle()), m_firstWidget(&first),
          m_then(std::move(then)) {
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
        if (!m_due &&
            ((event->type() == QEvent::Expose && watched == m_first && m_first->isExposed()) ||
             event->type() == QEvent::UpdateRequest)) {
            m_due = true;
            QTimer::singleShot(0, this, &MapAfterMainPaint::release);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void release() {
        m_due = false;
        if (m_released)
            return;
        if (m_then) {
            const std::function<void()> then = std::move(m_then);
            m_then = nullptr;
            then();
            QTimer::singleShot(500, this, &MapAfterMainPaint::release); // as above
            return;
        }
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
    std::function<void()> m_then;
    bool m_released = false;
    bool m_due = false; // a release is queued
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
        model, tree, seams.dialogs, seams.clock, seams.programFolder, map, showMe, seams.gameDir,
        m_link.get(), seams.editable ? &document : nullptr, seams.settings, seams.noGame});
}

void Program::startUp(std::optional<std::string> file) {
    m_window->startUp();
    std::function<void()> read;
    if (file)
        read = [window = m_window.get(), path = std::move(*file)] { window->ParseINI(path); };
    if (m_mapAfterMainWindow)
        new MapAfterMainPaint(map, *m_window, std::move(read));
    else if (read)
        read();
}

// The main window first: it holds references to everything else.
Program::~Program() {
    m_window.reset();
}

} // namespace brindle
