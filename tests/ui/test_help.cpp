// What each setting holds: a tooltip on every general setting and class field, kept through a
// box's red state, and the help page the orange "Help" link and F1 open.

#include "fixture.h"

#include "ui/classes/modelpanel.h"
#include "ui/classes/showmewindow.h"
#include "ui/classes/spawnpanel.h"
#include "ui/classes/weaponpanel.h"
#include "ui/general/generalpanel.h"
#include "ui/general/optionspanel.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QTextBrowser>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

// A harness that has been started and has read the small ini file, with the help page copied into
// its program folder unless the caller declines it.
struct Loaded {
    Harness h;
    explicit Loaded(bool withHelpPage = true) {
        // QFile::copy does not overwrite, so the program folder must not hold the page yet. If
        // this check fails, it leaves the constructor before the window is started.
        if (withHelpPage)
            QVERIFY(QDir().mkpath(h.programFile("help")) &&
                    QFile::copy(AssetPath("../docs/help/general.html"),
                                h.programFile("help/general.html")));
        h.startQuietly();
        h.readIni(SmallIni());
    }
};

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

  private slots:
    // Each tip names the key the control writes and says what the server does with it.
    void everySettingSaysWhatItHolds() {
        Loaded l;
        MainWindow& w = l.h.w();
        // Panel, object name of the control, and the key its tip must open with. Several controls
        // may share a key: the box maxPlayers and its caption Label1 both name MaxPlayers.
        const struct {
            QWidget* panel;
            const char* name;
            const char* key;
        } cases[] = {
            {&w.generalPanel(), "maxPlayers", "MaxPlayers"},
            {&w.generalPanel(), "Label1", "MaxPlayers"},
            {&w.generalPanel(), "listenPort", "ListenPort"},
            {&w.generalPanel(), "PWTrue", "NeedPassword"},
            {&w.generalPanel(), "txtPass", "Password"},
            {&w.generalPanel(), "txtAdminPass", "AdminPassword"},
            {&w.generalPanel(), "txtServerName", "GameName"},
            {&w.generalPanel(), "txtGameMode", "GameMode"},
            {&w.generalPanel(), "txtModeVersion", "GameModeVersion"},
            {&w.generalPanel(), "charSelY", "PlayerPos"},
            {&w.generalPanel(), "camPosZ", "CamPos"},
            {&w.generalPanel(), "camLookX", "CamLook"},
            {&w.generalPanel(), "optFFA", "Teams"},
            {&w.optionsPanel(), "Text1", "RconPort"},
            {&w.optionsPanel(), "Text2", "RconMaxUsers"},
            {&w.optionsPanel(), "Frame6", "ShowOnRadar"},
            {&w.optionsPanel(), "Frame7", "FriendlyFire"},
            {&w.optionsPanel(), "Frame4", "ReportToMasterServer"},
        };
        for (const auto& c : cases) {
            auto* widget = c.panel->findChild<QWidget*>(c.name);
            // findChild gives null for an unknown name, so a renamed control fails here with its
            // name instead of crashing below.
            QVERIFY2(widget, c.name);
            // The space or colon after the key makes the match exact: a tip opening with
            // "GameModeVersion" would not pass for "GameMode".
            QVERIFY2(widget->toolTip().startsWith(QString(c.key) + " ") ||
                         widget->toolTip().startsWith(QString(c.key) + ":"),
                     qPrintable(QString(c.name) + ": " + widget->toolTip()));
        }
        QVERIFY(
            w.generalPanel().findChild<QWidget*>("txtAdminPass")->toolTip().contains("invalid"));
        // No box or switch of the two panels is left without one.
        for (QWidget* panel :
             {static_cast<QWidget*>(&w.generalPanel()), static_cast<QWidget*>(&w.optionsPanel())})
            for (QWidget* control : panel->findChildren<QWidget*>())
                if (qobject_cast<QLineEdit*>(control) || qobject_cast<QRadioButton*>(control) ||
                    qobject_cast<QCheckBox*>(control)) {
                    const bool own = !control->toolTip().isEmpty();
                    // A control without a tip of its own may rely on its frame, because Qt passes
                    // an unanswered tooltip request on to the parent. The check looks at the
                    // direct parent and no further up.
                    const bool framed =
                        control->parentWidget() && !control->parentWidget()->toolTip().isEmpty();
                    QVERIFY2(own || framed, qPrintable(control->objectName()));
                }
    }

    void everyClassFieldSaysWhatItHolds() {
        Loaded l;
        MainWindow& w = l.h.w();
        QVERIFY(w.modelPanel().findChild<QWidget*>("lstPeds")->toolTip().contains("skin"));
        // The weapon and rounds boxes are numbered from 0, so three slots end at weapon2 and
        // rounds2.
        for (int slot = 0; slot < 3; ++slot) {
            QVERIFY(w.weaponPanel()
                        .findChild<QWidget*>(QString("weapon%1").arg(slot))
                        ->toolTip()
                        .contains("weapon"));
            QVERIFY(w.weaponPanel()
                        .findChild<QWidget*>(QString("rounds%1").arg(slot))
                        ->toolTip()
                        .contains("rounds"));
        }
        // A coordinate box keeps its tip through a red state.
        w.ShowNodePanel("stat_position1a");
        QLineEdit* x = l.h.showMe.coords()[0];
        // Saved before anything is typed, as the text that must come back once the value is valid
        // again.
        const QString tip = x->toolTip();
        QVERIFY(tip.startsWith("Spawn x"));
        // "abc" is no number, so the box turns red and shows a different tip; the valid "12.5"
        // then has to restore the saved one word for word.
        TypeInto(x, "abc");
        QVERIFY(x->toolTip() != tip);
        TypeInto(x, "12.5");
        QCOMPARE(x->toolTip(), tip);
    }

    // The orange link and F1 open the shipped page; without it the window says so.
    void helpLinkOpensTheHelpPage() {
        Loaded l;
        MainWindow& w = l.h.w();
        // A child widget counts as visible only when its window is shown, so the link check below
        // depends on this call.
        w.show();
        w.ShowNodePanel("general");
        auto* link = w.generalPanel().findChild<QLabel*>("Label21");
        QVERIFY(link && link->isVisible());
        // The help window does not exist until it is first asked for, which proves that the click
        // below creates it.
        QVERIFY(!w.helpWindow());
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(w.helpWindow() && w.helpWindow()->isVisible());
        auto* text = w.helpWindow()->findChild<QTextBrowser*>("helpText");
        QVERIFY(text->toPlainText().contains("The General Config panel"));
        QVERIFY(text->toPlainText().contains("AdminPassword"));
        // Hidden again so that the visibility check after the F1 action cannot pass on the window
        // the link opened.
        w.helpWindow()->hide();
        QAction* f1 = w.findChild<QAction*>("mnuHelp");
        QVERIFY(f1);
        // The key binding and the effect are checked apart: the shortcut is compared with the
        // platform's standard help key, and the action is then triggered directly, without a key
        // press.
        QCOMPARE(f1->shortcut(), QKeySequence(QKeySequence::HelpContents));
        f1->trigger();
        QVERIFY(w.helpWindow()->isVisible());

        // A second harness without the page: asking for help must still open the window, with a
        // notice in place of the text.
        Loaded bare(false);
        bare.h.w().showHelp();
        QVERIFY(bare.h.w()
                    .helpWindow()
                    ->findChild<QTextBrowser*>("helpText")
                    ->toPlainText()
                    .contains("is not installed"));
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
