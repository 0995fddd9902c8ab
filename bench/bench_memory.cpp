// Resident memory of a shown window, one window per process:
//   bench_memory bare          a QMainWindow with one label
//   bench_memory loaded FILE   the main window after start-up with FILE read
// Prints VmRSS in KiB once the window has settled.

#include "app/clock.h"
#include "app/mainwindow.h"
#include "map/form1.h"
#include "map/mapwindow.h"
#include "platform/dialogs.h"
#include "tree/treebuild.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6)); // "VmRSS:   12345 kB"
    return -1;
}

// Runs the event loop for at least `minimumMs`, and on while `busy` says the window is
// still moving, so both modes are measured after their first paints.
template <typename Busy> void Settle(int minimumMs, Busy busy) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < minimumMs || (busy() && timer.elapsed() < 10000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

int Usage() {
    std::fprintf(stderr, "usage: bench_memory bare | loaded FILE.ini\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool bare = argc == 2 && std::strcmp(argv[1], "bare") == 0;
    const bool loaded = argc == 3 && std::strcmp(argv[1], "loaded") == 0;
    if (!bare && !loaded)
        return Usage();
    const std::string file = loaded ? argv[2] : "";

    QApplication app(argc, argv);
    long rss = -1;
    if (bare) {
        QMainWindow window;
        window.setCentralWidget(new QLabel("Brindle", &window));
        window.show();
        Settle(300, [] { return false; });
        rss = ResidentKiB();
    } else {
        brindle::ServerModel model;
        brindle::ConfigTree tree;
        brindle::ScriptedDialogs dialogs;
        brindle::FixedClock clock;
        brindle::MapWindow map;
        brindle::Form1 form1;
        brindle::MainWindow window(brindle::MainWindowContext{
            model, tree, dialogs, clock, QCoreApplication::applicationDirPath().toStdString(), map,
            form1, std::string(".")});
        window.startUp();
        window.ParseINI(file);
        if (tree.count() <= brindle::FixedNodeCount) {
            std::fprintf(stderr, "bench_memory: %s left the tree empty\n", file.c_str());
            return 1;
        }
        // The window grows in 10 ms steps after a read; measure it at its working size.
        Settle(300, [&window] {
            return window.expWidthTimer().isActive() || window.expHeightTimer().isActive();
        });
        rss = ResidentKiB();
    }
    if (rss < 0) {
        std::fprintf(stderr, "bench_memory: no VmRSS in /proc/self/status\n");
        return 1;
    }
    std::printf("%ld\n", rss);
    return 0;
}
