// The largest INI read in the real main window, and the debug log under a long read's worth
// of lines. Both run on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "largest_ini.h"
#include "qtbench.h"

#include "core/ini/inireader.h"
#include "core/text/textfile.h"
#include "ui/app/debuglog.h"
#include "ui/app/mainwindow.h"
#include "ui/app/windowhosts.h"
#include "ui/widgets/twips.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string g_iniPath;      // set in main: --ini PATH, or the generated file
std::string g_smallIniPath; // a file of one class and one vehicle, written in main

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A main window after start-up.
struct WindowFixture : brindle::bench::WindowParts {
    WindowFixture() {
        makeWindow().startUp();
        QCoreApplication::processEvents();
    }
};

// ParseINI in a freshly started window, as File, Load INI does it the first time.
void BM_WindowParseLargest(benchmark::State& state) {
    int nodes = 0;
    for (auto _ : state) {
        WindowFixture f;
        const auto start = std::chrono::steady_clock::now();
        f.program->window().ParseINI(g_iniPath);
        state.SetIterationTime(SecondsSince(start));
        nodes = f.program->tree.count();
    }
    if (nodes != brindle::bench::LargestTreeNodes)
        state.SkipWithError("the tree does not hold every team, class and vehicle");
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_WindowParseLargest)->UseManualTime()->Unit(benchmark::kMillisecond);

// The read alone (ParseINIText into the window's tree and panels) in a window that has read a
// small file before: the work view is built and the file is in memory, so only the read is
// timed. Shown or not, as the program may read before its first paint or after it.
void WindowReadLargest(benchmark::State& state, bool shown) {
    std::string bytes, error;
    if (!brindle::ReadWholeFile(g_iniPath, bytes, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int nodes = 0;
    for (auto _ : state) {
        WindowFixture f;
        brindle::MainWindow& window = f.program->window();
        window.ParseINI(g_smallIniPath);
        if (shown && !brindle::bench::ShowAndWait(window)) {
            state.SkipWithError("the window was never exposed");
            return;
        }
        QCoreApplication::processEvents();
        brindle::WindowParseHost host(window, f.program->map, f.dialogs, f.clock);
        const auto start = std::chrono::steady_clock::now();
        brindle::ParseINIText(g_iniPath, bytes, f.program->model, f.program->tree, host);
        state.SetIterationTime(SecondsSince(start));
        nodes = f.program->tree.count();
    }
    if (nodes != brindle::bench::LargestTreeNodes)
        state.SkipWithError("the tree does not hold every team, class and vehicle");
    state.counters["nodes"] = nodes;
}
void BM_WindowReadLargest(benchmark::State& state) {
    WindowReadLargest(state, false);
}
void BM_WindowReadLargestShown(benchmark::State& state) {
    WindowReadLargest(state, true);
}
BENCHMARK(BM_WindowReadLargest)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowReadLargestShown)->UseManualTime()->Unit(benchmark::kMillisecond);

// Lines shaped like the ones a read writes, so wrapping and layout see realistic text.
std::vector<std::string> LogMessages(int count) {
    std::vector<std::string> messages;
    messages.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int team = i % 16;
        switch (i % 3) {
        case 0:
            messages.push_back("Adding class" + std::to_string(i % 33) +
                               static_cast<char>('a' + team) + " to team" + std::to_string(team));
            break;
        case 1:
            messages.push_back("Removed comment at location '1' of line '" + std::to_string(i) +
                               "'");
            break;
        default:
            messages.push_back("Skipped class line " + std::to_string(i) +
                               " '3 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0': its team "
                               "already has 33 classes in this run.");
        }
    }
    return messages;
}

// 10,000 lines into a shown log, the repaint they cause included.
void BM_DebugLogAppend10k(benchmark::State& state) {
    const std::vector<std::string> messages = LogMessages(10000);
    for (auto _ : state) {
        brindle::DebugLog log;
        // The size the main window gives it.
        log.setGeometry(brindle::TwRect(120, 7320, 9015, 1215));
        log.show();
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& message : messages)
            log.append("12:00:00", message);
        QCoreApplication::processEvents();
        state.SetIterationTime(SecondsSince(start));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(messages.size()));
}
BENCHMARK(BM_DebugLogAppend10k)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // --ini PATH: read that file instead of a freshly generated copy of the largest INI.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ini") == 0 && i + 1 < argc)
            g_iniPath = argv[++i];
        else
            args.push_back(argv[i]);
    }
    const int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    QTemporaryDir dir;
    return brindle::bench::RunQtBenchmarks(count, args.data(), [&dir] {
        g_smallIniPath = (dir.path() + "/small.ini").toStdString();
        if (!brindle::bench::WriteSmallIni(g_smallIniPath))
            return false;
        if (!g_iniPath.empty())
            return true;
        g_iniPath = (dir.path() + "/largest.ini").toStdString();
        return brindle::bench::WriteLargestIni(g_iniPath);
    });
}
