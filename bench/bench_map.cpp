// One mouse move during a drag on the world-boundary map: the geometry, the redraw of the
// outline and the four value boxes, painted synchronously as the window would on screen.
// Budget: 2 ms a move. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "qtbench.h"
#include "ui/map/mapwindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegion>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>

using brindle::bench::SendMouse;
using brindle::bench::ShowAndWait;

namespace {

// The strips the window marks dirty for an outline from Start to End, corners included.
QRegion OutlineStrips(const brindle::BoundsEditor& e) {
    if (!e.rectangleShown)
        return {};
    const QRect r(QPoint(e.StartX, e.StartY), QPoint(e.EndX, e.EndY));
    QRegion strips;
    strips += QRect(r.left(), r.top(), r.width(), 1);
    strips += QRect(r.left(), r.bottom(), r.width(), 1);
    strips += QRect(r.left(), r.top(), 1, r.height());
    strips += QRect(r.right(), r.top(), 1, r.height());
    return strips;
}

// Mouse positions south-east of the press, each move a different rectangle.
QPoint DragPoint(std::int64_t move) {
    return QPoint(110 + static_cast<int>(move % 400), 110 + static_cast<int>((move * 7) % 420));
}

// Counts the paint events the window receives, so a run that painted nothing shows up.
class PaintCounter : public QObject {
  public:
    std::int64_t paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// `fullWindow` repaints the whole window each move instead of the outline's strips: the
// figure a window that forgot its cached picture or its dirty region would come near.
void DragMoves(benchmark::State& state, bool fullWindow) {
    brindle::MapWindow map;
    if (!ShowAndWait(map)) {
        state.SkipWithError("the map window was never exposed");
        return;
    }
    SendMouse(map, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    PaintCounter counter;
    map.canvas().installEventFilter(&counter);
    std::int64_t move = 0;
    for (auto _ : state) {
        const QRegion before = OutlineStrips(map.editor());
        SendMouse(map, QEvent::MouseMove, DragPoint(move++), Qt::NoButton, Qt::LeftButton);
        if (fullWindow)
            map.canvas().repaint();
        else
            map.canvas().repaint(before + OutlineStrips(map.editor()));
    }
    const bool drawn = map.editor().rectangleShown && map.editor().BoundsValid;
    SendMouse(map, QEvent::MouseButtonRelease, DragPoint(move), Qt::LeftButton, Qt::NoButton);
    if (!drawn)
        state.SkipWithError("the drag did not draw a valid rectangle");
    else if (counter.paints < state.iterations())
        state.SkipWithError("a move went without a paint of the map");
    state.SetItemsProcessed(state.iterations());
}

void BM_MapDragMove(benchmark::State& state) {
    DragMoves(state, false);
}
BENCHMARK(BM_MapDragMove)->Unit(benchmark::kMicrosecond);

void BM_MapDragMoveFullRepaint(benchmark::State& state) {
    DragMoves(state, true);
}
BENCHMARK(BM_MapDragMoveFullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return brindle::bench::RunQtBenchmarks(argc, argv);
}
