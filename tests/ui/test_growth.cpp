// The main window's growth to its working size, the size cap, and the two slides of the
// general panel. Ticks are driven by hand where the step sequence matters, and by the real
// timers where the point is that a timer stops itself.

#include "fixture.h"

#include "core/edit/windowgrowth.h"
#include "ui/general/generalpanel.h"
#include "ui/widgets/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>
#include <vector>

using namespace brindle;
using namespace brindle::testing;

namespace {

constexpr int kWait = 10000; // generous: a slow machine must not fail, only a stuck timer

// Lists the places an even slide should pass, leaving out the start because the recorders note
// nothing before the first tick. Range(8175, 180, 7) gives 8355, 8535 and so on up to 9435; a
// negative step counts down.
std::vector<int> Range(int from, int step, int count) {
    std::vector<int> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(from + step * i);
    return out;
}

// Turns a sequence into one string, so that a single QCOMPARE checks length, order and values
// together and a failure prints the numbers themselves. An empty sequence becomes an empty string.
QString Join(const std::vector<int>& values) {
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    return out.join(",");
}

// Ticks the alert slide by hand until a tick no longer moves the icon; returns the places
// after each moving tick.
std::vector<int> AlertTicksToRest(GeneralPanel& panel, int direction) {
    std::vector<int> places;
    // The guard ends the loop after 100 ticks if the icon never rests; the caller's comparison
    // then fails on the overlong list instead of the test hanging.
    for (int guard = 0; guard < 100; ++guard) {
        const int before = panel.imgUsersLeft();
        panel.tmrSlideTick(direction);
        // The tick that finds the icon at its end is not recorded, so a full slide gives 20 places
        // although its timer ticks 21 times.
        if (panel.imgUsersLeft() == before)
            break;
        places.push_back(panel.imgUsersLeft());
    }
    return places;
}

// The password row's top and its frame's height after one tick, in twips. They are kept as a pair
// because the tests check which of the two moved as well as how far.
struct RowState {
    int row;
    int frame;
    bool operator==(const RowState& o) const { return row == o.row && frame == o.frame; }
};

QString Describe(const std::vector<RowState>& states) {
    QStringList out;
    for (const RowState& s : states)
        out << QString("(%1,%2)").arg(s.row).arg(s.frame);
    return out.join(" ");
}

// Ticks the password slide by hand and records row and frame after each tick that changed either.
// Rest means that both stayed put, since the frame still moves when the row already stands still.
std::vector<RowState> PasswordTicksToRest(GeneralPanel& panel, int direction) {
    std::vector<RowState> states;
    for (int guard = 0; guard < 100; ++guard) {
        const PasswordRow before = panel.passwordRow();
        panel.PWSliderTick(direction);
        const PasswordRow after = panel.passwordRow();
        if (after.rowTop == before.rowTop && after.frameHeight == before.frameHeight)
            break;
        states.push_back({after.rowTop, after.frameHeight});
    }
    return states;
}

// Predicts a slide in which the row finishes its steps before the frame starts. RowSteps(720,
// 1215, 5, 5, 80) runs from (800,1215) to (1120,1215), then from (1120,1295) to (1120,1615). The
// += inside the braces carries the running position from one entry to the next.
std::vector<RowState> RowSteps(int row, int frame, int rowSteps, int frameSteps, int step) {
    std::vector<RowState> out;
    for (int i = 0; i < rowSteps; ++i)
        out.push_back({row += step, frame});
    for (int i = 0; i < frameSteps; ++i)
        out.push_back({row, frame += step});
    return out;
}

// The widgets stand where the panel says the row and frame are.
void VerifyPasswordWidgets(const GeneralPanel& panel) {
    // A failed QCOMPARE in here returns from this helper alone: the test is marked as failed, but
    // the calling slot carries on.
    const PasswordRow row = panel.passwordRow();
    QCOMPARE(panel.lblAdminPass->y(), Px(row.rowTop));
    QCOMPARE(panel.adminPasswordBox->y(), Px(row.rowTop));
    QCOMPARE(panel.reqAdminPass->y(), Px(row.rowTop));
    QCOMPARE(panel.Frame1->height(), Px(row.frameHeight));
}

} // namespace

