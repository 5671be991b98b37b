// The magnifying table's scroll pass and a drag through the director, over a
// list of 10,000 cells against one of 100 with the same view. Each pass asks
// for offsets and indices deep in the list (the cells in view sit half-way
// down it); kept as running sums that are added again only from the cells
// the pass rescales, they cost the long list no more than the short one. The
// cells come from the script layer in array mode (the real data source: it
// reports the displayed sizes of the cells in use). CPU time of the thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "Classes/GUI/TableViewN.h"
#include "Classes/GUI/TableViewNLayer.h"
#include "bench/BenchRatio.h"
#include "bench/HeadlessDirector.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kFrame = 256;
constexpr eng::Size kView{200, 60};
constexpr eng::Size kNormal{40, 40};
constexpr eng::Size kSelected{60, 60};
// A drag: this many frames each way, in strokes of this many frames, this
// far per frame.
constexpr int kDragFrames = 300;
constexpr int kStrokeFrames = 36;
constexpr float kDragStep = 5;

struct List {
    TableViewNLayer* layer = nullptr;
    TableViewN* table = nullptr;
    // The offset that puts the middle of the list at the start of the view.
    float middle = 0;
};

List MakeList(size_t count, eng::Scene* scene) {
    std::vector<eng::Node*> nodes;
    for (size_t i = 0; i < count; ++i) {
        eng::Node* node = eng::Node::create();
        node->setContentSize(kSelected);
        nodes.push_back(node);
    }
    List list;
    list.layer =
        TableViewNLayer::create(nodes, eng::ScrollView::Direction::kHorizontal, kView, 0, false);
    list.layer->setCellSize(kNormal, kSelected);
    list.table = list.layer->getTableView();
    list.table->reloadData();
    list.middle = -kNormal.width * static_cast<float>(count / 2);
    scene->addChild(list.layer);
    return list;
}

struct Lists {
    List longList;
    List shortList;
};

Lists& SharedLists() {
    static Lists lists = [] {
        Lists made;
        eng::Scene* scene = eng::Scene::create();
        made.longList = MakeList(10000, scene);
        made.shortList = MakeList(100, scene);
        eng::Director::getInstance()->runWithScene(scene);
        eng::Director::getInstance()->mainLoop(1.0f / 60);
        return made;
    }();
    return lists;
}

// A step of a few points back and forth about the middle: every pass
// rescales the cells near the selection window and re-places those in view.
void OnePassPerIteration(benchmark::State& state, const List& list) {
    int n = 0;
    for (auto _ : state) {
        float x = list.middle - static_cast<float>(n % 16) * 3.0f;
        list.table->setContentOffset({x, 0});
        if (++n % 1024 == 0) eng::AutoreleasePool::getInstance()->clear();
    }
    eng::AutoreleasePool::getInstance()->clear();
    state.counters["cells_in_use"] = static_cast<double>(list.table->getCellsInUse().size());
}

void BM_PassTenThousandCells(benchmark::State& state) {
    if (!mobrel_bench::StartHeadlessDirector(kFrame)) return state.SkipWithError("no GL context");
    OnePassPerIteration(state, SharedLists().longList);
}

void BM_PassHundredCells(benchmark::State& state) {
    if (!mobrel_bench::StartHeadlessDirector(kFrame)) return state.SkipWithError("no GL context");
    OnePassPerIteration(state, SharedLists().shortList);
}

void Touch(void (eng::Director::*phase)(size_t, const int[], const float[], const float[]),
           float x) {
    const int ids[] = {1};
    const float xs[] = {x};
    const float ys[] = {static_cast<float>(kFrame) - 30};
    (eng::Director::getInstance()->*phase)(1, ids, xs, ys);
}

// 600 frames of a finger through the director (touches, layout, visit,
// render): strokes across the view, one move per frame, forwards for the
// first half and back for the second, each let go to decelerate until the
// next one catches the list.
void DragOverList(benchmark::State& state, const List& shown, const List& hidden) {
    shown.layer->setVisible(true);
    hidden.layer->setVisible(false);
    eng::Director* director = eng::Director::getInstance();
    float reach = 0;
    for (auto _ : state) {
        shown.table->setContentOffset({shown.middle, 0});
        float x = 0;
        bool forwards = true;
        for (int frame = 0; frame < 2 * kDragFrames; ++frame) {
            int stroke = frame % kStrokeFrames;
            if (stroke == 0) {
                forwards = frame < kDragFrames;
                x = forwards ? 190 : 10;
                Touch(&eng::Director::handleTouchesBegin, x);
            } else {
                x += forwards ? -kDragStep : kDragStep;
                Touch(&eng::Director::handleTouchesMove, x);
            }
            if (stroke == kStrokeFrames - 1) Touch(&eng::Director::handleTouchesEnd, x);
            director->mainLoop(1.0f / 60);
            reach = std::max(reach, shown.middle - shown.table->getContentOffset().x);
        }
        Touch(&eng::Director::handleTouchesCancel, x);
        eng::AutoreleasePool::getInstance()->clear();
    }
    // How far the strokes took the list: the drag must really scroll.
    state.counters["points_dragged"] = reach;
}

void BM_DragTenThousandCells(benchmark::State& state) {
    if (!mobrel_bench::StartHeadlessDirector(kFrame)) return state.SkipWithError("no GL context");
    Lists& lists = SharedLists();
    DragOverList(state, lists.longList, lists.shortList);
}

void BM_DragHundredCells(benchmark::State& state) {
    if (!mobrel_bench::StartHeadlessDirector(kFrame)) return state.SkipWithError("no GL context");
    Lists& lists = SharedLists();
    DragOverList(state, lists.shortList, lists.longList);
}

BENCHMARK(BM_PassTenThousandCells)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassHundredCells)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragTenThousandCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragHundredCells)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_PassTenThousandCells", "BM_PassHundredCells", 3.0, true},
         {"BM_DragTenThousandCells", "BM_DragHundredCells", 3.0, true}});
}
