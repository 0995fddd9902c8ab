// The "ShowMe" window as a window: a tool window of the main window, above it only, with a
// frame the user can size, and never deleted by the window it belongs to.

#include "fixture.h"

#include "map/form1.h"

#include <QWindow>
#include <QtTest>
#include <memory>

using namespace brindle;
using namespace brindle::testing;

namespace {

// Empty when Form1 is a tool window of `owner` that stays above nothing else and that the
// window system frames with a border the user can drag: no title text, no buttons.
QString OwnershipProblem(const Form1& form1, const QWidget& owner) {
    const Qt::WindowFlags flags = form1.windowFlags();
    if (!form1.isWindow() || form1.windowType() != Qt::Tool)
        return "not a tool window";
    if (form1.parentWidget() != &owner)
        return "not owned by the main window";
    if (flags & Qt::WindowStaysOnTopHint)
        return "stays on top of every window";
    if (!form1.windowHandle())
        return "no window";
    if (form1.windowHandle()->transientParent() != owner.windowHandle())
        return "its window does not stand over the main window's";
    if (form1.windowHandle()->flags() & Qt::WindowStaysOnTopHint)
        return "its window stays on top of every window";
    // A customised window without a title hint gets no frame at all under X11.
    if ((flags & Qt::FramelessWindowHint) ||
        ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowTitleHint)))
        return "no frame";
    if (flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        return "buttons in its frame";
    if (!form1.windowTitle().trimmed().isEmpty())
        return "a title";
    if (form1.minimumWidth() >= form1.maximumWidth() ||
        form1.minimumHeight() >= form1.maximumHeight())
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
        w.FreeStuffTick();
        QVERIFY(h.form1.isVisible());
        QVERIFY2(OwnershipProblem(h.form1, w).isEmpty(), qPrintable(OwnershipProblem(h.form1, w)));

        // Hidden it gives its window back; the window made anew is owned the same way.
        w.ShowNodePanel("stat_weapon0a");
        w.FreeStuffTick();
        QTRY_VERIFY(!h.form1.windowHandle());
        w.ShowNodePanel("stat_position1b");
        w.FreeStuffTick();
        QVERIFY(h.form1.isVisible());
        QVERIFY2(OwnershipProblem(h.form1, w).isEmpty(), qPrintable(OwnershipProblem(h.form1, w)));

        // The user can make it wider; the docking keeps the width and sets the height.
        h.form1.resize(h.form1.width() + 40, h.form1.height());
        const int wider = h.form1.width();
        w.FreeStuffTick();
        QCOMPARE(h.form1.width(), wider);
        const QRect band = h.form1.findChild<QWidget*>("Label2")->geometry();
        QVERIFY2(
            band.left() <= 0 && band.right() >= wider - 1,
            qPrintable(QString("band %1..%2 of %3").arg(band.left()).arg(band.right()).arg(wider)));
    }

    // Start-up shows Form1 alone; the docking takes it over when it first shows it, not
    // while start-up still hides and shows the main window, and shows it once.
    void ownedFromItsFirstDocking() {
        QWidget owner;
        owner.show();
        Form1 form1;
        form1.show();
        DockForm1(form1, owner, false);
        QCOMPARE(form1.parentWidget(), nullptr);
        QVERIFY(!form1.isVisible());

        ShowCounter shows(form1);
        DockForm1(form1, owner, true);
        QCOMPARE(form1.parentWidget(), &owner);
        QVERIFY(form1.isVisible());
        QCOMPARE(shows.count, 1);
    }

    // Form1 is its maker's: an owner that goes first lets it go instead of deleting it, and
    // only the current owner does so.
    void outlivesItsOwners() {
        Form1 form1;
        auto first = std::make_unique<QWidget>();
        auto second = std::make_unique<QWidget>();
        first->show();
        second->show();

        DockForm1(form1, *first, true);
        QCOMPARE(form1.parentWidget(), first.get());
        QVERIFY(form1.isVisible());

        DockForm1(form1, *second, true);
        QCOMPARE(form1.parentWidget(), second.get());
        QVERIFY(form1.isVisible());
        first.reset();
        QCOMPARE(form1.parentWidget(), second.get());

        second.reset();
        QCOMPARE(form1.parentWidget(), nullptr);
        QVERIFY(form1.isWindow());
        QCOMPARE(form1.windowType(), Qt::Tool);
        QVERIFY(!(form1.windowFlags() & Qt::WindowStaysOnTopHint));
    }
};

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