// Each test builds its own Harness or GeneralPanel, so no size or slide position carries over to
// the next. Places are checked in twips first and in pixels through Px second, because at 15 twips
// to the pixel a step of 80 is no whole number of pixels.
class TestGrowth : public QObject {
    Q_OBJECT

  private slots:
    void readGrowsWindowInEightAndFortyFourTicks() {
        Harness h;
        MainWindow& w = h.w();
        // Built at the design size, which the cap trims at once.
        QCOMPARE(w.widthTwips(), 9511);
        QCOMPARE(w.heightTwips(), 9301);
        // Starting shrinks the window to its compact size, the point from which reading an ini
        // file makes it grow.
        h.startQuietly();
        QCOMPARE(w.widthTwips(), 8175);
        QCOMPARE(w.heightTwips(), 1410);

        // Connected after the window's own handlers, so each records the size its tick left.
        std::vector<int> widths, heights;
        QObject::connect(&w.expWidthTimer(), &QTimer::timeout, &w,
                         [&] { widths.push_back(w.widthTwips()); });
        QObject::connect(&w.expHeightTimer(), &QTimer::timeout, &w,
                         [&] { heights.push_back(w.heightTwips()); });

        h.readIni(SmallIni());
        // Shows that the growth did begin, whether it is still running or has already ticked.
        // Without this, the wait below would pass at once on timers that were never started.
        QVERIFY(w.expWidthTimer().isActive() || !widths.empty());
        QTRY_VERIFY_WITH_TIMEOUT(!w.expWidthTimer().isActive() && !w.expHeightTimer().isActive(),
                                 kWait);

        std::vector<int> expectedWidths = Range(8175, 180, 7); // 8355 .. 9435
        // One more full step would reach 9435 + 180 = 9615, past the cap, so the last tick sets
        // 9511 instead.
        expectedWidths.push_back(9511);
        std::vector<int> expectedHeights = Range(1410, 180, 43); // 1590 .. 9150
        // Likewise 9150 + 180 = 9330 gives way to 9301.
        expectedHeights.push_back(9301);
        QCOMPARE(Join(widths), Join(expectedWidths));
        QCOMPARE(Join(heights), Join(expectedHeights));

        QCOMPARE(w.widthTwips(), 9511);
        QCOMPARE(w.heightTwips(), 9301);
        QCOMPARE(w.size(), QSize(Px(9511), Px(9301)));
        // Stopped for good: nothing moves any more.
        QTest::qWait(50);
        // Seven full steps and the final one make 8, and 43 and one make 44. The casts give both
        // sides of QCOMPARE the same type.
        QCOMPARE(widths.size(), std::size_t(8));
        QCOMPARE(heights.size(), std::size_t(44));
    }

    // The window system tells of sizes asked for earlier (the design size the window was
    // mapped at, the compact one) only after the growth began: neither stops it.
    void lateWordsOfEarlierSizesLeaveTheGrowthAlone() {
        Harness h;
        MainWindow& w = h.w();
        h.startQuietly();
        h.readIni(SmallIni());
        // The height is the side to watch: it needs 44 ticks against 8 for the width, which leaves
        // room for both echoes while it still grows.
        QVERIFY(w.expHeightTimer().isActive());
        QTRY_VERIFY(w.heightTwips() > 1410);
        // The first size equals the goal of the growth, so a window that believed it could take
        // itself for finished; the second could throw it back to the start.
        for (const QSize twips : {QSize(9511, 9301), QSize(8175, 1410)}) {
            QResizeEvent echo(QSize(Px(twips.width()), Px(twips.height())), w.size());
            // As the window system sends it: sendEvent would mark it the program's own.
            QSpontaneKeyEvent::setSpontaneous(&echo);
            QCoreApplication::instance()->notify(&w, &echo);
            // A tick or two between the two words, as on a busy window system.
            const int before = w.heightTwips();
            // Waits for the height to move or the timer to stop, so a growth that was halted fails
            // on the next check instead of running into the timeout.
            QTRY_VERIFY(w.heightTwips() != before || !w.expHeightTimer().isActive());
            QVERIFY(w.expHeightTimer().isActive());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w.expWidthTimer().isActive() && !w.expHeightTimer().isActive(),
                                 kWait);
        QCOMPARE(QSize(w.widthTwips(), w.heightTwips()), QSize(9511, 9301));
        QCOMPARE(w.size(), QSize(Px(9511), Px(9301)));
    }

