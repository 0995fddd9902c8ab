// The placeholder pictures the build draws for the catalogues: one per entry, named by its
// number, drawn where the panels show them, and never in place of a picture we did not make.

#include "placeholderart.h"

#include "core/edit/catalogue.h"
#include "core/text/textutil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <set>

using namespace brindle::placeholders;

namespace {

QString AssetPath(const QString& name) {
    return QStringLiteral(BRINDLE_ASSETS) + "/" + name;
}

// Replaces the whole file and reports false if it cannot be opened or takes fewer bytes than
// given. The file is closed on return, so a following read sees the full content.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty array as an empty one, so a comparison with
// expected, non-empty bytes also fails when the file is missing.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture as someone else would save it: optionally with a description of their own.
QByteArray ForeignPicture(const char* format, const QString& description) {
    // The size of 40 by 30 and the flat colour let a foreign picture be told from a drawn one by
    // its size as well.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Without a description no text is written at all, so tests can offer both a picture that
    // carries no mark and one that carries somebody else's.
    if (!description.isEmpty())
        writer.setText(QStringLiteral("Description"), description);
    writer.write(picture);
    return bytes;
}

// Only models and weapons come through here. Anything that is not a model gets the weapon size, so
// a further kind would need its own branch.
QSize SizeOf(Kind kind) {
    return kind == Kind::Model ? kModelSize : kWeaponSize;
}

QString Sharp(const QString& path) {
    return QString(path).replace(".jpg", "@2x.jpg");
}

// Every picture's name and its double's, in order.
QStringList PairNames(const QList<int>& ids) {
    QStringList names;
    for (int id : ids)
        names << QString::number(id) + ".jpg" << QString::number(id) + "@2x.jpg";
    names.sort();
    return names;
}

// Text and figure are dark; every background tone is light.
bool IsInk(QRgb pixel) {
    // Lightness runs from 0 to 255. A new background tone darker than 140 would count as ink and
    // upset the bounds in the drawing tests.
    return QColor(pixel).lightness() < 140;
}

// Returns the smallest rectangle around the ink inside the given area, and the number of ink
// pixels if asked. The area must lie within the picture, since pixels outside it cannot be read.
// With no ink the result is a null rectangle, so callers test the count first.
QRect InkBounds(const QImage& picture, const QRect& within, int* count = nullptr) {
    QRect bounds;
    int found = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (IsInk(picture.pixel(x, y))) {
                // Uniting a null rectangle with another one gives the other, so the first ink
                // pixel needs no special case.
                bounds |= QRect(x, y, 1, 1);
                ++found;
            }
    if (count)
        *count = found;
    return bounds;
}

// Gives position and size for failure messages, such as (3,4 10x20).
QString Describe(const QRect& rect) {
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

} // namespace

class TestPlaceholders : public QObject {
    Q_OBJECT

  private slots:
    // The first dash separates number and name, so SPAS-12 keeps its own dash, and blanks around
    // the name are dropped. Without any dash the whole entry is the name and the number is 0. With
    // nothing after the dash the name is empty but the number stays.
    void entryNames_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("plain") << "12 - Police Officer (COP)"
                               << "Police Officer (COP)" << 12;
        QTest::newRow("dash inside the name") << "20 - SPAS-12 Shotgun"
                                              << "SPAS-12 Shotgun" << 20;
        QTest::newRow("blanks around") << "  7 -   Generic  "
                                       << "Generic" << 7;
        QTest::newRow("no dash") << "Nameless"
                                 << "Nameless" << 0;
        QTest::newRow("nothing after the dash") << "9 -"
                                                << "" << 9;
    }

    void entryNames() {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(int, id);
        // Name and number come from two separate functions that read the same entry. They have to
        // agree on where it is split, or a picture would carry the name of one entry under the
        // number of another.
        QCOMPARE(EntryName(entry.toStdString()), name);
        QCOMPARE(brindle::IdFromListEntry(entry.toStdString()), id);
    }

