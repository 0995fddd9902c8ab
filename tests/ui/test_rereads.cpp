// Another Load INI starts where the first one did: the tool bar's heading and the password
// boxes' reveal carry nothing over from the file or the node shown before.

#include "fixture.h"

#include "ui/general/optionspanel.h"

#include "core/ini/treebuild.h"
#include "ui/general/generalpanel.h"
#include "ui/tree/imagelist.h"
#include "ui/tree/toolbar.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// The button the box draws for its eye: what the user clicks and sees.
QToolButton* EyeButton(QLineEdit* box, QAction* reveal) {
    // QLineEdit makes a tool button of its own for an action placed in it and offers no direct way
    // to reach it. The button is known by its default action, so a clear button or another action
    // in the same box isn't taken for the eye. Null when the action has no button here.
    for (QToolButton* button : box->findChildren<QToolButton*>())
        if (button->defaultAction() == reveal)
            return button;
    return nullptr;
}

QLineEdit* Box(const GeneralPanel& g, const QString& name) {
    return name == "txtPass" ? g.passwordBox : g.adminPasswordBox;
}

QAction* Reveal(const GeneralPanel& g, const QString& name) {
    return name == "txtPass" ? g.passwordReveal : g.adminPasswordReveal;
}

// The box masks or shows its text, and its eye, tip and checked state all say which.
void VerifyRevealState(QLineEdit* box, QAction* reveal, bool shown) {
    QToolButton* eye = EyeButton(box, reveal);
    // A failed check returns from this helper, not from the test that called it. The test is
    // marked as failed but carries on with its next line.
    QVERIFY(eye);
    QCOMPARE(reveal->isChecked(), shown);
    QCOMPARE(eye->isChecked(), shown);
    QCOMPARE(box->echoMode(), shown ? QLineEdit::Normal : QLineEdit::Password);
    // An empty box displays the same text masked or not, so for a masked one the comparison would
    // be true where false is expected.
    if (!box->text().isEmpty())
        QCOMPARE(box->displayText() == box->text(), shown);
    QCOMPARE(reveal->toolTip(), shown ? QString("Hide") : QString("Show"));
    // Compares the drawn icons, since the checked state could be right while the eye still shows
    // the other picture.
    QVERIFY(SamePicture(eye->icon().pixmap(16, 16), RevealPicture(shown)));
}

// Everything a panel's controls show, one line each, named by their place among the panel's
// controls: texts, checked buttons, verdict colours, pictures, hidden ones and places.
QStringList PanelState(const QWidget& panel) {
    QStringList lines;
    // The number is the control's place in findChildren's order. Two panels built by the same code
    // list their controls in the same order, so line n of one state belongs to the same control as
    // line n of the other, even where controls have no object name.
    int n = 0;
    for (const QWidget* w : panel.findChildren<QWidget*>()) {
        QString line =
            QStringLiteral("%1 %2 %3").arg(n++).arg(w->objectName(), w->metaObject()->className());
        if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            line += " text '" + edit->text() + "'";
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            line += button->isChecked() ? " checked" : " unchecked";
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            line += " label '" + label->text() + "' colour " +
                    label->palette().color(QPalette::WindowText).name();
            // A cache key can differ between two pictures that look the same, so the key itself
            // isn't written. The line tells that a picture is there, not which one.
            if (!label->pixmap().isNull())
                line += " picture " + QString::number(label->pixmap().toImage().cacheKey() != 0);
        }
        const QRect g = w->geometry();
        line +=
            QStringLiteral(" at %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        // isHidden() is true for a control that was itself hidden, while isVisible() would also be
        // false for each control on a panel that isn't showing. The state thus doesn't depend on
        // which panel is up.
        line += w->isHidden() ? " hidden" : "";
        line += " style '" + w->styleSheet() + "'";
        lines << line;
    }
    return lines;
}

// Where two states differ, the first differing line of each.
QString FirstDifference(const QStringList& got, const QStringList& want) {
    // Goes through the lines both states have, and looks at the counts when those agree. An empty
    // result means the states are equal, which is what the caller tests for.
    for (int i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i])
            return "got  " + got[i] + "\nwant " + want[i];
    return got.size() == want.size() ? QString() : QStringLiteral("a different number of controls");
}