    void growthStepsByHand_data() {
        QTest::addColumn<bool>("width");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("sizes"); // after each step; the last step returns false
        QTest::newRow("width from compact")
            << true << 8175 << "8355,8535,8715,8895,9075,9255,9435,9511";
        // 9329 + 180 = 9509 is kept as an ordinary step, so another one is needed to reach 9511.
        QTest::newRow("width lands on threshold") << true << 9329 << "9509,9511";
        // 9330 + 180 = 9510 is still one short of the cap, yet the step goes straight to 9511 and
        // ends the growth.
        QTest::newRow("width one past") << true << 9330 << "9511";
        // A step at full size changes nothing and reports the end at once.
        QTest::newRow("width already capped") << true << 9511 << "9511";
        // 9120 + 180 = 9300 is the highest height kept as an ordinary step; from 9121 the sum is
        // 9301, the goal itself, and the growth ends there.
        QTest::newRow("height lands on threshold") << false << 9120 << "9300,9301";
        QTest::newRow("height one past") << false << 9121 << "9301";
        QString heights;
        for (int k = 1; k <= 43; ++k)
            heights += QString::number(1410 + 180 * k) + ",";
        QTest::newRow("height from compact") << false << 1410 << heights + "9301";
    }

    void growthStepsByHand() {
        QFETCH(bool, width);
        QFETCH(int, start);
        QFETCH(QString, sizes);
        Harness h;
        h.startQuietly();
        MainWindow& w = h.w();
        // The side not under test gets 5000, well below either cap, so any change to it must come
        // from the step function.
        w.setSizeTwips(width ? start : 5000, width ? 5000 : start);

        QStringList seen;
        for (int guard = 0; guard < 100; ++guard) {
            const bool more = width ? w.FormExpandWidth() : w.FormExpandHeight();
            // Noted before the result is looked at, because the step that returns false has still
            // set the final size.
            seen << QString::number(width ? w.widthTwips() : w.heightTwips());
            if (!more)
                break;
        }
        QCOMPARE(seen.join(","), sizes);
        QCOMPARE(width ? w.heightTwips() : w.widthTwips(), 5000); // the other side stays
        QCOMPARE(w.size(), QSize(Px(w.widthTwips()), Px(w.heightTwips())));
    }

    void sizeCapOnResize_data() {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSize>("twips");
        // A pixel is 15 twips, so 700 pixels ask for 10500 and both sides are cut.
        QTest::newRow("far beyond both") << QSize(700, 700) << QSize(9511, 9301);
        QTest::newRow("wider only") << QSize(640, 600) << QSize(9511, 9000);
        // 621 * 15 = 9315 is over the height cap of 9301, while 620 * 15 = 9300 in the next row
        // just fits and must not be rounded up to the cap.
        QTest::newRow("taller only") << QSize(600, 621) << QSize(9000, 9301);
        QTest::newRow("last kept height") << QSize(600, 620) << QSize(9000, 9300);
        QTest::newRow("last kept width") << QSize(633, 500) << QSize(9495, 7500);
        QTest::newRow("smaller is kept") << QSize(500, 400) << QSize(7500, 6000);
    }

