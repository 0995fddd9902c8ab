// The world map with the largest INI on it (528 spawn points, 1000 vehicles): a repaint of
// the whole map at each zoom and at the window's largest size (budget 8 ms), one mouse move while
// dragging a spawn marker with its edit and repaint or while drawing a box over the markers (2 ms),
// and one zoom step with the picture drawn anew (16 ms). Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include "core/edit/serverdocument.h"
#include "core/ini/configtree.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"
#include "largest_ini.h"
#include "qtbench.h"
#include "ui/map/mapwindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

using brindle::bench::SendMouse;
using brindle::bench::ShowAndWait;

namespace {

using brindle::MapView;

// The largest INI read, its document open, and the map showing both.
struct Loaded {
    brindle::ServerModel model;
    brindle::ConfigTree tree;
    brindle::ServerDocument document;
    brindle::MapWindow map;

    Loaded() {
        const std::string text = brindle::bench::LargestIniText();
        brindle::AddFixedNodes(tree);
        document.open("largest.ini", text, {});
        brindle::RecordingHost host;
        brindle::ParseINIText("largest.ini", text, model, tree, host);
        map.setDocument(document);
        map.setModel(model);
    }
    bool shown() { return brindle::bench::ShowAndWait(map); }
};

const QRect kMap(0, 0, 560, 560);

// The zoom in the range's argument (in eighths), centred on the downtown spawns.
void BM_OverviewRepaint(benchmark::State& state) {
    Loaded l;
    if (!l.shown()) {
        state.SkipWithError("the map window was never exposed");
        return;
    }
    const double zoom = static_cast<double>(state.range(0)) / 8;
    l.map.navigation().setView(zoom, 280 - 280 / zoom, 280 - 280 / zoom);
    if (l.map.markers().size() < 1500) {
        state.SkipWithError("the largest INI did not give its markers");
        return;
    }
    for (auto _ : state)
        l.map.canvas().repaint(kMap);
    state.counters["markers"] = static_cast<double>(l.map.markers().size());
}
BENCHMARK(BM_OverviewRepaint)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

// The whole map repainted in the map window at its largest, maximised on a 1920 x 1080 screen:
// the picture drawn for that size once, then every marker on it each time (budget 8 ms).
void BM_OverviewRepaintLargest(benchmark::State& state) {
    Loaded l;
    l.map.resize(1920, 1036);
    if (!l.shown()) {
        state.SkipWithError("the map window was never exposed");
        return;
    }
    const QRect area = l.map.mapArea();
    if (area.width() < 1920 || l.map.markers().size() < 1500) {
        state.SkipWithError("the map did not take the window's size or the INI's markers");
        return;
    }
    l.map.canvas().repaint(area); // the picture for the size, drawn once
    for (auto _ : state)
        l.map.canvas().repaint(area);
    state.counters["pixels"] = static_cast<double>(area.width()) * area.height();
}
BENCHMARK(BM_OverviewRepaintLargest)->Unit(benchmark::kMillisecond);

// One mouse move of a spawn marker's drag: two token edits in the document, the marker moved,
// and the strip it left and entered repainted.
void BM_OverviewMarkerDragMove(benchmark::State& state) {
    Loaded l;
    if (!l.shown()) {
        state.SkipWithError("the map window was never exposed");
        return;
    }
    const brindle::MapMarker first = l.map.markers().front();
    const QPointF from(l.map.view().columnAt(first.x), l.map.view().rowAt(first.y));
    SendMouse(l.map, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    std::int64_t move = 0;
    for (auto _ : state) {
        const QPointF to(100 + static_cast<double>(move % 300),
                         100 + static_cast<double>((move * 7) % 300));
        ++move;
        SendMouse(l.map, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents(); // the pending repaint of the marker's strip
    }
    SendMouse(l.map, QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
    if (!l.document.canUndo())
        state.SkipWithError("the drag did not move the spawn");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverviewMarkerDragMove)->Unit(benchmark::kMicrosecond);

// One mouse move while drawing a new boundary box over the markers, its repaint included.
void BM_OverviewBoxDragMove(benchmark::State& state) {
    Loaded l;
    if (!l.shown()) {
        state.SkipWithError("the map window was never exposed");
        return;
    }
    SendMouse(l.map, QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton, Qt::LeftButton);
    std::int64_t move = 0;
    for (auto _ : state) {
        const QPointF to(200 + static_cast<double>(move % 300),
                         200 + static_cast<double>((move * 7) % 300));
        ++move;
        SendMouse(l.map, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents(); // the pending repaint of the outline's strips
    }
    SendMouse(l.map, QEvent::MouseButtonRelease, QPointF(300, 300), Qt::LeftButton, Qt::NoButton);
    if (!l.map.editor().BoundsValid)
        state.SkipWithError("the drag drew no box");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverviewBoxDragMove)->Unit(benchmark::kMicrosecond);

// One step of the wheel in or out, the view's picture drawn anew and the map repainted;
// between zoom 1 and 32 and back.
void BM_OverviewZoomStep(benchmark::State& state) {
    Loaded l;
    if (!l.shown()) {
        state.SkipWithError("the map window was never exposed");
        return;
    }
    bool in = true;
    for (auto _ : state) {
        if (in)
            l.map.navigation().zoomIn();
        else
            l.map.navigation().zoomOut();
        l.map.canvas().repaint(kMap);
        if (l.map.view().zoom() >= MapView::MaxZoom)
            in = false;
        else if (!l.map.view().zoomed())
            in = true;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverviewZoomStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return brindle::bench::RunQtBenchmarks(argc, argv);
}