// Sets every option and box the second file leaves out, with values that differ from a
// panel's first look.
const QByteArray kEverythingSetIni = "MaxPlayers = 51\r\n"
                                     "ListenPort = abc\r\n"
                                     "NeedPassword = true\r\n"
                                     "Password = \"hunter2\"\r\n"
                                     "AdminPassword = \"opensesame\"\r\n"
                                     "GameName = \"First\"\r\n"
                                     "Teams = -1\r\n"
                                     "ReportToMasterServer = false\r\n"
                                     "ShowOnRadar = false\r\n"
                                     "FriendlyFire = true\r\n"
                                     "RconPort = 70000\r\n"
                                     "RconMaxUsers = 9\r\n"
                                     "PlayerPos = 1 2 3\r\n";

// Fills both boxes and turns the password on, so that each eye is there to be clicked.
const QByteArray kPasswordIni = "NeedPassword = true\r\n"
                                "Password = \"hunter2\"\r\n"
                                "AdminPassword = \"opensesame\"\r\n";

} // namespace

class TestRereads : public QObject {
    Q_OBJECT

  private slots:
    void secondReadResetsToolBar_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<bool>("pedPicture");
        QTest::addColumn<QByteArray>("second");
        const QByteArray noClasses = "MaxPlayers = 8\r\nListenPort = 5192\r\n";
        QTest::newRow("Model ID, then no classes")
            << "stat_modelid3a"
            << "Model ID"
            << "Modifying Class 3 under Team 0" << true << noClasses;
        QTest::newRow("class node, then no classes") << "class3a"
                                                     << "Class #03"
                                                     << "Team 0" << true << noClasses;
        QTest::newRow("Other options, then no classes") << "general2"
                                                        << "More options"
                                                        << "Configuration" << false << noClasses;
        QTest::newRow("Weapons, then the same file")
            << "stat_weapon0b"
            << "Weapons"
            << "Modifying Class 0 under Team 1" << false << SmallIni();
        QTest::newRow("Teams, then the same file") << "teams"
                                                   << "Teams"
                                                   << "Every class" << false << SmallIni();
    }

    void secondReadResetsToolBar() {
        QFETCH(QString, node);
        QFETCH(QString, caption);
        QFETCH(QString, secondary);
        QFETCH(bool, pedPicture);
        QFETCH(QByteArray, second);
        Harness h;
        h.startQuietly();
        // Written before the node is shown, as the tool bar has to find the picture by then;
        // otherwise the rows that expect one would fail before the second read.
        QVERIFY(WriteModelPicture(h, 26)); // class 3a
        h.readIni(SmallIni());
        h.w().ShowNodePanel(Std(node));
        const ToolBar& bar = h.w().toolBar();
        // The node's heading is up before the second read.
        QCOMPARE(bar.caption(), caption);
        // Without these checks the ones after the second read would prove little, as a heading
        // that never changed would pass them too.
        QCOMPARE(bar.secondary(), secondary);
        QCOMPARE(bar.hasPedPicture(), pedPicture);

        h.readIni(second, "second.ini");
        // A message during the read would mean the second file was not taken quietly, and the
        // headings below would then say nothing about a normal read.
        QVERIFY2(h.dialogs.messages().empty(), qPrintable(Describe(h.dialogs.calls)));
        QCOMPARE(bar.caption(), QString("General"));
        QCOMPARE(bar.image(), Picture::Gear);
        QCOMPARE(bar.secondary(), QString("Configuration"));
        QVERIFY(!bar.hasPedPicture());
        QVERIFY(!h.w().panel(0).isHidden());
    }

    void secondReadMasksPasswords_data() {
        QTest::addColumn<QStringList>("revealed");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("both shown, password on again")
            << QStringList{"txtPass", "txtAdminPass"}
            << QByteArray("NeedPassword = true\r\nPassword = \"swordfish\"\r\n"
                          "AdminPassword = \"letmein\"\r\n");
        // The second file has no password and turns it off, so this box ends up empty. It still
        // has to go back to masked, though its text can't show the difference.
        QTest::newRow("password shown, admin only next")
            << QStringList{"txtPass"}
            << QByteArray("NeedPassword = false\r\nAdminPassword = \"letmein\"\r\n");
        QTest::newRow("admin shown, the same file") << QStringList{"txtAdminPass"} << kPasswordIni;
    }

    void secondReadMasksPasswords() {
        QFETCH(QStringList, revealed);
        QFETCH(QByteArray, second);
        Harness h;
        h.startQuietly();
        h.readIni(kPasswordIni);
        const GeneralPanel& g = h.w().generalPanel();
        QVERIFY(g.isVisible());
        for (const QString& name : revealed) {
            QToolButton* eye = EyeButton(Box(g, name), Reveal(g, name));
            QVERIFY2(eye && eye->isVisible() && eye->isEnabled(), qPrintable(name));
            QTest::mouseClick(eye, Qt::LeftButton);
            VerifyRevealState(Box(g, name), Reveal(g, name), true);
        }

        h.readIni(second, "second.ini");
        QVERIFY2(h.dialogs.messages().empty(), qPrintable(Describe(h.dialogs.calls)));
        QVERIFY(!g.adminPasswordBox->text().isEmpty()); // a masked box has something to hide
        for (const QString& name : {QString("txtPass"), QString("txtAdminPass")})
            VerifyRevealState(Box(g, name), Reveal(g, name), false);
    }

    void eyeFollowsClicks_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("txtPass") << "txtPass";
        QTest::newRow("txtAdminPass") << "txtAdminPass";
    }

    void eyeFollowsClicks() {
        QFETCH(QString, box);
        GeneralPanel panel;
        panel.needPasswordYes->setChecked(true); // the password box and its eye are in use
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QLineEdit* edit = Box(panel, box);
        QAction* reveal = Reveal(panel, box);
        edit->setText("hunter2");
        VerifyRevealState(edit, reveal, false);
        QToolButton* eye = EyeButton(edit, reveal);
        QVERIFY(eye && eye->isVisible());
        for (int click = 1; click <= 3; ++click) {
            QTest::mouseClick(eye, Qt::LeftButton);
            VerifyRevealState(edit, reveal, click % 2 == 1);
        }
    }

    // A second read shows exactly what a first read of the same file shows, whatever the file
    // before it set: options it leaves out, empty boxes and their verdicts, the slid rows.
    void secondReadShowsWhatAFirstReadShows_data() {
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("nothing set") << QByteArray("[general]\r\n");
        QTest::newRow("only a name") << QByteArray("GameName = \"Second\"\r\n");
        QTest::newRow("the small server") << SmallIni();
    }

    void secondReadShowsWhatAFirstReadShows() {
        QFETCH(QByteArray, second);
        // This window reads the second file as its first and serves as the measure. Both windows
        // use the same file name, so nothing that depends on the name can make them differ.
        Harness fresh;
        fresh.startQuietly();
        fresh.readIni(second, "second.ini");
        fresh.dialogs.calls.clear();

        Harness h;
        h.startQuietly();
        h.readIni(kEverythingSetIni);
        // The first file must have changed the panel, or the comparison below would pass without
        // any reset having taken place.
        QVERIFY(PanelState(h.w().panel(1)) != PanelState(fresh.w().panel(1)));
        h.readIni(second, "second.ini");
        for (int panel : {0, 1}) {
            // Moving rows and layout work may still wait in the event queue, and PanelState
            // records positions, so these are dealt with before the states are taken.
            QCoreApplication::processEvents();
            const QString difference =
                FirstDifference(PanelState(h.w().panel(panel)), PanelState(fresh.w().panel(panel)));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("panel %1:\n").arg(panel) + difference));
        }
    }

    // The options panel is made when first shown. Made after a read, after a second read, or
    // after the document changed a value it shows (an undo, the Other lines table), it shows
    // what it would have shown had it been there all along.
    void optionsPanelMadeLateShowsWhatItWouldHave() {
        Harness early;
        early.startQuietly();
        early.w().optionsPanel(); // there from the start
        Harness late;
        late.startQuietly();
        const auto same = [&](const char* when) {
            QCoreApplication::processEvents();
            const QString difference = FirstDifference(PanelState(late.w().optionsPanel()),
                                                       PanelState(early.w().optionsPanel()));
            QVERIFY2(difference.isEmpty(), qPrintable(QString(when) + ":\n" + difference));
        };
        for (Harness* h : {&early, &late}) {
            h->readIni(kEverythingSetIni);
            h->readIni(kPasswordIni, "second.ini");
            // A value, its option and its undone twin change while the panel may be away.
            QVERIFY(h->document.setGeneral("rconport", "6001", "RCON port"));
            QVERIFY(h->document.setGeneral("showonradar", "false", "Show on radar"));
            QVERIFY(h->document.setGeneral("rconmaxusers", "3", "RCON max users"));
            QVERIFY(h->document.undo());
        }
        same("after two reads and three edits, one undone");
        QCOMPARE(late.w().optionsPanel().rconPortBox->text(), QString("6001"));
        QVERIFY(late.w().optionsPanel().radarNo->isChecked());
        // Made, it follows the document as the early one does.
        for (Harness* h : {&early, &late})
            QVERIFY(h->document.undo());
        same("after another undo");
        QCOMPARE(late.w().optionsPanel().radarNo->isChecked(),
                 early.w().optionsPanel().radarNo->isChecked());
    }
};

QTEST_MAIN(TestRereads)
#include "test_rereads.moc"