    void sizeCapOnResize() {
        QFETCH(QSize, pixels);
        QFETCH(QSize, twips);
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        MainWindow& w = h.w();
        // The growth has to be over first, or its timers would go on changing the size that this
        // test sets.
        QTRY_VERIFY_WITH_TIMEOUT(!w.expWidthTimer().isActive() && !w.expHeightTimer().isActive(),
                                 kWait);

        // From a small size first, so every pixel size below is a change.
        w.resize(400, 300);
        QCoreApplication::processEvents();
        QCOMPARE(QSize(w.widthTwips(), w.heightTwips()), QSize(6000, 4500));
        w.resize(pixels); // as the user dragging the border
        QCoreApplication::processEvents();

        QCOMPARE(QSize(w.widthTwips(), w.heightTwips()), twips);
        QCOMPARE(w.size(), QSize(Px(twips.width()), Px(twips.height())));
    }

    void maximisedWindowStaysMaximised() {
        Harness h;
        h.startQuietly();
        MainWindow& w = h.w();
        w.showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(w.isMaximized(), kWait);
        // The maximised state can be reported before the new size arrives, so the width is waited
        // for separately. The screen must be wider than Px(9511) for this to succeed.
        QTRY_VERIFY_WITH_TIMEOUT(w.width() > Px(9511), kWait);
        // Lets pending events run, so that a cap applied in answer to the resize would show in the
        // checks below.
        QCoreApplication::processEvents();
        QVERIFY(w.isMaximized());
        QVERIFY(w.width() > Px(9511));
    }

    void alertSlidesOutAndBackByHand() {
        GeneralPanel panel;
        QCOMPARE(panel.imgUsersLeft(), 3000);

        const std::vector<int> out = AlertTicksToRest(panel, 0);
        QCOMPARE(Join(out), Join(Range(3000, 80, 20))); // 3080 .. 4600
        // The widget stands on a whole pixel while the panel keeps the exact twips; 4600 / 15 is
        // not a whole number.
        QCOMPARE(panel.imgUsers->x(), Px(4600));

        const std::vector<int> back = AlertTicksToRest(panel, 1);
        QCOMPARE(Join(back), Join(Range(4600, -80, 20))); // 4520 .. 3000
        QCOMPARE(panel.imgUsers->x(), Px(3000));
    }

    void alertReversalStaysOnTheGrid_data() {
        QTest::addColumn<int>("out");
        // A back value of 0 stands for returning all the way home, not for no steps back.
        QTest::addColumn<int>("back");
        QTest::newRow("out 1, back all") << 1 << 0;
        QTest::newRow("out 7, back all") << 7 << 0;
        QTest::newRow("out 19, back all") << 19 << 0;
        QTest::newRow("out 13, back 5, out again") << 13 << 5;
        QTest::newRow("out 3, back 2, out again") << 3 << 2;
    }

    void alertReversalStaysOnTheGrid() {
        QFETCH(int, out);
        QFETCH(int, back);
        GeneralPanel panel;
        for (int i = 0; i < out; ++i)
            panel.tmrSlideTick(0);
        QCOMPARE(panel.imgUsersLeft(), 3000 + 80 * out);

        if (back == 0) {
            const std::vector<int> home = AlertTicksToRest(panel, 1);
            QCOMPARE(Join(home), Join(Range(3000 + 80 * out, -80, out)));
            return;
        }
        for (int i = 0; i < back; ++i)
            panel.tmrSlideTick(1);
        // For out 13 and back 5 this is 3000 + 80 * 8 = 3640, which leaves (4600 - 3640) / 80 = 12
        // steps to the far end.
        const int at = 3000 + 80 * (out - back);
        QCOMPARE(panel.imgUsersLeft(), at);
        const std::vector<int> again = AlertTicksToRest(panel, 0);
        QCOMPARE(Join(again), Join(Range(at, 80, (4600 - at) / 80)));
    }

