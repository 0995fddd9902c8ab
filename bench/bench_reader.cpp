// Reading the largest server INI without a window: text steps, model, class sorting, tree.

#include "largest_ini.h"

#include "core/app/dump.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servercheck.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::string& Text() {
    static const std::string text = brindle::bench::LargestIniText();
    return text;
}

// The whole read as the dump does it: a fresh model, tree and host each time.
void BM_ParseLargest(benchmark::State& state) {
    const std::string& text = Text();
    int nodes = 0;
    for (auto _ : state) {
        brindle::ServerModel model;
        brindle::ConfigTree tree;
        brindle::AddFixedNodes(tree);
        brindle::RecordingHost host;
        brindle::ParseINIText("largest.ini", text, model, tree, host);
        nodes = tree.count();
        benchmark::DoNotOptimize(nodes);
    }
    // A read that stopped early would be fast and wrong.
    if (nodes != brindle::bench::LargestTreeNodes)
        state.SkipWithError("the tree does not hold every team, class and vehicle");
    state.counters["nodes"] = nodes;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseLargest)->Unit(benchmark::kMillisecond);

// The text steps alone, to tell them from the model and tree work when the total grows.
void BM_SplitLargest(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        brindle::RecordingHost host;
        std::string iniText;
        auto entries = brindle::SplitIniEntries(text, host, iniText);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitLargest)->Unit(benchmark::kMillisecond);

// What the server makes of the largest INI: the check a window runs after every keystroke.
void BM_CheckLargest(benchmark::State& state) {
    const std::string& text = Text();
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::vector<brindle::CheckFinding> found = brindle::CheckServerIni(text);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    // Too many entries, classes and vehicles at least: a check that found nothing did not run.
    if (findings < 3)
        state.SkipWithError("the check missed the largest INI's problems");
    state.counters["findings"] = static_cast<double>(findings);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CheckLargest)->Unit(benchmark::kMillisecond);

// What `brindle --dump` does between start-up and exit: the file read from disk, the read,
// the JSON. Here it runs warm; the whole process is compared with --version by the script.
void BM_DumpLargest(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("brindle-bench-" + std::to_string(getpid()) + ".ini");
    if (!brindle::bench::WriteLargestIni(path.string())) {
        state.SkipWithError("cannot write the INI to the temporary folder");
        return;
    }
    std::size_t size = 0;
    for (auto _ : state) {
        brindle::DumpResult result = brindle::DumpIni(path.string(), brindle::DumpOptions{});
        size = result.json.size();
        benchmark::DoNotOptimize(result.json.data());
    }
    std::filesystem::remove(path);
    state.counters["json_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_DumpLargest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // --write-ini PATH: write the measured INI and stop, so scripts and people read the
    // same bytes the benchmark does.
    if (argc == 3 && std::strcmp(argv[1], "--write-ini") == 0)
        return brindle::bench::WriteLargestIni(argv[2]) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