    // The ids and names columns run in parallel: the name at an index is the one expected on the
    // picture with that number. In the row with two entries for number 4 both lists hold one item,
    // because the second entry adds no file and does not replace the first. Lines ending in CRLF
    // and in LF are both covered.
    void runWritesOnePicturePerEntry_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("models, headings and blank lines skipped")
            << "model"
            << QByteArray("** Police **\r\n12 - Police Officer (COP)\r\n\r\n   \r\n"
                          "7 - Generic Male (MALE01)\r\n")
            << QList<int>{12, 7} << QStringList{"Police Officer (COP)", "Generic Male (MALE01)"};
        QTest::newRow("an entry without a dash is number 0")
            << "model" << QByteArray("Nameless\n3 - Three\n") << QList<int>{0, 3}
            << QStringList{"Nameless", "Three"};
        QTest::newRow("the first of a shared number names it")
            << "model" << QByteArray("4 - First\n4 - Second\n") << QList<int>{4}
            << QStringList{"First"};
        QTest::newRow("weapons")
            << "weapon"
            << QByteArray("** Melee **\n5 - Knife\n20 - SPAS-12 Shotgun\n29 - Laser Scope Sniper "
                          "Rifle\n")
            << QList<int>{5, 20, 29}
            << QStringList{"Knife", "SPAS-12 Shotgun", "Laser Scope Sniper Rifle"};
        QTest::newRow("empty catalogue")
            << "weapon" << QByteArray() << QList<int>{} << QStringList{};
    }

    void runWritesOnePicturePerEntry() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, catalogue);
        QFETCH(QList<int>, ids);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        const QString cataloguePath = dir.filePath("list.txt");
        QVERIFY(WriteBytes(cataloguePath, catalogue));
        const Kind pictureKind = KindFromName(kind).value();
        // Neither of these two folders exists yet, so the run has to create the whole path itself.
        const QString out = dir.filePath("images/nested");

        const RunResult result = WritePictures(cataloguePath, pictureKind, out);
        QVERIFY(result.catalogueRead);
        QVERIFY2(result.failed.isEmpty(), qPrintable(result.failed.join(", ")));
        // Counts files, not entries: two numbers give four files, one picture and one double for
        // each.
        QCOMPARE(result.written, 2 * ids.size());

        QStringList files = QDir(out).entryList(QDir::Files);
        // The expected names are sorted as strings, so the listing is sorted the same way and does
        // not depend on the folder's own order. Comparing whole lists also catches files that
        // should not be there.
        files.sort();
        QCOMPARE(files, PairNames(ids));
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const QString path = QDir(out).filePath(QString::number(ids[i]) + ".jpg");
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.size(), SizeOf(pictureKind));
            QVERIFY2(IsPlaceholder(path), qPrintable(path));
            // The picture of this entry, not of another one sharing the number.
            QCOMPARE(ReadBytes(path), Encode(Draw(pictureKind, ids[i], names[i])));
            // And its double, for denser screens.
            QImageReader sharp(Sharp(path));
            QCOMPARE(sharp.format(), QByteArray("jpeg"));
            QCOMPARE(sharp.size(), SizeOf(pictureKind) * 2);
            QVERIFY2(IsPlaceholder(Sharp(path)), qPrintable(Sharp(path)));
            // The same number and name are drawn with factor 2. Comparing the bytes works only
            // while Draw and Encode put nothing variable, such as a time, into the file.
            QCOMPARE(ReadBytes(Sharp(path)), Encode(Draw(pictureKind, ids[i], names[i], 2)));
        }
    }

    // Uses the catalogues from the assets folder, so an entry added there is covered without
    // touching this test.
    void realCataloguesGetEveryPicture_data() {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("kind");
        QTest::newRow("models") << "peds.txt"
                                << "model";
        QTest::newRow("weapons") << "weapons.txt"
                                 << "weapon";
    }

    void realCataloguesGetEveryPicture() {
        QFETCH(QString, catalogue);
        QFETCH(QString, kind);
        const Kind pictureKind = KindFromName(kind).value();
        QTemporaryDir dir;
        const RunResult result = WritePictures(AssetPath(catalogue), pictureKind, dir.path());
        QVERIFY(result.catalogueRead);
        QVERIFY(result.failed.isEmpty());

        std::vector<std::string> entries;
        // The expected numbers are worked out here from the catalogue and not taken from the
        // result, so an entry that the writer skipped would show up.
        QVERIFY(brindle::LoadCatalogue(AssetPath(catalogue).toStdString(), entries));
        brindle::FixList(entries);
        QVERIFY(!entries.empty());
        // A set, because entries may share a number and then share a picture. The file count is
        // compared with twice the set's size, not with twice the number of entries.
        std::set<std::int32_t> ids;
        for (const std::string& entry : entries) {
            const std::int32_t id = brindle::IdFromListEntry(entry);
            ids.insert(id);
            const QString path = dir.filePath(QString::number(id) + ".jpg");
            // For a missing or unreadable file the reader returns an invalid size, so this one
            // comparison covers both existence and dimensions. The entry is printed on failure.
            QVERIFY2(QImageReader(path).size() == SizeOf(pictureKind),
                     qPrintable(QString::fromStdString(entry)));
            QVERIFY2(QImageReader(Sharp(path)).size() == SizeOf(pictureKind) * 2,
                     qPrintable(QString::fromStdString(entry)));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), qsizetype(2 * ids.size()));
        QCOMPARE(result.written, int(2 * ids.size()));
    }

    // A later run leaves every file it did not make alone, brings its own up to date and does
    // not touch its own when they already are.
    void laterRunKeepsRealPictures() {
        QTemporaryDir dir;
        const QString cataloguePath = dir.filePath("peds.txt");
        // The six numbers play different parts: 1, 2 and 3 are overwritten with foreign bytes, 4
        // gets an outdated placeholder, 5 stays current but receives a foreign double, and 6 is
        // foreign before the first run.
        QVERIFY(WriteBytes(cataloguePath, "1 - A\n2 - B\n3 - C\n4 - D\n5 - E\n6 - F\n"));
        const QString out = dir.filePath("images");
        QVERIFY(QDir().mkpath(out));
        const auto path = [&](int id) { return QDir(out).filePath(QString::number(id) + ".jpg"); };

        // A real picture already in place before the first run.
        const QByteArray png = ForeignPicture("png", {});
        // The bytes are PNG although the name ends in .jpg. The file must be kept for what it
        // contains, not judged by its name.
        QVERIFY(WriteBytes(path(6), png));
        RunResult result = WritePictures(cataloguePath, Kind::Model, out);
        // Five of the six numbers are free, and each gets two files, which makes 10. Number 6 is
        // counted once as kept and gets no double.
        QCOMPARE(result.written, 2 * 5);
        QCOMPARE(result.kept, 1);
        QCOMPARE(ReadBytes(path(6)), png);
        // A double of ours would only stand for a picture that is not there.
        QVERIFY(!QFileInfo::exists(Sharp(path(6))));

        const QByteArray plain = ForeignPicture("jpeg", {});
        const QByteArray described = ForeignPicture("jpeg", "holiday snap");
        const QByteArray notPicture("not a picture at all");
        // This one carries the generated mark but shows another number and name, so it stands for
        // a placeholder made before the catalogue changed. The mark is what allows it to be
        // replaced.
        const QByteArray stale = Encode(DrawModel(99, "Old name"));
        QVERIFY(WriteBytes(path(1), plain));
        QVERIFY(WriteBytes(path(2), described));
        QVERIFY(WriteBytes(path(3), notPicture));
        QVERIFY(WriteBytes(path(4), stale));
        // Taken before the second run, so the later comparison shows that the bytes of number 5
        // stayed the same.
        const QByteArray current = ReadBytes(path(5));
        // A sharper picture of their own beside ours.
        QVERIFY(WriteBytes(Sharp(path(5)), described));

        result = WritePictures(cataloguePath, Kind::Model, out);
        QVERIFY(result.failed.isEmpty());
        // The five kept files are the pictures of 1, 2, 3 and 6 and the foreign double of 5. The
        // single write is the outdated 4. The doubles that the first run made for 1, 2 and 3
        // appear in none of the three counts.
        QCOMPARE(result.kept, 5);
        QCOMPARE(result.written, 1);
        QCOMPARE(result.unchanged, 2); // 4's double and 5
        QCOMPARE(ReadBytes(Sharp(path(5))), described);
        QCOMPARE(ReadBytes(Sharp(path(4))), Encode(DrawModel(4, "D", 2)));
        QVERIFY(!QFileInfo::exists(Sharp(path(6))));
        QCOMPARE(ReadBytes(path(1)), plain);
        QCOMPARE(ReadBytes(path(2)), described);
        QCOMPARE(ReadBytes(path(3)), notPicture);
        QCOMPARE(ReadBytes(path(6)), png);
        QCOMPARE(ReadBytes(path(4)), Encode(DrawModel(4, "D")));
        QCOMPARE(ReadBytes(path(5)), current);
    }

    // The foreign picture carries the word brindle as its description, so that word alone must not
    // pass as the mark. A file that does not exist is no placeholder either, and asking about it
    // must simply give false.
    void theMarkTellsOursFromOthers() {
        QTemporaryDir dir;
        const QString ours = dir.filePath("ours.jpg");
        const QString theirs = dir.filePath("theirs.jpg");
        const QString missing = dir.filePath("missing.jpg");
        QVERIFY(WriteBytes(ours, Encode(DrawWeapon(17, "Colt 45"))));
        QVERIFY(WriteBytes(theirs, ForeignPicture("jpeg", "brindle")));
        QVERIFY(IsPlaceholder(ours));
        QVERIFY(!IsPlaceholder(theirs));
        QVERIFY(!IsPlaceholder(missing));
    }

    // The model panel shows only part of the picture and the spawn pin a narrow strip of it.
    void modelPictureDrawsWhereItIsSeen() {
        // Chosen for the layout: the number 0, long names that need several lines, a negative
        // number with many digits, and a single word too long to wrap.
        const std::pair<int, QString> cases[] = {
            {0, "Player (PLAYER)"},
            {1, "Police Officer (COP)"},
            {104, "Vice Squad Officer 8 (VICE8)"},
            {40, "Older Hispanic Man at the Beach (HMOBE)"},
            {-12345, "AVeryLongSingleWordThatCannotWrapAnywhereAtAll (LONGWORD)"},
        };
        for (const auto& [id, name] : cases) {
            const QString which = QStringLiteral("#%1 %2").arg(id).arg(name);
            const QImage picture = DrawModel(id, name);
            QCOMPARE(picture.size(), kModelSize);
            int total = 0;
            const QRect ink = InkBounds(picture, picture.rect(), &total);
            QVERIFY2(total > 0, qPrintable(which));
            // Keeps three sides of the visible area and moves the bottom to the row just above the
            // status line. If the area ended at 99 and the status began at 80, the shift would be
            // 80 - 1 - 99 = -20 and the new bottom 79.
            const QRect seen =
                kModelVisible.adjusted(0, 0, 0, kModelStatusTop - 1 - kModelVisible.bottom());
            QVERIFY2(seen.contains(ink),
                     qPrintable(which + " ink " + Describe(ink) + " outside " + Describe(seen)));
            // Only the figure reaches into the pin's strip, and it fills a good part of it.
            int inPin = 0;
            InkBounds(picture, kModelPinView, &inPin);
            const int pinArea = kModelPinView.width() * kModelPinView.height();
            // Asks for more than a quarter of the strip without dividing, which would round: a
            // strip of 100 pixels needs at least 26 of ink.
            QVERIFY2(inPin * 4 > pinArea,
                     qPrintable(QStringLiteral("%1: %2 of %3").arg(which).arg(inPin).arg(pinArea)));
        }
    }

    void weaponPictureKeepsInsideItsEdges() {
        // The long names test wrapping and shrinking to the width. The empty name must still leave
        // some ink inside the frame, because the count below may not be zero.
        const std::pair<int, QString> cases[] = {
            {0, "Fist (unarmed)"},
            {13, "Remote Detonation Grenade"},
            {29, "Laser Scope Sniper Rifle"},
            {-250, "Supercalifragilisticexpialidocious"},
            {7, ""},
        };
        for (const auto& [id, name] : cases) {
            const QString which = QStringLiteral("%1 %2").arg(id).arg(name);
            const QImage picture = DrawWeapon(id, name);
            QCOMPARE(picture.size(), kWeaponSize);
            // The frame is the only ink near the edge: the text keeps clear of it.
            const QRect inner = picture.rect().adjusted(6, 6, -6, -6);
            int total = 0;
            const QRect text = InkBounds(picture, inner, &total);
            QVERIFY2(total > 0, qPrintable(which));
            // The ink must also stay off the outermost pixels of the inner area. That area starts
            // at 6, so text may begin at 7 at the earliest. Ink on the border itself would mean
            // that the text runs into the margin or that the frame reaches in.
            QVERIFY2(inner.adjusted(1, 1, -1, -1).contains(text),
                     qPrintable(which + " " + Describe(text)));
        }
    }

    // The double is the same drawing with twice the pixels: shrunk, it matches the picture
    // (another number's picture does not), and it holds detail the picture cannot.
    void doubleIsTheSameDrawing() {
        // The three drawing functions share one signature, so a table of pointers runs the same
        // checks on each, together with the size it must produce.
        const struct {
            const char* which;
            QImage (*draw)(std::int32_t, const QString&, int);
            QSize size;
        } kinds[] = {{"model", DrawModel, kModelSize},
                     {"weapon", DrawWeapon, kWeaponSize},
                     {"vehicle", DrawVehicle, kVehicleSize}};
        // The mean difference of two pictures of one size, per channel.
        const auto apart = [](const QImage& a, const QImage& b) {
            // Adds up the differences of red, green and blue over all pixels and divides by three
            // times the pixel count. Equal pictures give 0, black against white gives 255.
            double sum = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                    sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                           std::abs(p.blue() - q.blue());
                }
            return sum / (3.0 * a.width() * a.height());
        };
        for (const auto& kind : kinds) {
            const QString name = "Police Officer (COP)";
            const QImage one = kind.draw(12, name, 1);
            const QImage two = kind.draw(12, name, 2);
            QCOMPARE(one.size(), kind.size);
            QCOMPARE(two.size(), kind.size * 2);
            QCOMPARE(one, kind.draw(12, name, 1)); // the same at each run
            QImage shrunk = two.scaled(kind.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The double may carry a device pixel ratio of its own. Setting it to 1 makes the
            // shrunk picture count in plain pixels like the single one.
            shrunk.setDevicePixelRatio(1);
            const double same = apart(one, shrunk);
            const double other = apart(kind.draw(13, "Somebody Else", 1), shrunk);
            // Two conditions, because a low difference alone could come from large areas of
            // similar background. The other picture must be more than three times as far away: if
            // the match is at 4, the other has to be above 12.
            QVERIFY2(same < 6 && other > 3 * same,
                     qPrintable(
                         QStringLiteral("%1: %2 against %3").arg(kind.which).arg(same).arg(other)));
            // Ink at the same places, to a pixel.
            const QRect ink = InkBounds(one, one.rect());
            // Smooth shrinking averages pixels at the edges, which can push one across the ink
            // threshold, so each side may differ by one.
            const QRect shrunkInk = InkBounds(shrunk, shrunk.rect());
            QVERIFY2(
                std::abs(ink.left() - shrunkInk.left()) <= 1 &&
                    std::abs(ink.top() - shrunkInk.top()) <= 1 &&
                    std::abs(ink.right() - shrunkInk.right()) <= 1 &&
                    std::abs(ink.bottom() - shrunkInk.bottom()) <= 1,
                qPrintable(QString(kind.which) + " " + Describe(ink) + " " + Describe(shrunkInk)));
        }
    }

    void neighbouringNumbersGetDifferentColours() {
        // Starts at -1 so that the step from negative numbers to 0 is covered too. The corner
        // pixel stands for the colour of the whole picture.
        for (int id = -1; id < 200; ++id) {
            const int here = DrawWeapon(id, "A").pixelColor(0, 0).hslHue();
            const int next = DrawWeapon(id + 1, "A").pixelColor(0, 0).hslHue();
            const int apart = std::abs(here - next);
            // Hue is a circle of 360 degrees, so the shorter way round counts. Hues of 350 and 20
            // are 330 apart by subtraction but only 30 on the circle, and would fail.
            QVERIFY2(std::min(apart, 360 - apart) >= 60,
                     qPrintable(QStringLiteral("%1: %2 and %3").arg(id).arg(here).arg(next)));
        }
    }

    // Exit code 2 stands for wrong arguments and 1 for a catalogue that cannot be read. A picture
    // count of -1 means that the output folder must not exist at all. The kind vehicle is refused
    // here because vehicles have their own --vehicles switch. Two entries with two files each give
    // the 4.
    void toolRunsFromTheCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("pictures");
        QTest::newRow("weapons") << QStringList{"list.txt", "weapon", "out"} << 0 << 4;
        QTest::newRow("models") << QStringList{"list.txt", "model", "out"} << 0 << 4;
        QTest::newRow("unknown kind") << QStringList{"list.txt", "vehicle", "out"} << 2 << -1;
        QTest::newRow("missing folder") << QStringList{"list.txt", "model"} << 2 << -1;
        QTest::newRow("no catalogue") << QStringList{"absent.txt", "model", "out"} << 1 << -1;
    }

    void everyVehicleModelGetsAPictureAndARealOneIsKept() {
        QTemporaryDir dir;
        const QString out = dir.filePath("vehicles");
        QVERIFY(QDir().mkpath(out));
        QImage real(40, 30, QImage::Format_RGB32);
        real.fill(Qt::red);
        QVERIFY(real.save(out + "/150.jpg", "JPG"));

        const auto first = WriteVehiclePictures(out);
        // The numbers 130 to 236 are 107 models. Number 150 already has a real picture, which
        // leaves 106 with two files each, or 212.
        QCOMPARE(first.written, 2 * 106);
        QCOMPARE(first.kept, 1);
        QVERIFY(first.failed.isEmpty());
        QList<int> ids;
        for (int id = 130; id <= 236; ++id)
            ids << id;
        QStringList expected = PairNames(ids);
        // A kept picture gets no double, so of the 214 possible names this one is missing and 213
        // remain.
        expected.removeOne("150@2x.jpg");
        QStringList names = QDir(out).entryList(QDir::Files);
        names.sort();
        QCOMPARE(names, expected);
        QVERIFY(IsPlaceholder(out + "/130.jpg"));
        QVERIFY(IsPlaceholder(out + "/130@2x.jpg"));
        QCOMPARE(QImage(out + "/236.jpg").size(), kVehicleSize);
        QCOMPARE(QImage(out + "/236@2x.jpg").size(), kVehicleSize * 2);
        QCOMPARE(QImage(out + "/150.jpg").size(), QSize(40, 30));

        // Nothing has changed since the first run, so all 212 generated files are recognised as
        // current and none is written again.
        const auto again = WriteVehiclePictures(out);
        QCOMPARE(again.written, 0);
        QCOMPARE(again.unchanged, 2 * 106);

        QProcess tool;
        // The tool writes to a folder that does not exist yet and holds no real picture, so here
        // all 107 models get both files.
        tool.start(QStringLiteral(BRINDLE_PLACEHOLDERS_TOOL),
                   {"--vehicles", dir.filePath("fromtool")});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QDir(dir.filePath("fromtool")).entryList(QDir::Files).size(), 2 * 107);
    }

    void toolRunsFromTheCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(int, pictures);
        QTemporaryDir dir;
        QVERIFY(WriteBytes(dir.filePath("list.txt"), "** Head **\n1 - One\n2 - Two\n"));
        QProcess tool;
        // The arguments are relative names, so the tool has to start inside the temporary folder
        // to find list.txt and to put its output there.
        tool.setWorkingDirectory(dir.path());
        tool.start(QStringLiteral(BRINDLE_PLACEHOLDERS_TOOL), arguments);
        QVERIFY(tool.waitForFinished(60000));
        // After a crash the exit code means nothing, so a normal exit is checked first.
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), exitCode);
        const QDir out(dir.filePath("out"));
        // A failed call must leave nothing behind, not even an empty folder.
        if (pictures < 0)
            QVERIFY(!out.exists());
        else
            QCOMPARE(out.entryList(QDir::Files).size(), pictures);
    }
};

// Provides main with the application object that drawing text into an image needs. The generated
// moc code is included last because it needs the class above.
QTEST_MAIN(TestPlaceholders)
#include "test_placeholders.moc"
