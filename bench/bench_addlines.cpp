// Adding many vehicle lines to one document, as `--add-vehicle` given n times does: each add
// must cost the same whatever the count before it, so n adds grow with n.

#include "largest_ini.h"

#include "core/edit/serverdocument.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_AddVehicles(benchmark::State& state) {
    const std::string text = brindle::bench::LargestIniText();
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        brindle::ServerDocument document;
        document.open("server.ini", text, brindle::FileStamp{});
        for (int i = 0; i < count; ++i)
            if (!document.addVehicleLine("130 -100.5 200 10 90 -1 -1")) {
                state.SkipWithError("add refused");
                return;
            }
        benchmark::DoNotOptimize(document.ini().vehicleCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_add"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_AddVehicles)->Arg(2000)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
