/*
 * Runs the editor either as a command that prints and ends or as a window with an event loop. The
 * raw arguments decide which application object is made, then one parser serves both ways. A dump
 * returns before any window exists. Otherwise main builds the model, dialogs, map and game link,
 * passes them by reference to the main window, starts it up and reads the file named on the
 * command line, if there is one.
 */
#include "app/clock.h"
#include "app/dump.h"
#include "app/heap.h"
#include "app/mainwindow.h"
#include "gamelink/gamelink.h"
#include "gamelink/qtgamelinkhost.h"
#include "map/form1.h"
#include "map/mapwindow.h"
#include "platform/qtdialogs.h"
#include "platform/qtext.h"
#ifdef _WIN32
#include "platform/win32/win32gameos.h"
#else
#include "platform/linux/linuxgameos.h"
#endif

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// --dump, --help and --version need no display, so they run without a GUI application.
bool NeedsNoWindow(int argc, char** argv) {
    // The parser cannot decide this, since its process() call needs the application object that is
    // being chosen here. Arguments are compared whole.
    for (int i = 1; i < argc; ++i)
        for (const char* flag : {"--dump", "--help", "-h", "--help-all", "--version", "-v"})
            if (std::strcmp(argv[i], flag) == 0)
                return true;
    return false;
}

void Describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "Brindle: an editor for the server INI of a Vice City multiplayer server.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({"game-dir", "Take DIR as the game folder instead of asking for it.", "DIR"});
    // Takes no value of its own: the file arrives as the positional argument, which RunDump
    // counts.
    parser.addOption({"dump", "Read FILE.ini without a window and print what the read leaves "
                              "as one JSON object."});
    parser.addOption({"reveal-secrets", "With --dump: show passwords instead of ********."});
    parser.addPositionalArgument("FILE.ini", "A server INI to read after start-up.", "[FILE.ini]");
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
    // Pieces are written by length, as a string_view need not end in a zero byte. Messages go to
    // stderr, so stdout carries nothing but the JSON.
    brindle::DumpResult result =
        brindle::DumpIni(brindle::PathS(files.front()), options, [](std::string_view piece) {
            std::fwrite(piece.data(), 1, piece.size(), stdout);
        });
    if (!result.ok) {
        std::fprintf(stderr, "brindle: cannot read %s\n", result.error.c_str());
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    brindle::KeepLargeBlocksMapped();
    // Declared ahead of the widgets so that it is destroyed after them, as Qt requires.
    std::unique_ptr<QCoreApplication> app;
    if (NeedsNoWindow(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName("brindle");
    QCoreApplication::setApplicationVersion(BRINDLE_VERSION);

    QCommandLineParser parser;
    Describe(parser);
    // Ends the process itself for --help, --version and options it does not know.
    parser.process(*app);
    if (parser.isSet("dump"))
        return RunDump(parser);

    // Locals are destroyed in reverse order, so the window, declared last, goes before the objects
    // it refers to. Keep that order when adding one.
    brindle::ServerModel model;
    brindle::ConfigTree tree;
    brindle::QtDialogs dialogs;
    brindle::SystemClock clock;
    brindle::MapWindow map;
    brindle::Form1 form1;
    std::optional<std::string> gameDir;
    if (parser.isSet("game-dir"))
        gameDir = brindle::PathS(parser.value("game-dir"));

    const std::string programFolder = brindle::PathS(QCoreApplication::applicationDirPath());
    brindle::KeyStateTracker keys;
#ifdef _WIN32
    brindle::Win32GameOs os;
#else
    // The lambda holds keys by reference, so the tracker has to be declared before os.
    brindle::LinuxGameOs os([&keys](int key) { return keys.held(key); });
#endif
    brindle::QtGameLinkHost host(map, dialogs, clock);
    brindle::GameLink link(os, host, programFolder);
    // The host needs the map and the link needs the host, so the map gets its link only once both
    // exist.
    map.setGameLink(link);

    // The context's document and settings stay null here, so this window only reads, and its debug
    // output starts shown.
    brindle::MainWindow window(brindle::MainWindowContext{
        model, tree, dialogs, clock, programFolder, map, form1, gameDir, &link});
    dialogs.setParent(&window);
    window.startUp();
    // The read follows startUp, which loads the catalogues. Only the first file is read; further
    // ones are ignored.
    if (!parser.positionalArguments().isEmpty())
        window.ParseINI(brindle::PathS(parser.positionalArguments().front()));
    return app->exec();
}
