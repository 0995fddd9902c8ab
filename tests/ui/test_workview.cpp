// The working view at any size of the main window: at the working size every part stands at
// its design place; maximised, the tree, the panel area and the log share the whole window,
// the handle between tree and panels moves and is remembered; and at every size no control of
// one part covers a control of another.

#include "fixture.h"

#include "core/edit/windowgrowth.h"
#include "ui/app/worklayout.h"
#include "ui/tree/toolbar.h"
#include "ui/vehicles/vehiclepanel.h"
#include "ui/widgets/twips.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

constexpr int kWait = 10000;

QRect InWindow(const QWidget& widget) {
    return QRect(widget.mapTo(widget.window(), QPoint()), widget.size());
}

// What shows of a widget: its rectangle cut by every container it sits in.
QRect Seen(const QWidget& widget) {
    QRect seen = InWindow(widget);
    for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        seen &= up->isWindow() ? up->rect() : InWindow(*up);
    return seen;
}

// The visible controls of a part: a list or text box as a whole, else the innermost widgets.
void Controls(QWidget& part, QList<QWidget*>& out) {
    if (!part.isVisible())
        return;
    const QList<QWidget*> children = part.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    bool anyShown = false;
    if (!qobject_cast<QAbstractScrollArea*>(&part))
        for (QWidget* child : children)
            if (child->isVisible() && !child->isWindow()) {
                anyShown = true;
                Controls(*child, out);
            }
    if (!anyShown && !Seen(part).isEmpty())
        out << &part;
}

struct Part {
    QString name;
    QWidget* widget;
    // At their design places the tree's last column and row lie under the panels and the
    // log: that much of it is not its own.
    int sharedEdge = 0;
};

// No control of one part shares a pixel on the screen with a control of another.
void VerifyNoOverlap(const QList<Part>& parts, const QString& where) {
    struct Seen_ {
        QString part;
        QString name;
        QRect rect;
    };
    QList<QList<Seen_>> all;
    for (const Part& part : parts) {
        QList<QWidget*> list;
        Controls(*part.widget, list);
        QList<Seen_> seen;
        for (QWidget* control : list)
            seen.append({part.name, control->objectName(),
                         Seen(*control).adjusted(0, 0, -part.sharedEdge, -part.sharedEdge)});
        all.append(seen);
    }
    for (qsizetype i = 0; i < all.size(); ++i)
        for (qsizetype j = i + 1; j < all.size(); ++j)
            for (const Seen_& a : all[i])
                for (const Seen_& b : all[j]) {
                    const QRect both = a.rect & b.rect;
                    QVERIFY2(both.isEmpty(),
                             qPrintable(QStringLiteral("%1: %2 %3 covers %4 %5 at %6,%7 %8x%9")
                                            .arg(where, a.part, a.name, b.part, b.name)
                                            .arg(both.x())
                                            .arg(both.y())
                                            .arg(both.width())
                                            .arg(both.height())));
                }
}

QScrollArea& PanelArea(MainWindow& w) {
    return *w.findChild<QScrollArea*>("panelArea");
}

void ReadAndGrow(Harness& h) {
    h.startQuietly();
    h.readIni(SmallIni());
    QTRY_VERIFY_WITH_TIMEOUT(
        !h.w().expWidthTimer().isActive() && !h.w().expHeightTimer().isActive(), kWait);
}

// Shows panel `index` (0 to 4), or the vehicle panel for 5.
void ShowPart(MainWindow& w, int index) {
    w.ShowPanel(index < 5 ? index : -1);
    if (index == 5)
        w.vehiclePanel().show();
    QCoreApplication::processEvents();
}

QWidget& ShownPanel(MainWindow& w, int index) {
    return index < 5 ? w.panel(index) : static_cast<QWidget&>(w.vehiclePanel());
}