    void alertTimersStopThemselves() {
        GeneralPanel panel;
        const auto& timers = panel.slideTimers();
        int outTicks = 0, backTicks = 0;
        // Counting starts before the slide does, so the first tick is included. The stopping tick
        // counts too, since stopping a timer does not cancel the remaining slots of the timeout
        // being delivered.
        QObject::connect(&timers[0], &QTimer::timeout, &panel, [&] { ++outTicks; });
        QObject::connect(&timers[1], &QTimer::timeout, &panel, [&] { ++backTicks; });

        panel.ShowUsersAlert();
        QVERIFY(timers[0].isActive());
        QVERIFY(!timers[1].isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!timers[0].isActive(), kWait);
        QCOMPARE(panel.imgUsersLeft(), 4600);
        QCOMPARE(outTicks, 21); // 20 steps, then the tick that stops

        panel.HideUsersAlert();
        QVERIFY(timers[1].isActive());
        QVERIFY(!timers[0].isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!timers[1].isActive(), kWait);
        QCOMPARE(panel.imgUsersLeft(), 3000);
        QCOMPARE(backTicks, 21);
    }

    void passwordSlidesByHand() {
        GeneralPanel panel;
        QCOMPARE(panel.passwordRow().rowTop, 720);
        QCOMPARE(panel.passwordRow().frameHeight, 1215);
        VerifyPasswordWidgets(panel);

        auto open = PasswordTicksToRest(panel, 0);
        QCOMPARE(Describe(open), Describe(RowSteps(720, 1215, 5, 5, 80)));
        VerifyPasswordWidgets(panel); // row 1120, frame 1615

        auto close = PasswordTicksToRest(panel, 1);
        // Closing takes six steps for each part, not five, and rests at 640 and 1135, one step
        // beyond where a new panel starts. Reopening therefore takes six steps as well.
        QCOMPARE(Describe(close), Describe(RowSteps(1120, 1615, 6, 6, -80)));
        VerifyPasswordWidgets(panel); // row 640, frame 1135

        auto reopen = PasswordTicksToRest(panel, 0);
        QCOMPARE(Describe(reopen), Describe(RowSteps(640, 1135, 6, 6, 80)));
        QCOMPARE(panel.passwordRow().rowTop, 1120);
        QCOMPARE(panel.passwordRow().frameHeight, 1615);
        VerifyPasswordWidgets(panel);
    }

    void passwordTimersStopThemselves() {
        GeneralPanel panel;
        const auto& timers = panel.passwordTimers();
        int openTicks = 0, closeTicks = 0;
        QObject::connect(&timers[0], &QTimer::timeout, &panel, [&] { ++openTicks; });
        QObject::connect(&timers[1], &QTimer::timeout, &panel, [&] { ++closeTicks; });

        panel.SlidePasswordOpen();
        QVERIFY(timers[0].isActive() && !timers[1].isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!timers[0].isActive(), kWait);
        // Five row steps, five frame steps and the tick that stops; the close below needs 6 + 6 +
        // 1 = 13.
        QCOMPARE(openTicks, 11);
        QCOMPARE(panel.passwordRow().rowTop, 1120);
        QCOMPARE(panel.passwordRow().frameHeight, 1615);

        panel.SlidePasswordClosed();
        QVERIFY(timers[1].isActive() && !timers[0].isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!timers[1].isActive(), kWait);
        QCOMPARE(closeTicks, 13);
        QCOMPARE(panel.passwordRow().rowTop, 640);
        QCOMPARE(panel.passwordRow().frameHeight, 1135);
        VerifyPasswordWidgets(panel);
    }

    // No event loop runs between these calls, so no tick can interfere: the timer states show what
    // the calls themselves started and stopped.
    void startingOneSlideStopsTheOther() {
        GeneralPanel panel;
        panel.SlidePasswordOpen();
        panel.SlidePasswordClosed();
        QVERIFY(!panel.passwordTimers()[0].isActive());
        QVERIFY(panel.passwordTimers()[1].isActive());
        panel.SlidePasswordOpen();
        QVERIFY(panel.passwordTimers()[0].isActive());
        QVERIFY(!panel.passwordTimers()[1].isActive());

        panel.ShowUsersAlert();
        panel.HideUsersAlert();
        QVERIFY(!panel.slideTimers()[0].isActive());
        QVERIFY(panel.slideTimers()[1].isActive());
    }
};

QTEST_MAIN(TestGrowth)
#include "test_growth.moc"
