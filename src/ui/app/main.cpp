#include "core/app/checkcommand.h"
#include "core/app/dump.h"
#include "core/app/editcommand.h"
#include "core/app/heap.h"
#include "core/platform/clock.h"
#include "core/platform/console.h"
#include "core/text/pathtext.h"
#include "ui/app/program.h"
#include "ui/map/qtgamelinkhost.h"
#include "ui/widgets/qtdialogs.h"
#include "ui/widgets/qtext.h"
#ifdef _WIN32
#include "gameos/win32/win32gameos.h"
#else
#include "gameos/linux/linuxgameos.h"
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// --dump, the edit command, --help and --version need no display, so they run without a GUI
// application.
bool NeedsNoWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* flag :
             {"--dump", "--check", "--set", "--add-class", "--add-vehicle", "--delete", "--output",
              "--force", "--help", "-h", "--help-all", "--version", "-v"})
            if (std::strcmp(argv[i], flag) == 0)
                return true;
        // An option's value may follow an "=" in the same argument.
        for (const char* prefix :
             {"--set=", "--add-class=", "--add-vehicle=", "--delete=", "--output="})
            if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
                return true;
    }
    return false;
}

void Describe(QCommandLineParser& parser) {
    parser.setApplicationDescription("Brindle: an editor for the server INI of a Torvane server.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({"game-dir", "Take DIR as the game folder instead of asking for it.", "DIR"});
    parser.addOption({"no-game", "Start without the game: nothing is asked, and what needs the "
                                 "game stays off."});
    parser.addOption({"dump", "Read FILE.ini without a window and print what the read leaves "
                              "as one JSON object."});
    parser.addOption({"check", "Without a window: tell what the server makes of FILE.ini, one "
                               "finding a line (FILE:LINE: error: TEXT, or warning:, note:); with "
                               "--set and the other edits, of the file as they leave it, writing "
                               "nothing. Exit 0 when nothing stops the server, 1 when something "
                               "does."});
    parser.addOption({"reveal-secrets", "With --dump: show passwords instead of ********."});
    parser.addOption(
        {"set",
         "Without a window: set KEY (a general key such as MaxPlayers, "
         "class.N.FIELD or vehicle.N.FIELD) to VALUE in FILE.ini and save it, keeping the old file "
         "as FILE.ini.bak. May be given many times; applied in order.",
         "KEY=VALUE"});
    parser.addOption({"add-class",
                      "Without a window: add a class line with the value LINE (\"team model x "
                      "y z angle weapon1 ammo1 weapon2 ammo2 weapon3 ammo3\") after the last "
                      "class of its team. Applied in order with --set.",
                      "LINE"});
    parser.addOption({"add-vehicle",
                      "Without a window: add a vehicle line with the value LINE (\"model x y z "
                      "angle colour1 colour2\") after the last vehicle. Applied in order with "
                      "--set.",
                      "LINE"});
    parser.addOption({"delete",
                      "Without a window: delete the line class.N or vehicle.N (N from 1, as "
                      "the edits before left the file). Applied in order with --set.",
                      "class.N|vehicle.N"});
    parser.addOption({"force",
                      "Without a window: write values that fail the checks the window runs "
                      "before a save (a port of 70000, a team of 99) all the same, saying on "
                      "stderr which ones failed."});
    parser.addOption({"output",
                      "Without a window: save the edited FILE.ini as OUT.ini instead, leaving "
                      "FILE.ini as it is. With no --set, a copy.",
                      "OUT.ini"});
    parser.addPositionalArgument("FILE.ini", "A server INI to read after start-up.", "[FILE.ini]");
}

// Every line the program prints about an argument or a file escapes what a terminal would take
// as a line end or a command.
void PrintError(const std::string& line) {
    std::fprintf(stderr, "brindle: %s\n", brindle::TerminalSafe(line).c_str());
}

#ifndef _WIN32
// Qt decodes argv as UTF-8 and turns a byte that is not UTF-8 into U+FFFD, which names another
// file. Such a byte is carried as a lone surrogate U+DC80..U+DCFF instead (no UTF-8 decodes to
// one), so every argument comes back as the bytes that were typed.
QStringList ArgumentsKeepingBytes(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string_view bytes = argv[i];
        QString argument;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t length = brindle::Utf8SequenceAt(bytes, at);
            if (length == 0) {
                argument +=
                    QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[at])));
                ++at;
                continue;
            }
            argument += QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(length));
            at += length;
        }
        arguments << argument;
    }
    return arguments;
}
#endif