void Maximise(MainWindow& w) {
    w.showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(w.isMaximized(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(w.width() > Px(9511), kWait);
    QCoreApplication::processEvents();
}

} // namespace

class TestWorkView : public QObject {
    Q_OBJECT

  private slots:
    void designPlacesAtTheWorkingSize() {
        Harness h;
        ReadAndGrow(h);
        MainWindow& w = h.w();
        QWidget* central = w.centralWidget();
        const auto at = [central](const QWidget& part) {
            return QRect(part.mapTo(central, QPoint()), part.size());
        };
        QCOMPARE(at(w.treeView()), TwRect(120, 120, 3735, 7215));
        QCOMPARE(at(w.toolBar()), TwRect(3840, 120, 5295, 615));
        QCOMPARE(at(w.debugLogBox()), TwRect(120, 7320, 9015, 1215));
        for (int index = 0; index < 6; ++index) {
            ShowPart(w, index);
            const QWidget& panel = ShownPanel(w, index);
            QCOMPARE(at(panel).topLeft(), TwRect(3840, 720, 0, 0).topLeft());
            QCOMPARE(panel.width(), Px(5295));
            // Only the model panel is taller than the room above the log: it alone scrolls.
            QCOMPARE(PanelArea(w).verticalScrollBar()->isVisible(), index == 2);
            QVERIFY(!PanelArea(w).horizontalScrollBar()->isVisible());
        }
        QVERIFY(!w.workLayout().handle().isVisible());
    }

    void narrowedWindowScrollsItsPanels() {
        Harness h;
        ReadAndGrow(h);
        MainWindow& w = h.w();
        ShowPart(w, 0);
        w.resize(450, 420);
        QCoreApplication::processEvents();
        const QWidget* central = w.centralWidget();
        // The panel area ends at the window's edge less the margin, and scrolls there.
        QScrollArea& area = PanelArea(w);
        QCOMPARE(area.geometry().right(), central->width() - 9);
        QCOMPARE(area.geometry().bottom(), central->height() - 9);
        QVERIFY(area.horizontalScrollBar()->isVisible());
        QVERIFY(area.verticalScrollBar()->isVisible());
        QCOMPARE(w.treeView().geometry(), TwRect(120, 120, 3735, 7215));
        QCOMPARE(w.panel(0).mapTo(central, QPoint()), TwRect(3840, 720, 0, 0).topLeft());
        // Back at the working size, back at the design places.
        w.setSizeTwips(Geometry::CappedWidth, Geometry::CappedHeight);
        QCoreApplication::processEvents();
        QCOMPARE(w.treeView().geometry(), TwRect(120, 120, 3735, 7215));
        QCOMPARE(w.debugLogBox().geometry(), TwRect(120, 7320, 9015, 1215));
        QVERIFY(!area.horizontalScrollBar()->isVisible());
    }

    void modelPanelScrollsAboveTheLog() {
        Harness h;
        ReadAndGrow(h);
        MainWindow& w = h.w();
        ShowPart(w, 2);
        const QRect log = Seen(w.debugLogBox());
        QListWidget* list = w.panel(2).findChild<QListWidget*>();
        QVERIFY(list);
        QVERIFY(!(Seen(*list) & log).intersects(log));
        // Scrolled to the end, the whole list shows, still above the log.
        QScrollBar* bar = PanelArea(w).verticalScrollBar();
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(Seen(*list).size(), list->size());
        QVERIFY(Seen(*list).bottom() < log.top());
    }

    void maximisedTheWholeWindowIsUsed() {
        Harness h;
        ReadAndGrow(h);
        MainWindow& w = h.w();
        ShowPart(w, 0);
        const QSize designTree = w.treeView().size();
        const QSize designLog = w.debugLogBox().size();
        Maximise(w);
        QWidget* central = w.centralWidget();
        const auto at = [central](const QWidget& part) {
            return QRect(part.mapTo(central, QPoint()), part.size());
        };
        const QRect tree = at(w.treeView()), log = at(w.debugLogBox());
        const QRect area = at(PanelArea(w)), handle = at(w.workLayout().handle());
        QVERIFY(w.workLayout().handle().isVisible());
        QCOMPARE(log.width(), central->width() - 16);
        QCOMPARE(log.bottom(), central->height() - 9);
        QVERIFY(log.height() > designLog.height());
        QVERIFY(tree.height() > designTree.height());
        // Side by side: tree, handle, panel area to the right edge; the log under them all.
        QCOMPARE(handle.left(), tree.right() + 1);
        QCOMPARE(area.left(), handle.right() + 1);
        QCOMPARE(area.right(), central->width() - 9);
        QCOMPARE(at(w.toolBar()).left(), area.left());
        QCOMPARE(log.top(), tree.bottom() + 1);
        QCOMPARE(log.top(), area.bottom() + 1);
        // The panels keep their size at the area's top-left; the tallest fits without scrolling.
        for (int index = 0; index < 6; ++index) {
            ShowPart(w, index);
            const QWidget& panel = ShownPanel(w, index);
            QCOMPARE(at(panel).topLeft(), area.topLeft());
            QCOMPARE(panel.width(), Px(5295));
            QVERIFY(!PanelArea(w).verticalScrollBar()->isVisible());
        }
        // Back to normal, back to the design places.
        w.showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isMaximized(), kWait);
        QCoreApplication::processEvents();
        QCOMPARE(at(w.treeView()), TwRect(120, 120, 3735, 7215));
        QCOMPARE(at(w.debugLogBox()), TwRect(120, 7320, 9015, 1215));
        QVERIFY(!w.workLayout().handle().isVisible());
    }

    void debugOutputKeepsAMaximisedWindowMaximised() {
        Harness h;
        ReadAndGrow(h);
        MainWindow& w = h.w();
        Maximise(w);
        const QSize filled = w.size();
        w.showDebugOutput();
        QCoreApplication::processEvents();
        QVERIFY(w.isMaximized());
        QCOMPARE(w.size(), filled);
        QCOMPARE(w.debugLogBox().width(), w.centralWidget()->width() - 16);
    }

    void handleMovesTheTreesEdgeAndIsRemembered() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("brindle.ini"), QSettings::IniFormat);
        {
            Harness h(std::nullopt, &settings);
            ReadAndGrow(h);
            MainWindow& w = h.w();
            Maximise(w);
            SplitHandle& handle = w.workLayout().handle();
            const int before = w.treeView().width();
            const QPoint middle = handle.rect().center();
            SendMouse(&handle, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
            SendMouse(&handle, QEvent::MouseMove, middle + QPoint(60, 0), Qt::NoButton,
                      Qt::LeftButton);
            SendMouse(&handle, QEvent::MouseButtonRelease, middle + QPoint(60, 0), Qt::LeftButton,
                      Qt::NoButton);
            QCOMPARE(w.treeView().width(), before + 60);
            QCOMPARE(PanelArea(w).x(), handle.geometry().right() + 1);
            // Never so wide that the panels lose their width, nor narrower than the least.
            w.workLayout().setTreeWidth(100000);
            QVERIFY(PanelArea(w).width() >= Px(5295));
            w.workLayout().setTreeWidth(before + 60);
            w.workLayout().setTreeWidth(1);
            QCOMPARE(w.treeView().width(), WorkPlaces::MinTreeWidth);
            w.workLayout().setTreeWidth(before + 60);
        }
        QCOMPARE(settings.value("workView/treeWidth").toInt(), 249 + 60);
        Harness h(std::nullopt, &settings);
        ReadAndGrow(h);
        QCOMPARE(h.w().treeView().width(), Px(3735)); // not maximised: the design place
        Maximise(h.w());
        QCOMPARE(h.w().treeView().width(), 249 + 60);
    }

    void layoutRules_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("treeWidth");
        QTest::addColumn<QRect>("tree");
        QTest::addColumn<QRect>("panels");
        QTest::addColumn<QRect>("log");
        // Large: the tallest panel (529) fits under the tool bar, the log takes the rest.
        QTest::newRow("1920x1010") << QSize(1920, 1010) << 249 << QRect(8, 8, 249, 569)
                                   << QRect(263, 48, 1649, 529) << QRect(8, 577, 1904, 425);
        // Small: the log keeps its least height, the panels scroll in what is left.
        QTest::newRow("853x430") << QSize(853, 430) << 249 << QRect(8, 8, 249, 333)
                                 << QRect(263, 48, 582, 293) << QRect(8, 341, 837, 81);
        // Too narrow for the asked tree: the panels keep their width and a scroll bar.
        QTest::newRow("600x500 wide tree") << QSize(600, 500) << 400 << QRect(8, 8, 209, 403)
                                           << QRect(223, 48, 369, 363) << QRect(8, 411, 584, 81);
        // Tiny: nothing below its least, the parts run off the window rather than overlap.
        QTest::newRow("200x150") << QSize(200, 150) << 249 << QRect(8, 8, 120, 160)
                                 << QRect(134, 48, 58, 120) << QRect(8, 168, 184, 0);
    }
    void layoutRules() {
        QFETCH(QSize, area);
        QFETCH(int, treeWidth);
        QFETCH(QRect, tree);
        QFETCH(QRect, panels);
        QFETCH(QRect, log);
        const WorkRects r = LayOutWork(area, true, treeWidth, 529, 16, QRect(1, 2, 3, 4));
        QCOMPARE(r.tree, tree);
        QCOMPARE(r.panels, panels);
        QCOMPARE(r.log, log);
        QCOMPARE(r.handle, QRect(tree.right() + 1, 8, WorkPlaces::HandleWidth, tree.height()));
        QCOMPARE(r.toolbar, QRect(panels.x(), 8, 353, 41));
        QVERIFY(!r.log.intersects(r.panels) && !r.log.intersects(r.tree));
        // Not maximised: the design places, the log where it was put; the panel area cut at the
        // window's edge less its margin where the window is smaller.
        const QRect designLog(8, 488, 601, 81);
        const WorkRects design = LayOutWork(area, false, treeWidth, 529, 16, designLog);
        const QRect inside(0, 0, area.width() - 8, area.height() - 8);
        const auto verifyCut = [&](const QRect& part, const QRect& full) {
            QCOMPARE(part.topLeft(), full.topLeft());
            if ((full & inside).isEmpty())
                QVERIFY(part.isEmpty());
            else
                QCOMPARE(part.size(), (full & inside).size());
        };
        QCOMPARE(design.tree, TwRect(120, 120, 3735, 7215));
        verifyCut(design.panels, QRect(256, 48, 353 + 16, 440));
        QCOMPARE(design.log, designLog);
        QVERIFY(design.handle.isEmpty());
    }

    void stageHeightScrollsOnlyWhatDoesNotFit() {
        QCOMPARE(PanelStageHeight(529, 440), 529);
        QCOMPARE(PanelStageHeight(441, 440), 440); // the shared border row
        QCOMPARE(PanelStageHeight(442, 440), 442);
        QCOMPARE(PanelStageHeight(300, 440), 300);
    }

    void noControlCoversAnother_data() {
        QTest::addColumn<int>("panel");
        for (int i = 0; i < 6; ++i)
            QTest::addRow("panel %d", i) << i;
    }
    void noControlCoversAnother() {
        QFETCH(int, panel);
        Harness h;
        ReadAndGrow(h);
        MainWindow& w = h.w();
        const auto walk = [&](const QString& where) {
            ShowPart(w, panel);
            w.toolBar().show();
            VerifyNoOverlap({{"tree", &w.treeView(), w.isMaximized() ? 0 : 1},
                             {"tool bar", &w.toolBar()},
                             {"panel", &ShownPanel(w, panel)},
                             {"log", &w.debugLogBox()}},
                            where);
        };
        walk("working size");
        w.resize(Px(Geometry::CompactWidth), Px(Geometry::CompactHeight));
        QCoreApplication::processEvents();
        walk("compact size");
        Maximise(w);
        walk("maximised");
        w.workLayout().setTreeWidth(100000);
        walk("maximised, wide tree");
        // The least a maximised window gets, a small screen's work area at scale 1.5 under a
        // menu bar; the test platform's screen is larger, so the view is given it directly.
        w.workLayout().setTreeWidth(249);
        w.centralWidget()->resize(853, 430);
        QVERIFY(w.isMaximized());
        walk("maximised, small");
        w.workLayout().setTreeWidth(100000);
        walk("maximised, small, wide tree");
    }
};

QTEST_MAIN(TestWorkView)
#include "test_workview.moc"
