// Build tool: draws a placeholder picture for every entry of a catalogue.
// Usage: brindle_placeholders <catalogue> model|weapon <output folder>
//        brindle_placeholders --vehicles <output folder>

#include "placeholderart.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

// Turns the command line into one drawing run, either over the vehicle models or over a catalogue
// of a given kind, and reports the counts on stdout and failed paths on stderr. The exit status
// tells the build the outcome: 0 for success, 1 for a catalogue or picture that failed, 2 for
// wrong usage.
int main(int argc, char** argv) {
    // Drawing text needs a platform; a build never has a display to offer.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable must be set before it.
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    // The program name counts as an argument, so the two words of this form make 3.
    if (args.size() == 3 && args[1] == QLatin1String("--vehicles")) {
        const auto result = brindle::placeholders::WriteVehiclePictures(args[2]);
        for (const QString& path : result.failed)
            std::fprintf(stderr, "brindle_placeholders: cannot write %s\n", qPrintable(path));
        std::printf("%s: %d written, %d up to date, %d real pictures kept\n", qPrintable(args[2]),
                    result.written, result.unchanged, result.kept);
        return result.failed.isEmpty() ? 0 : 1;
    }
    // A wrong argument count and an unknown kind both end as an empty optional, so one check
    // covers both.
    const auto kind =
        args.size() == 4 ? brindle::placeholders::KindFromName(args[2]) : std::nullopt;
    if (!kind) {
        std::fprintf(stderr, "usage: brindle_placeholders <catalogue> model|weapon <folder>\n"
                             "       brindle_placeholders --vehicles <folder>\n");
        return 2;
    }

    const auto result = brindle::placeholders::WritePictures(args[1], *kind, args[3]);
    if (!result.catalogueRead) {
        std::fprintf(stderr, "brindle_placeholders: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    for (const QString& path : result.failed)
        std::fprintf(stderr, "brindle_placeholders: cannot write %s\n", qPrintable(path));
    std::printf("%s: %d written, %d up to date, %d real pictures kept\n", qPrintable(args[3]),
                result.written, result.unchanged, result.kept);
    // Kept pictures don't fail the build; a single unwritten one does.
    return result.failed.isEmpty() ? 0 : 1;
}