#ifdef _WIN32
// Qt answers --help, --version and a wrong option in a message box unless it sees a console
// window or handles its parent passed on; output led elsewhere (Wine's, a pipe) gets the same
// lines as on Linux. Empty when the program goes on.
std::optional<int> AnswerOnConsole(QCommandLineParser& parser, const QCoreApplication& app) {
    const QByteArray name = QCoreApplication::applicationName().toLocal8Bit();
    if (!parser.parse(app.arguments())) {
        PrintError(parser.errorText().toStdString());
        return 1;
    }
    if (parser.isSet("version")) {
        std::printf("%s %s\n", name.constData(),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (parser.isSet("help") || parser.isSet("help-all")) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    return std::nullopt;
}
#endif

// A path from the command line, back to its bytes.
std::string ArgumentPath(const QString& argument) {
#ifdef _WIN32
    return brindle::PathS(argument);
#else
    // A low surrogate right after a high one is half of a character, not a byte.
    std::string bytes;
    QString run;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const char16_t c = argument[i].unicode();
        if (c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !argument[i - 1].isHighSurrogate())) {
            bytes += run.toStdString();
            run.clear();
            bytes.push_back(static_cast<char>(c - 0xDC00));
        } else {
            run += argument[i];
        }
    }
    bytes += run.toStdString();
    return bytes;
#endif
}

int RunDump(const QCommandLineParser& parser) {
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        std::fprintf(stderr, "brindle: --dump needs exactly one FILE.ini\n");
        return 2;
    }
    brindle::DumpOptions options;
    options.revealSecrets = parser.isSet("reveal-secrets");
    options.timeOfDay = brindle::SystemClock().timeOfDay();
    int writeError = 0; // the first failed write's errno; later pieces are not written
    brindle::DumpResult result;
    try {
        result = brindle::DumpIni(
            ArgumentPath(files.front()), options, [&writeError](std::string_view piece) {
                if (writeError)
                    return;
                errno = 0;
                if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size())
                    writeError = errno ? errno : EIO;
            });
    } catch (const std::bad_alloc&) {
        // The file was read; its tree or dump did not fit.
        PrintError("cannot dump " + ArgumentPath(files.front()) + ": out of memory");
        return 2;
    }
    if (!result.ok) {
        PrintError("cannot read " + result.error);
        return 2;
    }
    // A full disk or a closed pipe often shows only when the buffer is flushed.
    errno = 0;
    if (!writeError && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        writeError = errno ? errno : EIO;
    if (writeError) {
        std::fprintf(stderr, "brindle: cannot write the dump: %s\n", std::strerror(writeError));
        return 2;
    }
    return 0;
}

// The edit steps of the command line in the order given, whichever option each is, as the
// edits and the check take them.
std::vector<brindle::EditStep> EditSteps(const QCommandLineParser& parser) {
    // Values keep their bytes like paths; the core reads them as the file's text.
    const std::pair<const char*, brindle::EditStep::Kind> kinds[] = {
        {"set", brindle::EditStep::Kind::Set},
        {"add-class", brindle::EditStep::Kind::AddClass},
        {"add-vehicle", brindle::EditStep::Kind::AddVehicle},
        {"delete", brindle::EditStep::Kind::Delete},
    };
    std::vector<brindle::EditStep> steps;
    std::map<QString, qsizetype> taken;
    for (const QString& name : parser.optionNames()) {
        for (const auto& [option, kind] : kinds) {
            if (name != QLatin1String(option))
                continue;
            const QStringList values = parser.values(name);
            const qsizetype at = taken[name]++;
            if (at < values.size())
                steps.push_back({kind, ArgumentPath(values[at])});
        }
    }
    return steps;
}

