// The panels under another desktop: a dark scheme and a larger desktop font set after the
// windows were built (as a desktop's theme plug-in does) leave every panel text readable on
// its ground and every label as wide as it needs.

#include "fixture.h"

#include "ui/tree/toolbar.h"
#include "ui/widgets/panellook.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <optional>

using namespace brindle;
using namespace brindle::testing;

namespace {

QPalette DarkScheme() {
    QPalette dark;
    const QColor ground(45, 45, 48), light(235, 235, 235);
    dark.setColor(QPalette::Window, ground);
    dark.setColor(QPalette::WindowText, light);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, ground);
    dark.setColor(QPalette::Text, light);
    dark.setColor(QPalette::Button, ground);
    dark.setColor(QPalette::ButtonText, light);
    dark.setColor(QPalette::Highlight, QColor(60, 120, 200));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The ground a widget's text is drawn on: its own where it fills it, else its parent's.
QColor GroundOf(const QWidget& widget, QPalette::ColorRole role) {
    if (role == QPalette::Base)
        return widget.palette().color(QPalette::Base);
    for (const QWidget* w = &widget; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    return widget.palette().color(QPalette::Window);
}

// Every text of the part that takes its colours from the palette (those with colours of
// their own in a style sheet keep them in any scheme) stands out from its ground.
void VerifyReadable(QWidget& part, const QString& where) {
    int texts = 0;
    for (QWidget* w : part.findChildren<QWidget*>()) {
        // Disabled boxes may be dimmer, as the accessibility guidelines allow.
        if (!w->isVisible() || !w->isEnabled())
            continue;
        const std::optional<QColor> own = OwnTextColourOf(*w);
        if (w->styleSheet().contains("color") || own) {
            // Colours of its own: its ground is its own too, or a label's on the part's.
            const QString sheet = w->styleSheet();
            QVERIFY2(qobject_cast<QLabel*>(w) || sheet.contains("background"),
                     qPrintable(where + ": " + w->objectName() + " " + sheet));
            // The same in every scheme.
            if (own)
                QCOMPARE(w->palette().color(QPalette::WindowText), *own);
            continue;
        }
        QPalette::ColorRole text = QPalette::WindowText, ground = QPalette::Window;
        if (qobject_cast<QLineEdit*>(w)) {
            text = QPalette::Text;
            ground = QPalette::Base;
        } else if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
                   !qobject_cast<QGroupBox*>(w)) {
            continue;
        }
        if (const auto* label = qobject_cast<QLabel*>(w); label && label->text().isEmpty())
            continue;
        ++texts;
        const double contrast = ContrastRatio(w->palette().color(text), GroundOf(*w, ground));
        QVERIFY2(
            contrast >= 4.5,
            qPrintable(QString("%1: %2 %3 contrast %4 %5 on %6")
                           .arg(where, w->metaObject()->className(), w->objectName())
                           .arg(contrast)
                           .arg(w->palette().color(text).name(), GroundOf(*w, ground).name())));
    }
    QVERIFY2(texts > 0, qPrintable(where));
}

struct Restore {
    QPalette palette = QApplication::palette();
    QFont font = QApplication::font();
    ~Restore() {
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }
};

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

  private slots:
    void contrastIsMeasuredAsTheGuidelinesDo() {
        QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(ContrastRatio(Qt::white, Qt::white), 1.0);
        QVERIFY(std::abs(ContrastRatio(QColor(118, 118, 118), Qt::white) - 4.54) < 0.01);
    }

    void darkSchemeLeavesThePanelsReadable_data() {
        QTest::addColumn<bool>("before");
        QTest::newRow("scheme set before the windows are made") << true;
        QTest::newRow("scheme set after") << false;
    }
    void darkSchemeLeavesThePanelsReadable() {
        QFETCH(bool, before);
        Restore restore;
        if (before)
            QApplication::setPalette(DarkScheme());
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        MainWindow& w = h.w();
        QApplication::setPalette(DarkScheme());
        QCoreApplication::processEvents();

        // The heading on its white strip: dark text, whatever the desktop's text colour.
        ToolBar& bar = w.toolBar();
        QLabel* caption = bar.findChild<QLabel*>("ToolCaption");
        QVERIFY(caption && !caption->text().isEmpty());
        QVERIFY(ContrastRatio(caption->palette().color(QPalette::WindowText),
                              bar.palette().color(QPalette::Window)) >= 4.5);
        // Drawn so: the caption's darkest pixel stands out from the strip's white.
        const QImage shot = caption->grab().toImage();
        QColor darkest = Qt::white;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < qGray(darkest.rgb()))
                    darkest = shot.pixelColor(x, y);
        QVERIFY2(ContrastRatio(darkest, Qt::white) >= 4.5, qPrintable(darkest.name()));

        for (int panel = 0; panel < 5; ++panel) {
            w.ShowPanel(panel);
            QCoreApplication::processEvents();
            VerifyReadable(w.panel(panel), QString("panel %1").arg(panel));
        }
        w.ShowNodePanel("stat_position0a");
        w.dockShowMeTick();
        QVERIFY(h.showMe.isVisible());
        VerifyReadable(h.showMe, "ShowMe");
        // The tree follows the desktop: its own text on its own ground.
        QVERIFY(ContrastRatio(w.treeView().palette().color(QPalette::Text),
                              w.treeView().palette().color(QPalette::Base)) >= 4.5);
        QCOMPARE(w.treeView().palette().color(QPalette::Base), DarkScheme().color(QPalette::Base));
    }

    void desktopFontCutsNoLabel_data() {
        QTest::addColumn<bool>("before");
        QTest::newRow("font set before the panels are made") << true;
        QTest::newRow("font set after") << false;
    }
    void desktopFontCutsNoLabel() {
        QFETCH(bool, before);
        Restore restore;
        QFont desktop("DejaVu Sans");
        desktop.setPointSizeF(11);
        Harness h;
        h.startQuietly();
        // As a desktop's theme does it: after the main window set its own, before the panels
        // are made at the first read, or after that.
        if (before)
            QApplication::setFont(desktop);
        h.readIni(SmallIni());
        MainWindow& w = h.w();
        QApplication::setFont(desktop);
        QCoreApplication::processEvents();
        int labels = 0;
        for (int panel = 0; panel < 5; ++panel) {
            w.ShowPanel(panel);
            QCoreApplication::processEvents();
            for (QLabel* label : w.panel(panel).findChildren<QLabel*>()) {
                if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() ||
                    label->textFormat() == Qt::RichText || label->text().contains('<'))
                    continue;
                ++labels;
                QVERIFY2(QFontInfo(label->font()).family() != QFontInfo(desktop).family(),
                         qPrintable(label->objectName()));
                // What the panel's layout was measured for, or a size of the label's own.
                QVERIFY2(label->font().pointSizeF() < 10, qPrintable(label->objectName()));
                const int needs = QFontMetrics(label->font()).horizontalAdvance(label->text());
                QVERIFY2(needs <= label->contentsRect().width(),
                         qPrintable(QString("%1 '%2' needs %3 of %4")
                                        .arg(label->objectName(), label->text())
                                        .arg(needs)
                                        .arg(label->contentsRect().width())));
            }
        }
        QVERIFY(labels > 20);
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
