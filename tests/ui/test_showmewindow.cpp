// The "ShowMe" window as a window: a tool window of the main window, above it only, with a
// frame the user can size, and never deleted by the window it belongs to.

#include "fixture.h"

#include "ui/classes/showmewindow.h"

#include <QWindow>
#include <QtTest>
#include <memory>

using namespace brindle;
using namespace brindle::testing;

namespace {

// Empty when ShowMeWindow is a tool window of `owner` that stays above nothing else and that the
// window system frames with a border the user can drag: no title text, no buttons.
QString OwnershipProblem(const ShowMeWindow& showMe, const QWidget& owner) {
    const Qt::WindowFlags flags = showMe.windowFlags();
    if (!showMe.isWindow() || showMe.windowType() != Qt::Tool)
        return "not a tool window";
    if (showMe.parentWidget() != &owner)
        return "not owned by the main window";
    if (flags & Qt::WindowStaysOnTopHint)
        return "stays on top of every window";
    if (!showMe.windowHandle())
        return "no window";
    if (showMe.windowHandle()->transientParent() != owner.windowHandle())
        return "its window does not stand over the main window's";
    if (showMe.windowHandle()->flags() & Qt::WindowStaysOnTopHint)
        return "its window stays on top of every window";
    // A customised window without a title hint gets no frame at all under X11.
    if ((flags & Qt::FramelessWindowHint) ||
        ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowTitleHint)))
        return "no frame";
    if (flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        return "buttons in its frame";
    if (!showMe.windowTitle().trimmed().isEmpty())
        return "a title";
    if (showMe.minimumWidth() >= showMe.maximumWidth() ||
        showMe.minimumHeight() >= showMe.maximumHeight())
        return "a fixed size";
    return {};
}

// Counts the times a widget is shown.
struct ShowCounter : QObject {
    explicit ShowCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

  private slots:
    void toolWindowOfTheMainWindowWhileDocked() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        MainWindow& w = h.w();
        w.show();

        w.ShowNodePanel("stat_position0a");
        w.dockShowMeTick();
        QVERIFY(h.showMe.isVisible());
        QVERIFY2(OwnershipProblem(h.showMe, w).isEmpty(),
                 qPrintable(OwnershipProblem(h.showMe, w)));

        // Hidden it gives its window back; the window made anew is owned the same way.
        w.ShowNodePanel("stat_weapon0a");
        w.dockShowMeTick();
        QTRY_VERIFY(!h.showMe.windowHandle());
        w.ShowNodePanel("stat_position1b");
        w.dockShowMeTick();
        QVERIFY(h.showMe.isVisible());
        QVERIFY2(OwnershipProblem(h.showMe, w).isEmpty(),
                 qPrintable(OwnershipProblem(h.showMe, w)));

        // The user can make it wider; the docking keeps the width and sets the height.
        h.showMe.resize(h.showMe.width() + 40, h.showMe.height());
        const int wider = h.showMe.width();
        w.dockShowMeTick();
        QCOMPARE(h.showMe.width(), wider);
        const QRect band = h.showMe.findChild<QWidget*>("Label2")->geometry();
        QVERIFY2(
            band.left() <= 0 && band.right() >= wider - 1,
            qPrintable(QString("band %1..%2 of %3").arg(band.left()).arg(band.right()).arg(wider)));
    }

    // Start-up shows ShowMeWindow alone; the docking takes it over when it first shows it, not
    // while start-up still hides and shows the main window, and shows it once.
    void ownedFromItsFirstDocking() {
        QWidget owner;
        owner.show();
        ShowMeWindow showMe;
        showMe.show();
        DockForm1(showMe, owner, false);
        QCOMPARE(showMe.parentWidget(), nullptr);
        QVERIFY(!showMe.isVisible());

        ShowCounter shows(showMe);
        DockForm1(showMe, owner, true);
        QCOMPARE(showMe.parentWidget(), &owner);
        QVERIFY(showMe.isVisible());
        QCOMPARE(shows.count, 1);
    }

    // ShowMeWindow is its maker's: an owner that goes first lets it go instead of deleting it, and
    // only the current owner does so.
    void outlivesItsOwners() {
        ShowMeWindow showMe;
        auto first = std::make_unique<QWidget>();
        auto second = std::make_unique<QWidget>();
        first->show();
        second->show();

        DockForm1(showMe, *first, true);
        QCOMPARE(showMe.parentWidget(), first.get());
        QVERIFY(showMe.isVisible());

        DockForm1(showMe, *second, true);
        QCOMPARE(showMe.parentWidget(), second.get());
        QVERIFY(showMe.isVisible());
        first.reset();
        QCOMPARE(showMe.parentWidget(), second.get());

        second.reset();
        QCOMPARE(showMe.parentWidget(), nullptr);
        QVERIFY(showMe.isWindow());
        QCOMPARE(showMe.windowType(), Qt::Tool);
        QVERIFY(!(showMe.windowFlags() & Qt::WindowStaysOnTopHint));
    }
};

QTEST_MAIN(TestForm1)
#include "test_showmewindow.moc"