int RunEdit(const QCommandLineParser& parser) {
    if (parser.isSet("dump") || parser.isSet("reveal-secrets") || parser.isSet("game-dir")) {
        std::fprintf(stderr, "brindle: --set and --output cannot go with --dump, "
                             "--reveal-secrets or --game-dir\n");
        return 2;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        std::fprintf(stderr, "brindle: --set and --output need exactly one FILE.ini\n");
        return 2;
    }
    const QStringList outputs = parser.values("output");
    if (outputs.size() > 1) {
        std::fprintf(stderr, "brindle: --output can be given once\n");
        return 2;
    }
    const std::vector<brindle::EditStep> steps = EditSteps(parser);
    std::optional<std::string> output;
    if (!outputs.isEmpty())
        output = ArgumentPath(outputs.front());
    std::string errorLine;
    std::vector<std::string> forced;
    const int code = brindle::RunEditCommand(ArgumentPath(files.front()), steps, output,
                                             parser.isSet("force"), errorLine, forced);
    // What --force let through is told even when the save then failed.
    for (const std::string& line : forced)
        PrintError("--force: " + line);
    if (code != 0)
        PrintError(errorLine);
    return code;
}

int RunCheck(const QCommandLineParser& parser) {
    if (parser.isSet("dump") || parser.isSet("reveal-secrets") || parser.isSet("game-dir") ||
        parser.isSet("output")) {
        std::fprintf(stderr, "brindle: --check writes nothing and cannot go with --output, "
                             "--dump, --reveal-secrets or --game-dir\n");
        return 2;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        std::fprintf(stderr, "brindle: --check needs exactly one FILE.ini\n");
        return 2;
    }
    std::string report, errorLine;
    const int code =
        brindle::RunCheckCommand(ArgumentPath(files.front()), EditSteps(parser), report, errorLine);
    if (code == 2) {
        PrintError(errorLine);
        return code;
    }
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "brindle: cannot write the findings: %s\n", std::strerror(errno));
        return 2;
    }
    return code;
}

} // namespace

int main(int argc, char** argv) {
    [[maybe_unused]] const bool console = brindle::ConnectToConsole();
    brindle::KeepLargeBlocksMapped();
    std::unique_ptr<QCoreApplication> app;
    if (NeedsNoWindow(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName("brindle");
    QCoreApplication::setApplicationName("brindle");
    QCoreApplication::setApplicationVersion(BRINDLE_VERSION);

    QCommandLineParser parser;
    Describe(parser);
#ifdef _WIN32
    const QStringList arguments = QCoreApplication::arguments();
    if (console)
        if (const std::optional<int> answered = AnswerOnConsole(parser, *app))
            return *answered;
    // Without a console only Qt's message box can tell of a wrong option.
    const bool printErrors = console;
#else
    const QStringList arguments = ArgumentsKeepingBytes(argc, argv); // after Qt took its own
    const bool printErrors = true;
#endif
    // Qt's own error line would echo an unknown option as typed.
    if (printErrors && !parser.parse(arguments)) {
        PrintError(ArgumentPath(parser.errorText()));
        return 1;
    }
    parser.process(arguments);
    if (parser.isSet("check"))
        return RunCheck(parser);
    if (parser.isSet("set") || parser.isSet("add-class") || parser.isSet("add-vehicle") ||
        parser.isSet("delete") || parser.isSet("output") || parser.isSet("force"))
        return RunEdit(parser);
    if (parser.isSet("dump"))
        return RunDump(parser);

    brindle::QtDialogs dialogs;
    brindle::SystemClock clock;
    brindle::KeyStateTracker keys;
#ifdef _WIN32
    brindle::Win32GameOs os;
#else
    brindle::LinuxGameOs os([&keys](int key) { return keys.held(key); });
#endif
    QSettings settings; // the user's: the game folder last accepted at the prompt
    std::optional<std::string> gameDir;
    if (parser.isSet("game-dir"))
        gameDir = ArgumentPath(parser.value("game-dir"));
    brindle::ProgramSeams seams{
        dialogs, clock, brindle::PathS(QCoreApplication::applicationDirPath()),
        gameDir, &os,   &settings};
    seams.mapAfterMainWindow = true;
    seams.noGame = parser.isSet("no-game") && !gameDir;
    brindle::Program program(seams);
    brindle::MainWindow& window = program.window();
    dialogs.setParent(&window);
    std::optional<std::string> file;
    if (!parser.positionalArguments().isEmpty())
        file = ArgumentPath(parser.positionalArguments().front());
    program.startUp(std::move(file));
    return app->exec();
}
