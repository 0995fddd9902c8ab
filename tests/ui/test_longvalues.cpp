// Values longer than a text box holds by default (32,767 characters): every box that shows
// what the file holds shows all of it, and an edit at its end saves the rest whole.

#include "fixture.h"

#include <QLineEdit>
#include <QtTest>
#include <limits>

using namespace brindle;
using namespace brindle::testing;

namespace {

constexpr int Long = 40003;

// Digits and letters in turn, so a cut or a shift anywhere changes the text.
QByteArray LongText() {
    QByteArray text;
    for (int i = 0; i < Long; ++i)
        text.append(static_cast<char>(i % 7 == 6 ? 'x' : '0' + i % 10));
    return text;
}

} // namespace

class TestLongValues : public QObject {
    Q_OBJECT

  private slots:
    void anEditAtTheEndOfALongValueSavesTheRestWhole_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("panel");
        QTest::newRow("server name") << "txtServerName" << QByteArray("GameName") << 0;
        QTest::newRow("password") << "txtPass" << QByteArray("Password") << 0;
        QTest::newRow("admin password") << "txtAdminPass" << QByteArray("AdminPassword") << 0;
    }
    void anEditAtTheEndOfALongValueSavesTheRestWhole() {
        QFETCH(QString, box);
        QFETCH(QByteArray, key);
        QFETCH(int, panel);
        const QByteArray head = "; long values\r\nMaxPlayers = 8\r\nNeedPassword = true\r\n";
        const QByteArray tail = "\r\nListenPort = 5192\r\n";
        Harness h;
        h.startQuietly();
        const std::string path = h.readIni(head + key + " = " + LongText() + tail);
        h.w().show();
        QVERIFY(QTest::qWaitForWindowActive(&h.w()));
        h.w().ShowPanel(panel);
        auto* edit = h.w().findChild<QLineEdit*>(box);
        QVERIFY(edit);
        QCOMPARE(edit->text().size(), Long);
        QCOMPARE(edit->text().toLatin1(), LongText());

        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text().size(), Long - 1);
        // The server cuts a line this long and refuses the file: that alone is asked.
        h.dialogs.messageAnswers.push_back(MessageAnswer::Save);
        QVERIFY(h.w().saveFile());
        const std::vector<ScriptedDialogs::Call> messages = h.dialogs.messages();
        QVERIFY2(messages.size() == 1 &&
                     messages[0].text.rfind("The server will not start with this file: ", 0) == 0,
                 qPrintable(Describe(messages)));
        QCOMPARE(ContentOf(path), head + key + " = " + LongText().left(Long - 1) + tail);
    }

    // Every line box of the three windows, the panels' and the map's, takes any length: even
    // Max Players, where a count typed too long is told out of range, not cut.
    void noBoxCutsWhatItShows() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        for (const char* node : {"general", "vehicle01"})
            h.w().ShowNodePanel(node);
        // Every panel, including those made only when first shown.
        for (int panel = 0; panel < 5; ++panel)
            h.w().panel(panel);
        h.w().otherLinesPanel();
        h.w().boundsPanel();
        QList<QLineEdit*> boxes = h.w().findChildren<QLineEdit*>();
        boxes += h.map.findChildren<QLineEdit*>();
        boxes += h.showMe.findChildren<QLineEdit*>();
        QStringList names;
        for (const QLineEdit* box : boxes) {
            names << box->objectName();
            QVERIFY2(box->maxLength() == std::numeric_limits<int>::max(),
                     qPrintable(box->objectName()));
        }
        for (const char* shown :
             {"maxPlayers", "txtServerName", "txtPass", "Text1", "Text2", "coord0", "txtUpperX",
              "vehicleBox0", "vehicleLine", "classLine", "rounds0", "weapentry"})
            QVERIFY2(names.contains(shown), shown);
    }
};

QTEST_MAIN(TestLongValues)
#include "test_longvalues.moc"
