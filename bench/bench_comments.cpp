// A 60 MB server INI that is nearly all comments, read as --dump reads it and read in the main
// window: the window must cost about what the reader does, not a multiple of it, although its
// debug log then shows a line for each of the file's lines.

#include "qtbench.h"

#include "core/edit/safesave.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/treebuild.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <string>

namespace {

std::string g_iniPath;

std::string CommentsText() {
    const std::string line =
        "; a comment line of the kind a long notes section holds, kept as the file has it\r\n";
    std::string text = "MaxPlayers = 8\r\nGameName = notes\r\n";
    text.reserve(60'000'000 + line.size());
    while (text.size() < 60'000'000)
        text += line;
    return text;
}

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field)
        if (field == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
    return 0;
}

// The reader alone, as --dump runs it (without writing the JSON).
void BM_ReadComments(benchmark::State& state) {
    for (auto _ : state) {
        std::string bytes, reason;
        brindle::FileStamp stamp;
        if (!brindle::ReadFileForEdit(g_iniPath, bytes, stamp, reason)) {
            state.SkipWithError(reason.c_str());
            return;
        }
        brindle::ServerModel model;
        brindle::ConfigTree tree;
        brindle::AddFixedNodes(tree);
        brindle::RecordingHost host;
        brindle::ParseINIText(g_iniPath, bytes, model, tree, host);
        benchmark::DoNotOptimize(model.General.MaxPlayers);
    }
}
BENCHMARK(BM_ReadComments)->Unit(benchmark::kMillisecond);

// File, Load INI in a started window, until its log has shown every line.
void BM_WindowParseComments(benchmark::State& state) {
    double resident = 0;
    for (auto _ : state) {
        brindle::bench::WindowParts parts;
        parts.makeWindow().startUp();
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        parts.program->window().ParseINI(g_iniPath);
        QCoreApplication::processEvents();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        resident = ResidentMiB();
        if (parts.program->model.General.GameName.rfind("notes", 0) != 0)
            state.SkipWithError("the window did not read the file");
    }
    state.counters["resident_MiB"] = resident;
}
BENCHMARK(BM_WindowParseComments)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    return brindle::bench::RunQtBenchmarks(argc, argv, [&dir] {
        g_iniPath = (dir.path() + "/comments.ini").toStdString();
        std::ofstream(g_iniPath, std::ios::binary) << CommentsText();
        return true;
    });
}
