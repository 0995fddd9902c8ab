// The debug log read with the keyboard as any read-only text view: the keys move through it,
// none of them changes it, and lines still arrive appended once the event loop turns.

#include "ui/app/debuglog.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>
#include <string>

using namespace brindle;

namespace {

constexpr int kLines = 200;

struct Shown {
    int scroll;
    int caret;
};

Shown Where(const DebugLog& log) {
    return {log.verticalScrollBar()->value(), log.textCursor().position()};
}

// The caret's line is on screen: the view follows the keys.
bool CaretInView(const DebugLog& log) {
    return log.viewport()->rect().contains(log.cursorRect());
}

} // namespace

class TestDebugLog : public QObject {
    Q_OBJECT

  private:
    // A log of many lines, shown, focused, scrolled to its newest line.
    static void Fill(DebugLog& log) {
        log.resize(600, 81);
        for (int i = 0; i < kLines; ++i)
            log.append("12:00:00", "line " + std::to_string(i));
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        QCoreApplication::processEvents();
        log.setFocus();
        QApplication::setActiveWindow(&log);
        QVERIFY(log.hasFocus());
        QVERIFY(log.verticalScrollBar()->maximum() > 0);
        QCOMPARE(log.verticalScrollBar()->value(), log.verticalScrollBar()->maximum());
    }

  private slots:
    void keysMoveThroughTheLog() {
        DebugLog log;
        Fill(log);
        QScrollBar& bar = *log.verticalScrollBar();
        const int end = log.document()->characterCount() - 1;

        QTest::keyClick(&log, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(Where(log).scroll, 0);
        QCOMPARE(Where(log).caret, 0);

        QTest::keyClick(&log, Qt::Key_PageDown);
        const Shown pageDown = Where(log);
        QVERIFY2(pageDown.scroll > 0, "Page Down did not scroll");
        QVERIFY(pageDown.caret > 0);

        for (int i = 0; i < 10; ++i)
            QTest::keyClick(&log, Qt::Key_Down);
        const Shown down = Where(log);
        QVERIFY2(down.caret > pageDown.caret, "Down did not move");
        QVERIFY2(down.scroll > pageDown.scroll, "Down did not scroll");
        QVERIFY(CaretInView(log));

        QTest::keyClick(&log, Qt::Key_Up);
        QVERIFY(Where(log).caret < down.caret);

        QTest::keyClick(&log, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(Where(log).scroll >= bar.maximum() - 1);
        QCOMPARE(Where(log).caret, end);
        QVERIFY(CaretInView(log));

        QTest::keyClick(&log, Qt::Key_PageUp);
        QVERIFY2(Where(log).scroll < bar.maximum() - 1, "Page Up did not scroll");
        QVERIFY(Where(log).caret < end);
        QVERIFY(CaretInView(log));
    }

    void keysSelectAndNeverEdit() {
        DebugLog log;
        Fill(log);
        const QString before = log.toPlainText();

        QTest::keyClick(&log, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(&log, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(log.textCursor().selection().toPlainText(), QString("@12:00:00: line 0\n"));

        for (int key :
             {int(Qt::Key_X), int(Qt::Key_Delete), int(Qt::Key_Backspace), int(Qt::Key_Return)})
            QTest::keyClick(&log, Qt::Key(key));
        QTest::keyClick(&log, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(log.toPlainText(), before);
    }

    void linesArriveAppendedOnTheNextTurn() {
        DebugLog log;
        Fill(log);
        QTest::keyClick(&log, Qt::Key_Home, Qt::ControlModifier);
        const int shownEnd = log.document()->characterCount() - 1;
        QSignalSpy changes(log.document(), &QTextDocument::contentsChange);

        log.append("12:00:01", "newer");
        log.append("12:00:02", "newest");
        // Not yet shown: the lines wait for the event loop.
        QCOMPARE(changes.count(), 0);
        QVERIFY(log.rawText().ends_with("@12:00:01: newer\r\n@12:00:02: newest\r\n"));
        QCoreApplication::processEvents();
        // Both at once, added at the end; nothing shown before is removed or rewritten.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes[0][0].toInt(), shownEnd);
        QCOMPARE(changes[0][1].toInt(), 0);
        QVERIFY(log.toPlainText().endsWith("@12:00:01: newer\n@12:00:02: newest\n"));
        // The newest line is brought into view, the caret at the end.
        QCOMPARE(log.verticalScrollBar()->value(), log.verticalScrollBar()->maximum());
        QCOMPARE(log.textCursor().position(), log.document()->characterCount() - 1);
    }

    // Many lines in a few turns of the event loop, some messages with line ends of their own:
    // the box shows every line as its own line, in order, and what it shows (and copies) is
    // the log with LF line ends.
    void everyLineShowsOnItsOwnLine() {
        DebugLog log;
        log.resize(600, 81);
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        int lines = 0;
        for (int turn = 0; turn < 3; ++turn) {
            for (int i = 0; i < 45; ++i, ++lines)
                log.append("12:00:00", "line " + std::to_string(lines));
            log.append("12:00:00", "two more\r\n\rbreaks");
            lines += 3;
            QCoreApplication::processEvents();
        }
        QString expected = QString::fromLatin1(log.rawText().c_str());
        expected.replace("\r\n", "\n").replace('\r', '\n');
        QCOMPARE(log.toPlainText(), expected);

        // Down from the top passes one shown line at a time: each line of the log is one.
        QTest::keyClick(&log, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < lines; ++i) {
            QTextCursor line = log.textCursor();
            line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            QCOMPARE(line.selection().toPlainText(), expected.section('\n', i, i));
            QTest::keyClick(&log, Qt::Key_Down);
        }
        QCOMPARE(log.textCursor().position(), log.document()->characterCount() - 1);
    }
};

QTEST_MAIN(TestDebugLog)
#include "test_debuglog.moc"
