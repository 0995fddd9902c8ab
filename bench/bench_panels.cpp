// Choosing a class's Weapons or Spawn location item in a loaded main window (the panel filled,
// every token written back, pending events let through), and loading a large catalogue.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "core/edit/catalogue.h"
#include "qtbench.h"
#include "ui/app/mainwindow.h"
#include "ui/classes/weaponpanel.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

QTemporaryDir* g_dir = nullptr; // set in main, for the files the benchmarks write

bool WriteText(const QString& path, const std::string& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.data(), static_cast<qint64>(text.size())) ==
               static_cast<qint64>(text.size());
}

// Two classes whose every weapon and spawn value differs, so that each choice changes every
// box of the panel.
const std::string kFirst = "0 12 -378.5 -537.2 17.2 0 22 100 26 30 12 4";
const std::string kSecond = "0 7 100.5 -200.25 10 0 24 50 25 20 27 8";

struct LoadedWindow : brindle::bench::WindowParts {
    bool ok = false;

    LoadedWindow() {
        makeWindow().startUp();
        const QString ini = g_dir->filePath("panels.ini");
        ok = WriteText(ini, "[general]\r\nMaxPlayers = 24\r\nListenPort = 5192\r\n"
                            "[classes]\r\nclass = " +
                                kFirst + "\r\nclass = " + kSecond + "\r\n");
        program->window().ParseINI(ini.toStdString());
        QCoreApplication::processEvents();
        ok = ok && program->window().pedList().size() > 100 &&
             !program->window().weaponLists()[0].empty() &&
             program->model.ClassSlots[0][1] == kSecond;
    }
};

void ChooseItem(benchmark::State& state, const char* tag) {
    LoadedWindow w;
    if (!w.ok) {
        state.SkipWithError("the window did not load the catalogues and the INI");
        return;
    }
    const std::string keys[] = {std::string(tag) + "0a", std::string(tag) + "1a"};
    std::size_t turn = 0;
    for (auto _ : state) {
        w.program->window().ShowNodePanel(keys[turn]);
        turn ^= 1;
    }
    // The class shown last is the file's, as read.
    const QString last = turn == 1 ? "Weapon Entry: 22 100" : "Weapon Entry: 24 50";
    if (std::string(tag) == "stat_weapon" &&
        !w.program->window().weaponPanel().summary().startsWith(last))
        state.SkipWithError("choosing the item did not show its class");
}

void BM_ChooseWeaponsItem(benchmark::State& state) {
    ChooseItem(state, "stat_weapon");
}
BENCHMARK(BM_ChooseWeaponsItem)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChooseSpawnItem(benchmark::State& state) {
    ChooseItem(state, "stat_position");
}
BENCHMARK(BM_ChooseSpawnItem)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 entries in groups of ten, each group under a heading, as peds.txt is laid out.
std::string LargeCatalogue() {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        if (i % 10 == 0)
            text += "** Group " + std::to_string(i / 10) + " **\r\n";
        text += std::to_string(i) + " - Catalogue Entry Number " + std::to_string(i) + "\r\n";
    }
    return text;
}

void BM_LoadCatalogue1000(benchmark::State& state) {
    const QString path = g_dir->filePath("large.txt");
    if (!WriteText(path, LargeCatalogue())) {
        state.SkipWithError("could not write the catalogue");
        return;
    }
    const std::string file = path.toStdString();
    std::size_t entries = 0;
    for (auto _ : state) {
        std::vector<std::string> list;
        brindle::LoadCatalogue(file, list);
        brindle::FixList(list);
        entries = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    if (entries != 1000)
        state.SkipWithError("the cleaned list does not hold the 1,000 entries");
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LoadCatalogue1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    g_dir = &dir;
    return brindle::bench::RunQtBenchmarks(argc, argv, [&dir] { return dir.isValid(); });
}
