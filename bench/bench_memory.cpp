// Resident memory of a shown window, one window per process:
//   bench_memory bare          a QMainWindow with one label
//   bench_memory loaded FILE   the main window after start-up with FILE read
// Prints VmRSS in KiB once the window has settled. With --stages last, it also reports the
// figure after each step and the largest mappings on stderr, to show where the memory goes.

#include "qtbench.h"

#include "core/app/heap.h"
#include "core/ini/treebuild.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sstream>
#include <string>
#include <vector>

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6)); // "VmRSS:   12345 kB"
    return -1;
}

bool g_stages = false;
constexpr std::size_t kListedMappings = 14;

// Heap in use, to tell allocations from pages of code and mapped files.
long HeapKiB() {
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
    return -1;
#endif
}

void Stage(const char* name) {
    if (g_stages)
        std::fprintf(stderr, "%-22s %8ld KiB resident %8ld KiB heap\n", name, ResidentKiB(),
                     HeapKiB());
}

// Resident KiB per mapped file (anonymous memory and the heap under their own names).
void PrintLargestMappings(std::size_t count) {
    if (!g_stages)
        return;
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> byName;
    std::string line, name;
    while (std::getline(smaps, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            byName[name] += std::stol(line.substr(4));
            continue;
        }
        // A mapping's header: "start-end perms offset dev inode [path]".
        std::istringstream fields(line);
        std::string range, perms, offset, dev, inode, path;
        if (!(fields >> range >> perms >> offset >> dev >> inode) ||
            range.find('-') == std::string::npos)
            continue;
        std::getline(fields >> std::ws, path);
        name = path.empty() ? "[anonymous]" : path;
    }
    std::vector<std::pair<std::string, long>> sorted(byName.begin(), byName.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (std::size_t i = 0; i < std::min(count, sorted.size()); ++i)
        std::fprintf(stderr, "  %8ld KiB  %s\n", sorted[i].second, sorted[i].first.c_str());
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

long MeasureBare() {
    QMainWindow window;
    window.setCentralWidget(new QLabel("Brindle", &window));
    window.show();
    Settle(300, [] { return false; });
    Stage("settled");
    PrintLargestMappings(kListedMappings);
    return ResidentKiB();
}

long MeasureLoaded(const std::string& file) {
    brindle::bench::WindowParts parts;
    Stage("map and form1 built");
    brindle::MainWindow& window = parts.makeWindow();
    Stage("main window built");
    window.startUp();
    Stage("started up");
    window.ParseINI(file);
    Stage("file read");
    if (parts.program->tree.count() <= brindle::FixedNodeCount) {
        std::fprintf(stderr, "bench_memory: %s left the tree empty\n", file.c_str());
        return -1;
    }
    // The window grows in 10 ms steps after a read; measure it at its working size.
    Settle(300, [&window] {
        return window.expWidthTimer().isActive() || window.expHeightTimer().isActive();
    });
    Stage("settled");
    // Listed while the windows still stand: their destructors free most of the heap.
    PrintLargestMappings(kListedMappings);
    return ResidentKiB();
}

} // namespace

int main(int argc, char** argv) {
    brindle::bench::PrepareQtBenchmark();
    g_stages = argc > 2 && std::strcmp(argv[argc - 1], "--stages") == 0;
    const int args = g_stages ? argc - 1 : argc;
    const bool bare = args == 2 && std::strcmp(argv[1], "bare") == 0;
    const bool loaded = args == 3 && std::strcmp(argv[1], "loaded") == 0;
    if (!bare && !loaded) {
        std::fprintf(stderr, "usage: bench_memory bare | loaded FILE.ini [--stages]\n");
        return 2;
    }
    const std::string file = loaded ? argv[2] : "";

    brindle::KeepLargeBlocksMapped(); // as the program does
    QApplication app(argc, argv);
    Stage("application");
    const long rss = bare ? MeasureBare() : MeasureLoaded(file);
    if (rss < 0)
        return 1;
    std::printf("%ld\n", rss);
    return 0;
}
