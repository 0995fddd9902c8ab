// The checks of the two general panels as the user types and as code sets the text: the
// player-slot markers, the shared alert icon, the remote-console labels and the password row.

#include "fixture.h"

#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"
#include "ui/tree/imagelist.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// Drives the general and remote-console panels through their public widgets, by keystrokes and by
// setText, and reads the verdicts back from labels, colours, tooltips, pictures and slide timers.
// The tests with a _data partner run once per table row, and each run builds a fresh panel, so no
// panel state passes between rows. The two validity tests first put the box into the opposite
// verdict, then enter the row's text and compare what is shown. The geometry tests call the slide
// ticks by hand until the timer stops and measure only then. The last tests feed ini text through
// the whole window and look for the same marks.
const QColor kMarkerGreen(0, 255, 0);
const QColor kMarkerRed(255, 0, 0);
// The status labels use a darker green than the slot markers, 128 against 255, so the two pairs
// are kept apart and must not be swapped in the comparisons.
const QColor kStatusGreen(0, 0x80, 0);
const QColor kStatusRed(255, 0, 0);

// Puts text into a box the way the row asks: typed key by key over the old text, or set.
void Enter(QLineEdit* box, const QString& text, bool typed) {
    // QLineEdit emits textChanged for both ways but textEdited only for typing, so running both
    // shows that a check also reacts when code sets the text.
    if (!typed) {
        box->setText(text);
        return;
    }
    TypeInto(box, text);
}

// A style sheet colour reaches a widget's palette only once the widget is polished, and a label
// that was never shown may not be. Polishing first makes the colour readable without a window.
QColor TextColour(QLabel* label) {
    label->ensurePolished();
    return label->palette().color(label->foregroundRole());
}

// Folds the 50 marker colours into one string, so a failed comparison prints the whole row. A
// colour that is neither green nor red becomes '?', which no expected string contains.
QString Markers(const SlotMarkers& markers) {
    QString out;
    for (int i = 0; i < 50; ++i) {
        const QColor c = markers.markerColour(i);
        out += c == kMarkerGreen ? 'G' : c == kMarkerRed ? 'R' : '?';
    }
    return out;
}

// The green markers come first and the red ones fill up to 50: for 32 this gives 32 times G and
// then 18 times R. The argument has to stay within 0 to 50.
QString ExpectedMarkers(int green) {
    return QString(green, 'G') + QString(50 - green, 'R');
}

} // namespace

class TestPanels : public QObject {
    Q_OBJECT

