// The mouse wheel changes a drop-down only when the user has put the focus in it: turning the
// wheel over the panels on the way to somewhere else changes no class.

#include "fixture.h"

#include "core/text/textutil.h"
#include "ui/classes/weaponpanel.h"

#include <QComboBox>
#include <QWheelEvent>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

const std::string kLine = "0 12 1.5 2.5 3.5 0 22 100 24 5 25 7";

QByteArray Ini() {
    return QByteArray::fromStdString(
        "[general]\r\nMaxPlayers = 24\r\n[classes]\r\nclass = " + kLine + "\r\n");
}

// Notches of the wheel over the middle of a widget; true when the widget took it.
bool TurnWheel(QWidget* target, int notches) {
    const QPointF at = QPointF(target->rect().center());
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

} // namespace

class TestWheel : public QObject {
    Q_OBJECT

  private slots:
    void weaponDropDownTakesWheelOnlyWhenFocused_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("notches");
        QTest::newRow("first slot, down") << 0 << -1;
        QTest::newRow("second slot, up") << 1 << 1;
        QTest::newRow("third slot, down") << 2 << -1;
    }

    void weaponDropDownTakesWheelOnlyWhenFocused() {
        QFETCH(int, slot);
        QFETCH(int, notches);
        Harness h;
        h.startQuietly();
        h.readIni(Ini());
        h.w().ShowNodePanel("stat_weapon0a");
        h.w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.w()));
        WeaponPanel& panel = h.w().weaponPanel();
        QComboBox* box = panel.weapon[static_cast<std::size_t>(slot)];
        const int before = box->currentIndex();
        QVERIFY(before > 0);
        const QString summary = panel.summary();

        h.w().treeView().setFocus();
        QVERIFY(!box->hasFocus());
        QVERIFY(!TurnWheel(box, notches)); // left to the parent
        QCOMPARE(box->currentIndex(), before);
        QVERIFY(!box->hasFocus()); // the wheel gives no focus either
        QCOMPARE(panel.summary(), summary);
        QVERIFY(!h.document.canUndo());
        QCOMPARE(QString::fromStdString(h.document.ini().classLine(0).value_or("")),
                 QString::fromStdString(kLine));

        // Focused by the user (a click or Tab), the wheel chooses as the keys do.
        box->setFocus(Qt::TabFocusReason);
        QVERIFY(box->hasFocus());
        QVERIFY(TurnWheel(box, notches));
        QCOMPARE(box->currentIndex(), before - notches);
        const std::int32_t chosen = IdFromListEntry(box->currentText().toStdString());
        QCOMPARE(QString::fromStdString(
                     Split(h.document.ini().classLine(0).value_or(""), " ")[6 + 2 * slot]),
                 QString::number(chosen));
        QCOMPARE(QString::fromStdString(h.document.undoName()),
                 QString("Weapon %1 of Class #0, Team 0").arg(slot + 1));
    }

    // No other drop-down or number box in the window takes the wheel without the focus.
    void noControlTakesWheelFocus() {
        Harness h;
        h.startQuietly();
        h.readIni(Ini());
        QList<QWidget*> all = h.w().findChildren<QWidget*>();
        all += h.showMe.findChildren<QWidget*>();
        all += h.map.findChildren<QWidget*>();
        for (QWidget* widget : all)
            if (widget->inherits("QComboBox") || widget->inherits("QAbstractSpinBox"))
                QVERIFY2((widget->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus,
                         qPrintable(widget->objectName()));
    }
};

QTEST_MAIN(TestWheel)
#include "test_wheel.moc"
