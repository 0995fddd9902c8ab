// The editable document with the largest INI: saving it safely, one edit, one undo, and what
// 1,000 undo steps hold in memory.

#include "largest_ini.h"

#include "core/edit/edithistory.h"
#include "core/edit/safesave.h"
#include "core/ini/inidocument.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <string>

namespace {

const std::string& Text() {
    // Built on the first call and shared by the benchmarks here, so generating the INI is paid
    // once per process and falls outside the timed loops that fetch it beforehand.
    static const std::string text = brindle::bench::LargestIniText();
    return text;
}

// The whole save as the window will do it: temporary file, flush to disk, backup, rename.
void BM_SafeSaveLargest(benchmark::State& state) {
    // mkdtemp overwrites the six X characters in place, so this must be a writable string;
    // afterwards it holds the real folder name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brindle-bench-save-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = pattern + "/largest.ini";
    brindle::IniDocument document(Text());
    std::string error;
    brindle::FileStamp stamp;
    // This untimed save creates the file and fills in the stamp, so each timed save replaces an
    // existing file.
    if (brindle::SafeSave(path, document.bytes(), {}, error, &stamp) !=
        brindle::SaveStatus::Saved) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // The stamp goes in as the one expected and comes back renewed, so each save carries the
        // stamp left by the save before it.
        if (brindle::SafeSave(path, document.bytes(), stamp, error, &stamp) !=
            brindle::SaveStatus::Saved) {
            state.SkipWithError(error.c_str());
            // Leaves only the loop, so the folder is still removed below.
            break;
        }
    }
    std::filesystem::remove_all(pattern);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Text().size()));
}
BENCHMARK(BM_SafeSaveLargest)->Unit(benchmark::kMillisecond);

// A general value near the top of the file: every entry after it moves.
void BM_EditLargest(benchmark::State& state) {
    brindle::IniDocument document(Text());
    brindle::EditHistory history;
    int n = 0;
    for (auto _ : state) {
        // Alternates the value, 8 when n is 0 and 32 when n is 1, so from the second pass on each
        // edit changes the text.
        auto edit = document.planGeneral("maxplayers", (n++ & 1) ? "32" : "8");
        if (!edit || !history.push(document, {"Max players", *edit, -1, {}, 0})) {
            state.SkipWithError("edit refused");
            break;
        }
    }
}
BENCHMARK(BM_EditLargest)->Unit(benchmark::kMicrosecond);

void BM_UndoLargest(benchmark::State& state) {
    brindle::IniDocument document(Text());
    brindle::EditHistory history;
    for (auto _ : state) {
        // Planning and pushing stay off the clock. The undo then restores the text, so the next
        // pass plans the same edit again.
        state.PauseTiming();
        auto edit = document.planClassLine(0, "0 1 2 3 4 5 6 7 8 9 10 11");
        history.push(document, {"Class", *edit, -1, {}, 0});
        state.ResumeTiming();
        if (!history.undo(document)) {
            state.SkipWithError("undo failed");
            break;
        }
    }
}
BENCHMARK(BM_UndoLargest)->Unit(benchmark::kMicrosecond);

// Heap the history holds for 1,000 steps, each a different class line.
void BM_UndoMemory1000(benchmark::State& state) {
    std::size_t held = 0;
    for (auto _ : state) {
        brindle::IniDocument document(Text());
        // Read after the document is built, so its initial text is not counted.
        const std::size_t before = mallinfo2().uordblks;
        brindle::EditHistory history;
        for (std::size_t i = 0; i < 1000; ++i) {
            // Wraps round when there are fewer than 1,000 classes: with 300, step 301 edits class
            // 1 again, but with 301 as its second token, so the line still differs. The class
            // count must not be zero.
            const std::size_t n = i % document.classCount();
            auto edit = document.planClassLine(n, "0 " + std::to_string(i) +
                                                      " 1.5 2.5 3.5 0 17 150 0 0 0 0");
            history.push(document, {"Model of Class #" + std::to_string(n), *edit, -1, {}, 0});
        }
        // Must be read while the history is still alive. Each pass overwrites the figure, so the
        // counter reports the last one.
        held = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(history);
    }
    state.counters["bytes_1000_steps"] = static_cast<double>(held);
}
BENCHMARK(BM_UndoMemory1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
