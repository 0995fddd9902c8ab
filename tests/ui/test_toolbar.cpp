// What the tool bar and the tree show side by side: the tool bar's caption, its secondary line
// and its pictures never draw over each other, whatever the texts; the Vehicles node's caption
// lines up with its siblings'.

#include "fixture.h"

#include "ui/tree/imagelist.h"
#include "ui/tree/toolbar.h"
#include "ui/tree/treeview.h"
#include "ui/widgets/twips.h"

#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QtTest>

using namespace brindle;
using namespace brindle::testing;

namespace {

const char* const kParts[] = {"ToolCaption", "lblModifying", "ToolImage", "Image4_1"};

QString Text(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where the part draws: the pixels that change when it alone of the four is shown.
QRect Ink(const ToolBar& bar, const char* part) {
    QList<QWidget*> all;
    for (const char* name : kParts)
        all << bar.findChild<QWidget*>(name);
    for (QWidget* widget : all)
        widget->hide();
    const QImage bare = const_cast<ToolBar&>(bar).grab().toImage();
    QWidget* shown = bar.findChild<QWidget*>(part);
    shown->show();
    const QImage with = const_cast<ToolBar&>(bar).grab().toImage();
    for (QWidget* widget : all)
        widget->show();
    QRect ink;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            if (bare.pixel(x, y) != with.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Empty when the four parts draw apart from each other, inside the strip's border, and each
// text shows whole or, cut short, has its whole as the tip.
QString OverlapProblem(const ToolBar& bar) {
    QList<QRect> inks;
    for (const char* part : kParts)
        inks << Ink(bar, part);
    for (qsizetype a = 0; a < inks.size(); ++a) {
        if (inks[a].isEmpty())
            return QString("%1 draws nothing").arg(kParts[a]);
        if (!bar.contentsRect().contains(inks[a]))
            return QString("%1 %2 outside the strip").arg(kParts[a], Text(inks[a]));
        for (qsizetype b = a + 1; b < inks.size(); ++b)
            if (inks[a].intersects(inks[b]))
                return QString("%1 %2 over %3 %4")
                    .arg(kParts[a], Text(inks[a]), kParts[b], Text(inks[b]));
    }
    const std::pair<const char*, QString> texts[] = {{"ToolCaption", bar.caption()},
                                                     {"lblModifying", bar.secondary()}};
    for (const auto& [name, whole] : texts) {
        const auto* label = bar.findChild<QLabel*>(name);
        const bool fits =
            QFontMetricsF(label->font()).horizontalAdvance(label->text()) <= label->width();
        if (!fits)
            return QString("%1 '%2' is wider than its %3")
                .arg(name, label->text())
                .arg(label->width());
        if (label->text() != whole && label->toolTip() != whole)
            return QString("%1 shows '%2' of '%3'").arg(name, label->text(), whole);
    }
    return {};
}

// Sixteen teams, the last with the most classes a team holds, so the secondary line reaches
// its longest ("Modifying Class 32 under Team 15").
QByteArray WidestIni() {
    QByteArray ini = "[classes]\r\n";
    for (int team = 0; team < 16; ++team)
        for (int cls = 0; cls < (team == 15 ? 33 : 1); ++cls)
            ini += "class = " + QByteArray::number(team) + " 23 1.0 2.0 3.0 0 17 150 25 50 0 0\r\n";
    return ini + "[vehicles]\r\nvehicle = 130 -100.0 20.0 10.0 0 1 1\r\n";
}

QRect Geometry(const ToolBar& bar, const char* name) {
    return bar.findChild<QWidget*>(name)->geometry();
}

} // namespace

class TestToolBar : public QObject {
    Q_OBJECT

  private slots:
    void captionAndSecondaryLineNeverOverlap() {
        const QString captions[] = {
            "General", "More options", "Model ID", "Coords",
            "Weapons", "Unknown",      "No Data",  "An unusually long caption for a tool bar",
        };
        const QString lines[] = {
            "Configuration",
            "Unknown",
            "Modifying Class 0 under Team 0",
            "Modifying Class 32 under Team 15",
            "A secondary line longer than the whole strip has room for, word after word",
        };
        ToolBar bar;
        bar.resize(TwRect(3840, 120, 5295, 615).size());
        auto* captionLabel = bar.findChild<QLabel*>("ToolCaption");
        auto* lineLabel = bar.findChild<QLabel*>("lblModifying");
        const QFont captionFont = captionLabel->font();
        const QFont lineFont = lineLabel->font();
        // Other screens draw the fonts at other sizes, fractions of a pixel included.
        for (const double grow : {0.0, 0.33, 0.5, 1.4}) {
            QFont bigger = captionFont;
            bigger.setPointSizeF(captionFont.pointSizeF() + grow);
            captionLabel->setFont(bigger);
            bigger = lineFont;
            bigger.setPointSizeF(lineFont.pointSizeF() + grow);
            lineLabel->setFont(bigger);
            for (const QString& caption : captions)
                for (const QString& line : lines) {
                    bar.SetToolBar(caption.toStdString(), 38, line.toStdString());
                    QCOMPARE(bar.caption(), caption);
                    QCOMPARE(bar.secondary(), line);
                    const QString problem = OverlapProblem(bar);
                    QVERIFY2(problem.isEmpty(), qPrintable(QString("%1 / %2 at +%3 pt: %4")
                                                               .arg(caption, line)
                                                               .arg(grow)
                                                               .arg(problem)));
                }
        }
        captionLabel->setFont(captionFont);
        lineLabel->setFont(lineFont);
        // The designed captions of the general panels always show whole.
        for (const char* caption : {"General", "More options"}) {
            bar.SetToolBar(caption, 2, "Modifying Class 32 under Team 15");
            QCOMPARE(bar.findChild<QLabel*>("ToolCaption")->text(), QString(caption));
        }
        bar.SetModifying(15, 32);
        QCOMPARE(bar.findChild<QLabel*>("lblModifying")->text(),
                 QString("Modifying Class 32 under Team 15"));
        QVERIFY2(OverlapProblem(bar).isEmpty(), qPrintable(OverlapProblem(bar)));
    }

    // Short pairs keep the places the strip was drawn with: the caption at its corner, the
    // line ending at its right edge.
    void shortTextsKeepTheirPlaces() {
        const std::pair<const char*, const char*> pairs[] = {{"General", "Configuration"},
                                                             {"More options", "Configuration"},
                                                             {"Unknown", "Unknown"}};
        ToolBar bar;
        bar.resize(TwRect(3840, 120, 5295, 615).size());
        for (const auto& [caption, line] : pairs) {
            bar.SetToolBar(caption, 2, line);
            const QRect shownCaption = Geometry(bar, "ToolCaption");
            const QRect shownLine = Geometry(bar, "lblModifying");
            QCOMPARE(shownCaption.topLeft(), TwRect(1080, 120, 2655, 375).topLeft());
            QCOMPARE(shownLine.top(), Px(240));
            QCOMPARE(shownLine.x() + shownLine.width(), Px(-600 + 5175));
            QCOMPARE(bar.findChild<QLabel*>("ToolCaption")->text(), QString(caption));
            QCOMPARE(bar.findChild<QLabel*>("lblModifying")->text(), QString(line));
            QVERIFY2(OverlapProblem(bar).isEmpty(), qPrintable(OverlapProblem(bar)));
        }
    }

    void everyNodeKindKeepsTheTextsApart() {
        Harness h;
        h.startQuietly();
        h.readIni(WidestIni());
        MainWindow& w = h.w();
        const char* const keys[] = {
            "main",
            "general",
            "general2",
            "worldbounds",
            "teams",
            "team15",
            "class32p",
            "stat_modelid32p",
            "stat_weapon32p",
            "stat_position32p",
            "stat_modelid0a",
            "stat_weapon0a",
            "stat_position0a",
            "cars",
            "vehicle01",
            "otherlines",
            "stat_weapon28p",
        };
        for (const char* key : keys) {
            w.ShowNodePanel(key);
            const QString problem = OverlapProblem(w.toolBar());
            QVERIFY2(problem.isEmpty(), qPrintable(QString(key) + ": " + problem));
        }
        QCOMPARE(w.toolBar().secondary(), QString("Modifying Class 28 under Team 15"));
    }

    // The Vehicles node has no picture in the list; ours is as large as its siblings', so the
    // view starts its caption where theirs start.
    void vehiclesNodeHasAPictureLikeItsSiblings() {
        Harness h;
        h.startQuietly();
        h.readIni(SmallIni());
        TreeView& tv = h.w().treeView();
        const QModelIndex root = tv.indexForKey("main");
        QVERIFY(root.isValid());
        const QSize wanted = ImageListPicture(1).size();
        int rows = 0;
        for (int row = 0; row < tv.model()->rowCount(root); ++row, ++rows) {
            const QModelIndex index = tv.model()->index(row, 0, root);
            const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
            QVERIFY2(!icon.isNull(), qPrintable(index.data().toString()));
            QCOMPARE(icon.actualSize(tv.iconSize().expandedTo(wanted)), wanted);
        }
        QCOMPARE(rows, 5); // General Config, World Boundaries, Teams, Vehicles, Other lines
        const QIcon cars = qvariant_cast<QIcon>(tv.indexForKey("cars").data(Qt::DecorationRole));
        QVERIFY(SamePicture(cars.pixmap(wanted), VehiclesPicture()));
    }
};

QTEST_MAIN(TestToolBar)
#include "test_toolbar.moc"