  private slots:
    // Verdict and marker count are separate columns because one does not follow from the other:
    // \".5\" fails the check and still leaves one marker green. The 15 cases, each typed and set,
    // give 30 rows.
    void maxPlayers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("green");
        struct Case {
            const char* text;
            bool valid;
            int green;
        };
        const Case cases[] = {
            {"32", true, 32},
            {"50", true, 50},
            {"1", true, 1},
            {" 7", true, 7},
            {"51", false, 0},
            {"99", false, 0},
            {"0", false, 0},
            {"-5", false, 0},
            {".5", false, 1},
            {"ab", false, 0},
            {"", false, 0},
            {"5x", false, 0},
            // No length limit cuts what is typed: the check says it is out of range.
            {"200", false, 0},
            {"1000000", false, 0},
            {"007", true, 7},
        };
        for (const Case& c : cases)
            for (bool typed : {true, false})
                QTest::addRow("'%s' %s", c.text, typed ? "typed" : "set")
                    << QString(c.text) << typed << c.valid << c.green;
    }

    // Checks that one verdict reaches every mark of the player count at once: the warning label,
    // its tooltip, the alert picture, the slide timers and the slot markers.
    void maxPlayers() {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(bool, valid);
        QFETCH(int, green);
        GeneralPanel panel;
        panel.show();
        // The slide timers and pictures are checked on a panel that is really on screen, so the
        // test waits for the window before touching a box.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Start from the opposite verdict, so the check has to change something.
        panel.maxPlayers->setText(valid ? "ab" : "7");
        // The start text gives the opposite verdict, so the alert flag equals the row's valid
        // value here: a valid row starts from \"ab\" with the alert shown, an invalid one from
        // \"7\" without it.
        QCOMPARE(panel.alertShown(), valid);

        Enter(panel.maxPlayers, text, typed);

        // The check judges the text but must not rewrite it: \" 7\" keeps its blank, \"007\" its
        // zeros and \"1000000\" all its digits.
        QCOMPARE(panel.maxPlayers->text(), text);
        // isHidden tells whether the label itself was hidden, whatever its parents do. The wording
        // below is compared for valid rows too, so it has to be in place even while the label is
        // hidden.
        QCOMPARE(panel.invMaxPlayers->isHidden(), valid);
        QCOMPARE(panel.invMaxPlayers->text(), QString("invalid value!\n1 to 50"));
        if (!valid)
            QVERIFY(panel.invMaxPlayers->toolTip().startsWith("Maximum players "));
        QCOMPARE(panel.alertShown(), !valid);
        QVERIFY(SamePicture(panel.imgUsers->pixmap(), valid ? UsersPicture() : AlertPicture()));
        // Timer 0 moves the icon out and timer 1 moves it back, and exactly one of them may run.
        // They are read straight after the entry, since a slide that has come to rest stops its
        // timer.
        QCOMPARE(panel.slideTimers()[0].isActive(), !valid); // slides out
        QCOMPARE(panel.slideTimers()[1].isActive(), valid);  // slides back
        QCOMPARE(Markers(*panel.slot), ExpectedMarkers(green));
    }

    // Shows which notations count as a number. \"1e3\" and \"&HFF\" pass, so the check takes an
    // exponent and an &H prefix, and blanks around the digits do no harm, while \"12abc\" fails as
    // a whole instead of being read as 12. The edges 1, 65535, 0 and 65536 are tested from both
    // sides.
    void listenPort_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("valid");
        const std::pair<const char*, bool> cases[] = {
            {"abc", false},
            {"", false},
            {"12abc", false},
            {"5192", true},
            {" 80 ", true},
            {"1e3", true},
            {"&HFF", true},
            // Ports are 1 to 65535.
            {"1", true},
            {"65535", true},
            {"0", false},
            {"65536", false},
            {"-1", false},
            {"70000", false},
            {"99999", false},
        };
        for (const auto& [text, valid] : cases)
            for (bool typed : {true, false})
                QTest::addRow("'%s' %s", text, typed ? "typed" : "set")
                    << QString(text) << typed << valid;
    }

    // Follows the same steps as maxPlayers, but the port has no slot markers. Its tooltip is
    // compared word for word, because it quotes the rejected text.
    void listenPort() {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(bool, valid);
        GeneralPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.listenPort->setText(valid ? "abc" : "80");
        // A valid row starts with the warning shown and an invalid one with it hidden, so a check
        // that never runs cannot pass.
        QCOMPARE(panel.invListenPort->isHidden(), !valid);

        Enter(panel.listenPort, text, typed);

        QCOMPARE(panel.invListenPort->isHidden(), valid);
        QCOMPARE(panel.invListenPort->text(), QString("invalid value!\n1 to 65535"));
        // The tooltip has two forms. Text that is empty after trimming is called empty, while
        // \"12abc\" ends in not '12abc'. The quoted part is the trimmed text, not the raw one.
        if (!valid)
            QCOMPARE(panel.invListenPort->toolTip(),
                     "Listen port " +
                         QString(text.trimmed().isEmpty()
                                     ? "is empty: it must be a port number from 1 to 65535"
                                     : "must be a port number from 1 to 65535, not '" +
                                           text.trimmed() + "'"));
        QCOMPARE(panel.alertShown(), !valid);
        QVERIFY(SamePicture(panel.imgUsers->pixmap(), valid ? UsersPicture() : AlertPicture()));
        QCOMPARE(panel.slideTimers()[0].isActive(), !valid);
        QCOMPARE(panel.slideTimers()[1].isActive(), valid);
        // The player count's own marks are not touched.
        QVERIFY(panel.invMaxPlayers->isHidden());
    }

    // The icon is shared by both checks: it stays away while either warning shows, so no
    // warning lies under it.
    void alertIconStaysAwayWhileEitherWarningShows() {
        GeneralPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        QTest::keyClicks(panel.maxPlayers, "99");
        QVERIFY(panel.alertShown());

        // A correct port leaves the icon away: the count is still wrong.
        QTest::keyClicks(panel.listenPort, "5192");
        QVERIFY(panel.alertShown());
        QVERIFY(!panel.slideTimers()[1].isActive());
        QVERIFY(!panel.invMaxPlayers->isHidden());

        // Both boxes are wrong from here on. Correcting the count next must clear only the count's
        // warning, because the port still holds the icon away.
        panel.listenPort->setText("port");
        QVERIFY(panel.alertShown());

        panel.maxPlayers->setText("32");
        QVERIFY(panel.alertShown());
        QVERIFY(panel.invMaxPlayers->isHidden());
        QVERIFY(!panel.invListenPort->isHidden());
        QVERIFY(SamePicture(panel.imgUsers->pixmap(), AlertPicture()));

        // This removes the last failure, so only now do the alert flag and the picture go back and
        // timer 1 start to bring the icon home.
        panel.listenPort->setText("5192");
        QVERIFY(!panel.alertShown());
        QVERIFY(panel.slideTimers()[1].isActive());
        QVERIFY(SamePicture(panel.imgUsers->pixmap(), UsersPicture()));
    }

    // Where the icon comes to rest, every line of either warning is clear of it and fits its
    // label, at this scale and font.
    void warningsAreReadableBesideTheIcon() {
        GeneralPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.maxPlayers->setText("200");
        panel.listenPort->setText("70000");
        // Calls the tick directly until it stops its own timer, which puts the icon at rest
        // without waiting in real time. The loop ends only because the tick stops timer 0 at the
        // end of the slide.
        while (panel.slideTimers()[0].isActive())
            panel.tmrSlideTick(0);
        const QRect icon = panel.imgUsers->geometry();
        for (QLabel* warning : {panel.invMaxPlayers, panel.invListenPort}) {
            QVERIFY(warning->isVisible());
            const QFontMetrics metrics(warning->font());
            const QStringList lines = warning->text().split('\n');
            // The range must stand on its own second line. A third line or a single long one would
            // change the height and width measured below.
            QCOMPARE(lines.size(), 2);
            // This form of boundingRect lays the text out inside the label's rectangle with the
            // label's alignment, so the result is where the text is drawn, in the label's own
            // coordinates, and it may stick out of the label.
            const QRect text =
                metrics.boundingRect(warning->rect(), warning->alignment(), warning->text());
            QVERIFY2(warning->rect().contains(text),
                     qPrintable(QString("%1 (%2 x %3) does not fit %4 x %5")
                                    .arg(warning->text())
                                    .arg(text.width())
                                    .arg(text.height())
                                    .arg(warning->width())
                                    .arg(warning->height())));
            // The label's position is added to move the text rectangle into the parent's
            // coordinates, the ones the icon's geometry uses. That comparison holds as long as
            // labels and icon share a parent.
            const QRect drawn = text.translated(warning->pos());
            QVERIFY2(!drawn.intersects(icon), qPrintable(warning->text()));
        }
        // The two warnings do not run into each other either.
        const QRect first =
            QFontMetrics(panel.invMaxPlayers->font())
                .boundingRect(panel.invMaxPlayers->rect(), panel.invMaxPlayers->alignment(),
                              panel.invMaxPlayers->text())
                .translated(panel.invMaxPlayers->pos());
        const QRect second =
            QFontMetrics(panel.invListenPort->font())
                .boundingRect(panel.invListenPort->rect(), panel.invListenPort->alignment(),
                              panel.invListenPort->text())
                .translated(panel.invListenPort->pos());
        // The drawn text is compared here and not the label boxes, so the boxes may overlap as
        // long as their words do not.
        QVERIFY(!first.intersects(second));
    }

    // An empty admin password says what is required and why, under the password frame,
    // wherever the frame's slide has left its bottom.
    void emptyAdminPassSaysWhatIsRequiredAndWhy() {
        // The application font is shared by the whole process, and a failing QVERIFY returns from
        // the function at once. The scope guard therefore puts the old font back on every way out,
        // so later tests do not inherit Arial 8.
        const QFont before = QApplication::font();
        QFont font("Arial");
        font.setPointSizeF(8);
        QApplication::setFont(font);
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        GeneralPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.reqAdminPass->text(), QString("required"));
        // isVisibleTo asks whether the label would show if the panel did, which leaves out the
        // state of the window around it.
        QVERIFY(panel.adminPassWhy->isVisibleTo(&panel));
        QCOMPARE(panel.adminPassWhy->text(), AdminPassRequired);
        QVERIFY(panel.adminPassWhy->text().contains("RCON"));
        QCOMPARE(panel.reqAdminPass->toolTip(), AdminPassRequired);
        // One character is enough to satisfy the check, and deleting it must bring the explanation
        // back, so the label follows the text both ways and not just the first change.
        QTest::keyClicks(panel.adminPasswordBox, "s");
        QVERIFY(!panel.adminPassWhy->isVisibleTo(&panel));
        QTest::keyClick(panel.adminPasswordBox, Qt::Key_Backspace);
        QVERIFY(panel.adminPassWhy->isVisibleTo(&panel));
        // The label below is found by its object name. Renaming it makes the lookup return null,
        // and the next line then fails the test before the pointer is used.
        const QWidget* serverName = panel.findChild<QWidget*>("Label7");
        QVERIFY(serverName);
        // Measures with the row closed and then open. The panel starts with No checked, so the
        // first pass sees the untouched layout and the second one the layout after a full slide.
        for (bool open : {false, true}) {
            panel.needPasswordYes->setChecked(open);
            panel.needPasswordNo->setChecked(!open);
            // Index 0 opens the row and index 1 closes it. Ticking by hand until the timer stops
            // brings the frame to rest, so the positions below are not taken in the middle of a
            // slide.
            while (panel.passwordTimers()[open ? 0 : 1].isActive())
                panel.PWSliderTick(open ? 0 : 1);
            const QRect why = panel.adminPassWhy->geometry();
            // Without a target rectangle, boundingRect measures the text as a single line from its
            // baseline. Only the width and height are used below, so the shift to the label's
            // corner does not affect the verdict.
            const QRect text = QFontMetrics(panel.adminPassWhy->font())
                                   .boundingRect(panel.adminPassWhy->text())
                                   .translated(why.topLeft());
            QVERIFY2(why.top() >= panel.Frame1->geometry().bottom(), open ? "open" : "closed");
            QVERIFY2(why.bottom() < serverName->geometry().top(), open ? "open" : "closed");
            QVERIFY2(text.width() <= why.width(), open ? "open" : "closed");
            // The measured text may be one pixel taller than the label, but it may not be wider at
            // all.
            QVERIFY2(text.height() <= why.height() + 1, open ? "open" : "closed");
        }
    }

    // Each status of the remote-console checks fits its label, its range on its second line.
    void rconStatusesFitTheirLabels() {
        const QFont before = QApplication::font();
        QFont font("Arial");
        font.setPointSizeF(8);
        QApplication::setFont(font);
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        OptionsPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Both boxes get failing text because the failure messages have two lines and need the
        // most height.
        panel.rconPortBox->setText("70000");
        panel.rconMaxUsersBox->setText("none");
        for (QLabel* status : {panel.portstatus, panel.maxstatus}) {
            const QRect text =
                QFontMetrics(status->font())
                    .boundingRect(status->rect(), status->alignment(), status->text());
            QVERIFY2(status->rect().contains(text), qPrintable(status->text()));
        }
    }

    // The port and user columns differ only by their upper limits. The fractions show that the
    // value is rounded, with halves going to the even number, before the range is tested: 0.5
    // becomes 0 and fails, 0.6 becomes 1 and passes, and 65535.5 becomes 65536, which is too large
    // for a port but fine as a user count. The 17 cases, two boxes and two ways of entry make 68
    // rows.
    void rconChecks_data() {
        QTest::addColumn<bool>("portBox"); // rconPortBox, else rconMaxUsersBox
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("valid");
        // As a port (1 to 65535) and as a user count (1 to 2147483647).
        const struct {
            const char* text;
            bool port;
            bool users;
        } cases[] = {
            {"0", false, false},
            {"0.6", true, true},
            {"0.5", false, false},
            {"0.4999", false, false},
            {"1.5", true, true},
            {"2.5", true, true},
            {"1", true, true},
            {"65535", true, true},
            {"65535.5", false, true},
            {"65536", false, true},
            {"2147483647", false, true},
            {"2147483648", false, false},
            {"99999999999", false, false},
            {"-1", false, false},
            {"abc", false, false},
            {"", false, false},
            {"3 x", false, false},
        };
        for (bool portBox : {true, false})
            for (const auto& c : cases)
                for (bool typed : {true, false})
                    QTest::addRow("%s '%s' %s", portBox ? "Text1" : "Text2", c.text,
                                  typed ? "typed" : "set")
                        << portBox << QString(c.text) << typed << (portBox ? c.port : c.users);
    }

    // One body serves both boxes. The portBox column picks the box, its status label and the two
    // expected messages, so these four must change together.
    void rconChecks() {
        QFETCH(bool, portBox);
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(bool, valid);
        OptionsPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QLineEdit* box = portBox ? panel.rconPortBox : panel.rconMaxUsersBox;
        QLabel* status = portBox ? panel.portstatus : panel.maxstatus;
        const QString good = portBox ? "Valid port" : "Valid value";
        // The failed check names the range on its second line, and why in its tip.
        const QString bad = portBox ? "Invalid port\n1 to 65535" : "Invalid value\n1 or more";
        box->setText(valid ? "abc" : "5");
        // The start text always yields the other message, which proves that the comparison after
        // Enter sees a new verdict and not the first one.
        QCOMPARE(status->text(), valid ? bad : good);

        Enter(box, text, typed);

        QCOMPARE(status->text(), valid ? good : bad);
        QCOMPARE(TextColour(status), valid ? kStatusGreen : kStatusRed);
        // The tooltip gives the reason for a failure, so it must be emptied again on success. A
        // valid row begins with \"abc\" and would otherwise still show the old reason.
        QCOMPARE(status->toolTip().isEmpty(), valid);
        if (!valid)
            QVERIFY(status->toolTip().startsWith(portBox ? "Remote console port "
                                                         : "Remote console users "));
    }

    // ValLabel is called without a panel, on a bare label. An empty message falls back to Valid or
    // Invalid by the flag, a given message is shown as it is, and the flag alone decides the
    // colour.
    void valLabelFallsBackToValidAndInvalid() {
        QLabel label;
        OptionsPanel::ValLabel(&label, true, "");
        QCOMPARE(label.text(), QString("Valid"));
        QCOMPARE(TextColour(&label), kStatusGreen);
        OptionsPanel::ValLabel(&label, false, "");
        QCOMPARE(label.text(), QString("Invalid"));
        QCOMPARE(TextColour(&label), kStatusRed);
        OptionsPanel::ValLabel(&label, false, "Nope");
        QCOMPARE(label.text(), QString("Nope"));
    }

    void passwordSwitchOpensAndClosesTheRow() {
        GeneralPanel panel;
        panel.show();
        panel.activateWindow();
        // A widget has keyboard focus only in an active window, so being exposed is not enough for
        // the hasFocus check further down.
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QVERIFY(panel.needPasswordNo->isChecked());
        QVERIFY(panel.passwordBox->isHidden());
        QVERIFY(!panel.passwordBox->isEnabled());

        // A real click is used instead of setChecked, so the test covers the path of a user,
        // including the focus moving into the password box.
        QTest::mouseClick(panel.needPasswordYes, Qt::LeftButton);

        QVERIFY(panel.needPasswordYes->isChecked());
        QVERIFY(!panel.needPasswordNo->isChecked());
        QVERIFY(panel.passwordBox->isVisible());
        QVERIFY(panel.Label4->isVisible());
        QVERIFY(panel.invPass->isVisible());
        QVERIFY(panel.passwordBox->isEnabled());
        QVERIFY(panel.passwordBox->hasFocus());
        QVERIFY(SamePicture(panel.Locked->pixmap(), LockPicture(true)));
        QVERIFY(panel.passwordTimers()[0].isActive());
        QVERIFY(!panel.passwordTimers()[1].isActive());
        // Here the timer runs by itself: the macro keeps the event loop turning and checks again
        // until the slide stops, or fails after ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!panel.passwordTimers()[0].isActive(), 10000);
        // Row and frame travel together. From the closed rest at 640 and 1135 to these values,
        // both move by 480, so the frame grows exactly as far as the row slides.
        QCOMPARE(panel.passwordRow().rowTop, 1120);
        QCOMPARE(panel.passwordRow().frameHeight, 1615);

        QTest::mouseClick(panel.needPasswordNo, Qt::LeftButton);

        QVERIFY(panel.needPasswordNo->isChecked());
        // The row's widgets are hidden and disabled as soon as No is clicked, while the closing
        // slide is still running.
        QVERIFY(panel.passwordBox->isHidden());
        QVERIFY(panel.Label4->isHidden());
        QVERIFY(panel.invPass->isHidden());
        QVERIFY(!panel.passwordBox->isEnabled());
        QVERIFY(SamePicture(panel.Locked->pixmap(), LockPicture(false)));
        QVERIFY(!panel.passwordTimers()[0].isActive());
        QVERIFY(panel.passwordTimers()[1].isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!panel.passwordTimers()[1].isActive(), 10000);
        // One step past the design place on the way back.
        QCOMPARE(panel.passwordRow().rowTop, 640);
        QCOMPARE(panel.passwordRow().frameHeight, 1135);
    }

    void passwordBoxesAreMaskedWithReveal_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("txtPass") << "txtPass";
        QTest::newRow("txtAdminPass") << "txtAdminPass";
    }

    // Both boxes are found by object name, and the reveal action by the box's name plus Reveal, so
    // renaming either side alone breaks the lookup. The panel does not have to be shown.
    void passwordBoxesAreMaskedWithReveal() {
        QFETCH(QString, box);
        GeneralPanel panel;
        auto* edit = panel.findChild<QLineEdit*>(box);
        QVERIFY(edit);
        edit->setText("hunter2");
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // displayText returns what is painted, which under the Password mode is mask characters,
        // while text would still return the real password.
        QVERIFY(edit->displayText() != "hunter2");

        auto* reveal = edit->findChild<QAction*>(box + "Reveal");
        QVERIFY(reveal);
        QVERIFY(edit->actions().contains(reveal)); // reachable from the box itself
        reveal->trigger();
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QCOMPARE(edit->displayText(), QString("hunter2"));
        // The same action works as a switch, so a second trigger has to mask the text again.
        reveal->trigger();
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QVERIFY(edit->displayText() != "hunter2");
    }

    // The rows fail one check at a time where it matters. In the last one the count is good and
    // lights 12 markers, yet the bad port alone raises the alert. Its RconPort 0.6 rounds to 1 and
    // passes, while RconMaxUsers 0.5 rounds to 0 and fails.
    void readFillsPanelsAndRunsChecks_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("green");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("users");
        QTest::newRow("good values") << QByteArray("MaxPlayers = 24\r\nListenPort = 5192\r\n"
                                                   "RconPort = 5193\r\nRconMaxUsers = 4\r\n")
                                     << 24 << false << "Valid port"
                                     << "Valid value";
        QTest::newRow("bad values") << QByteArray("MaxPlayers = 99\r\nListenPort = 5192\r\n"
                                                  "RconPort = 0\r\nRconMaxUsers = x\r\n")
                                    << 0 << true << "Invalid port\n1 to 65535"
                                    << "Invalid value\n1 or more";
        QTest::newRow("bad port last") << QByteArray("MaxPlayers = 12\r\nListenPort = none\r\n"
                                                     "RconPort = 0.6\r\nRconMaxUsers = 0.5\r\n")
                                       << 12 << true << "Valid port"
                                       << "Invalid value\n1 or more";
    }

    // Loads the values through the ini reader instead of the boxes, so it shows that a read ends
    // in the same checks as typing. The window is started before the text is read.
    void readFillsPanelsAndRunsChecks() {
        QFETCH(QByteArray, ini);
        QFETCH(int, green);
        QFETCH(bool, alert);
        QFETCH(QString, port);
        QFETCH(QString, users);
        Harness h;
        h.startQuietly();
        h.readIni(ini);
        const GeneralPanel& g = h.w().generalPanel();
        const OptionsPanel& o = h.w().optionsPanel();
        QCOMPARE(Markers(*g.slot), ExpectedMarkers(green));
        // Either check failing keeps the icon away from its warning.
        QCOMPARE(g.alertShown(), alert);
        QCOMPARE(o.portstatus->text(), port);
        QCOMPARE(o.maxstatus->text(), users);
    }

    void readWithPasswordWhilePanelHidden() {
        Harness h;
        h.startQuietly();
        // With the window hidden none of its children counts as visible, so the checks below ask
        // isHidden, which holds only what was set on the widget itself.
        h.w().hide();
        h.readIni("NeedPassword = true\r\nPassword = \"hunter2\"\r\nMaxPlayers = 8\r\n");

        const GeneralPanel& g = h.w().generalPanel();
        QVERIFY(!g.isVisible());
        QVERIFY(g.needPasswordYes->isChecked());
        QVERIFY(!g.passwordBox->isHidden());
        QVERIFY(!g.Label4->isHidden());
        QVERIFY(g.passwordBox->isEnabled());
        QCOMPARE(g.passwordBox->text(), QString("hunter2"));
        QCOMPARE(g.passwordBox->echoMode(), QLineEdit::Password);
        // The opening slide starts even though nothing can be seen, so the row is on its way to
        // its open place before the window is shown again.
        QVERIFY(g.passwordTimers()[0].isActive());
        // Opening the row by a click moves the focus to the password box, but a read from a file
        // must not. Both the window's remembered focus and the application's current one are
        // checked.
        QVERIFY(h.w().focusWidget() != g.passwordBox);
        QVERIFY(QApplication::focusWidget() != g.passwordBox);
        QVERIFY(h.dialogs.messages().empty());
        // The read went to its end.
        QVERIFY(h.log().find("This parsing method is complete. Goodbye.") != std::string::npos);
    }
};

// Supplies main with the application object and runs the slots. The class is declared in a source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(TestPanels)
#include "test_panels.moc"
