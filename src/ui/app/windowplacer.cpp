/*
 * Turns Qt window geometry into plain rectangles, asks the placement rules for positions and
 * applies the answers with move and resize. The sizes callers pass for the main window are client
 * sizes, while the rules work on whole frames, so the decoration is added before a rule is asked
 * and taken off again before a resize. PlaceMapBeside does the main work; the other entry points
 * centre the main window first or wait for its exposure. With no screen known, no window is moved.
 */
#include "ui/app/windowplacer.h"

#include "core/app/placement.h"

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace brindle {

namespace {

PlaceRect Place(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// The room the window manager's frame takes around the client area.
QSize Decoration(const QWidget& window) {
    // A window not framed yet reports its client rectangle as its frame, which gives 0x0. An
    // 800x600 client in an 816x639 frame gives 16x39.
    return window.frameGeometry().size() - window.size();
}

// Waits for the first exposure of the main window, then places the map a turn later, when
// the events that came with the exposure (the frame's place and extents) have been handled.
class PlaceWhenExposed : public QObject {
  public:
    // Being a child of the main window, it goes with that window if no exposure ever comes;
    // otherwise it deletes itself after placing.
    PlaceWhenExposed(QWidget& main, QWidget& map, const QSize& mainSize, int reserve)
        : QObject(&main), m_main(&main), m_map(&map), m_size(mainSize), m_reserve(reserve) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // An expose event also arrives when a window stops being exposed, so the state is checked
        // as well. Removing the filter at once keeps later exposures from placing the map again
        // over the user's own choice.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            placeSoon();
        }
        return QObject::eventFilter(watched, event);
    }

    void placeSoon() {
        QTimer::singleShot(0, this, [this] {
            if (m_main && m_map)
                PlaceMapBeside(*m_main, *m_map, m_size, m_reserve);
            deleteLater();
        });
    }

  private:
    // Guarded pointers, as either window may be destroyed before the timer fires.
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_map;
    QSize m_size;
    int m_reserve;
};

} // namespace

void PlaceMapBeside(QWidget& main, QWidget& map, const QSize& mainSize, int reserve) {
    const QScreen* screen = main.screen();
    if (!screen)
        return;
    const PlaceRect work = Place(screen->availableGeometry());
    const QRect frame = main.frameGeometry();
    const QSize decoration = Decoration(main);
    // Takes the larger of the wanted and present size on each axis: mainSize 1000x700, a window
    // now at 1100x600 and a decoration of 16x39 give 1116x739.
    const QSize grown = mainSize.expandedTo(main.size()) + decoration;
    const QSize mapDecoration = Decoration(map).isEmpty() ? decoration : Decoration(map);
    const QSize mapFrame = map.size() + mapDecoration;
    const QSize least = map.minimumSize() + mapDecoration;
    const PlaceSize fitted =
        FitOnScreen(work, {mapFrame.width(), mapFrame.height()}, {least.width(), least.height()});
    // The fitted size is a frame size, but resize takes a client size, so the decoration comes
    // off.
    if (fitted != PlaceSize{mapFrame.width(), mapFrame.height()})
        map.resize(QSize(fitted.width, fitted.height) - mapDecoration);

    PlacePoint mainAt = KeepOnScreen(work, {frame.x(), frame.y(), grown.width(), grown.height()});
    const int reserved = reserve + decoration.width();
    const PlaceRect grownAt{mainAt.x, mainAt.y, grown.width(), grown.height()};
    // Room beside for the map and the docked ShowMe window where the screen has it, else for
    // the map alone.
    const PlacePoint roomy = MakeRoomBeside(work, grownAt, fitted.width + reserved);
    // A changed point is taken as the answer for the wider room; an unchanged one leads to a
    // second request for the map's width alone.
    mainAt = roomy != mainAt ? roomy : MakeRoomBeside(work, grownAt, fitted.width);
    if (mainAt != PlacePoint{frame.x(), frame.y()})
        main.move(mainAt.x, mainAt.y);

    // Uses the grown size even if the window has not reached it yet, so that its growth does not
    // cover the map.
    const PlacePoint mapAt =
        PlaceBesideReserving(work, {mainAt.x, mainAt.y, grown.width(), grown.height()},
                             fitted.width, fitted.height, reserved);
    map.move(mapAt.x, mapAt.y);
}

QPoint DockedPlace(const QWidget& main, const QRect& mainFrame, const QSize& formFrame) {
    const QScreen* screen = main.screen();
    if (!screen)
        return QPoint(mainFrame.x() + mainFrame.width(), mainFrame.y());
    const PlacePoint at =
        DockAtRightEdge(Place(screen->availableGeometry()), Place(mainFrame), formFrame.width(),
                        std::min(formFrame.height(), screen->availableGeometry().height()));
    return QPoint(at.x, at.y);
}

void PlaceMapBesideWhenShown(QWidget& main, QWidget& map, const QSize& mainSize, int reserve) {
    main.winId(); // the native window, so its exposure can be watched before it shows
    auto* placer = new PlaceWhenExposed(main, map, mainSize, reserve);
    if (main.windowHandle()->isExposed())
        placer->placeSoon(); // shown already: the frame is where the manager put it
    else
        main.windowHandle()->installEventFilter(placer);
}

// Minimised, maximised and full-screen windows are left alone, since their place is not a normal
// one to correct. The size is passed in so that it can differ from the window's present one.
void KeepOnItsScreen(QWidget& window, const QSize& size) {
    const QScreen* screen = window.screen();
    if (!screen || !window.isVisible() ||
        (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect frame = window.frameGeometry();
    const QSize framed = size + Decoration(window);
    const PlacePoint at = KeepOnScreen(Place(screen->availableGeometry()),
                                       {frame.x(), frame.y(), framed.width(), framed.height()});
    if (at != PlacePoint{frame.x(), frame.y()})
        window.move(at.x, at.y);
}

void PlaceBeforeShowing(QWidget& main, QWidget& map, const QSize& mainSize, int reserve) {
    const QScreen* screen = main.screen();
    if (screen && !main.isVisible()) {
        const QRect work = screen->availableGeometry();
        // With a work area 1920 wide, a main window of 1000 and a map of 800, both fit and the
        // main window starts 460 from the left. PlaceMapBeside then shifts it as needed.
        if (work.width() >= mainSize.width() + map.width())
            main.move(work.x() + (work.width() - mainSize.width()) / 2,
                      work.y() + std::max(0, (work.height() - mainSize.height()) / 2));
    }
    PlaceMapBeside(main, map, mainSize, reserve);
}

void BringBack(QWidget& window, bool activate) {
    // This also takes a maximised window back to its normal size.
    window.showNormal();
    window.raise();
    if (activate)
        window.activateWindow();
}

} // namespace brindle
