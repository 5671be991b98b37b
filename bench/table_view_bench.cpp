// A table view scrolled by one screen per frame, through the director's whole
// frame (layout on the offset change, visit, render): a list of 10,000 cells
// against one of 100 with the same view, so the ratio shows what the length
// of the list costs a frame. Cells come from prefix sums and are recycled,
// so it should cost nothing. The time compared is the CPU time of the
// frame's thread.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/BenchRatio.h"
#include "bench/HeadlessDirector.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"

namespace {

constexpr int kFrame = 64;
constexpr float kViewHeight = 400;
constexpr float kCellHeight = 20;

class UniformSource : public eng::TableViewDataSource {
public:
    explicit UniformSource(size_t count) : m_count(count) {}
    eng::Size cellSizeForTable(eng::TableView*) override { return {kFrame, kCellHeight}; }
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, size_t) override {
        eng::TableViewCell* cell = table->dequeueCell();
        return cell ? cell : eng::TableViewCell::create();
    }
    size_t numberOfCellsInTableView(eng::TableView*) override { return m_count; }

private:
    size_t m_count;
};

bool StartDirector() { return mobrel_bench::StartHeadlessDirector(kFrame); }

// One screen further, back to the top after the end, and a frame.
void ScrollFrame(eng::TableView* table) {
    float next = table->getContentOffset().y + kViewHeight;
    table->setContentOffset({0, next > 0 ? table->minContainerOffset().y : next});
    eng::Director::getInstance()->mainLoop(1.0f / 60);
}

// Both tables live in one running scene; a benchmark shows only its own.
struct Tables {
    UniformSource longSource{10000};
    UniformSource shortSource{100};
    eng::TableView* longTable = nullptr;
    eng::TableView* shortTable = nullptr;
};

Tables& SharedTables() {
    static Tables tables = [] {
        Tables made;
        eng::Scene* scene = eng::Scene::create();
        made.longTable = eng::TableView::create(&made.longSource, {kFrame, kViewHeight});
        made.shortTable = eng::TableView::create(&made.shortSource, {kFrame, kViewHeight});
        scene->addChild(made.longTable);
        scene->addChild(made.shortTable);
        eng::Director::getInstance()->runWithScene(scene);
        // The first frames of a process are slower (the driver and the heap
        // warm up); neither side should pay for them.
        for (int i = 0; i < 2000; ++i)
            ScrollFrame(i % 2 ? made.longTable : made.shortTable);
        return made;
    }();
    return tables;
}

void ScrollOneScreenPerFrame(benchmark::State& state, eng::TableView* shown,
                             eng::TableView* hidden) {
    shown->setVisible(true);
    hidden->setVisible(false);
    for (auto _ : state)
        ScrollFrame(shown);
    eng::AutoreleasePool::getInstance()->clear();
    state.counters["cells_in_use"] = static_cast<double>(shown->getCellsInUse().size());
}

void BM_ScrollTenThousandCells(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    Tables& tables = SharedTables();
    ScrollOneScreenPerFrame(state, tables.longTable, tables.shortTable);
}

void BM_ScrollHundredCells(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    Tables& tables = SharedTables();
    ScrollOneScreenPerFrame(state, tables.shortTable, tables.longTable);
}

BENCHMARK(BM_ScrollTenThousandCells)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollHundredCells)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(
        argc, argv, {{"BM_ScrollTenThousandCells", "BM_ScrollHundredCells", 1.2, true}});
}
