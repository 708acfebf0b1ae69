// The board's hot path: the game-over test over a full tray on well-filled boards, next to the
// straightforward per-head scan it replaced, and one whole move from drop to resolution.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "data/GameData.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/GameLayerData.h"
#include "support/kit/TempDir.h"

// Heap allocations so far (CountingNew.cpp replaces the global operator new).
long allocationCount();

namespace {

// The two lists run in parallel: trays[k] is the tray tried against boards[k], so a board and its
// tray must be added together. The pointers are raw and stay valid through the retain calls in
// world().
struct World {
    std::vector<GameBoard*> boards;
    std::vector<TouchBoard*> trays;
};

// The first caller builds the world and later calls get the same one, so both scans run over the
// same 32 pairs. Building it also sets state for the whole process, such as the store folder and
// the running scene.
World& world() {
    static World w = [] {
        World out;
        // The folder outlives the benchmarks: the world is built once and kept to the end.
        static kit::TempDir dir("corvanta-bench");
        eng::setLogSink([](const std::string&) {});
        eng::FileUtils::get().setWritablePath(dir.ok() ? dir.path() : "/tmp");
        eng::KeyValueStore::resetShared();
        eng::Random::get().seed(99);
        eng::Director* d = eng::Director::getInstance();
        d->runWithScene(eng::Scene::create());
        GameLayerData::getIntance()->setIsToturialGuided(true);
        std::mt19937 rng(4242);
        // One square stands in all the filled cells of the 32 boards. It is only entered in their
        // tables and not added as a child, as the scans ask whether a cell is taken, not what is
        // drawn there.
        Grid* filler = Grid::create(1, false, 0);
        filler->retain();
        for (int i = 0; i < 32; ++i) {
            // The fill rises in eight steps and starts again: i = 0 gives 0.55, i = 3 gives 0.70,
            // i = 7 gives 0.90 and i = 8 gives 0.55 again, so four boards share a level.
            const double fill = 0.55 + 0.35 * (i % 8) / 7.0;  // 55 % to 90 %
            GameBoard* b = GameBoard::create(eng::Size(660, 660), "img/board/board.png");
            b->retain();
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 10; ++c)
                    if (std::uniform_real_distribution<double>(0, 1)(rng) < fill)
                        b->setGird(r, c, filler);
            TouchBoard* t = TouchBoard::create(eng::Size(700, 214), 0.f);
            t->retain();
            for (int s = 0; s < 3; ++s)
                t->setCellAt(s, Cell::create(std::uniform_int_distribution<int>(0, 39)(rng), 1,
                                             static_cast<ROTATE_DIRECTION_TYPE>(rng() % 4), false));
            t->getRotateButton()->setRotateNum(1);  // a rotation in hand: the turned scan counts
            out.boards.push_back(b);
            out.trays.push_back(t);
        }
        // The setup's temporary objects go here, outside the measured loops; the filler, boards
        // and trays outlast the drain because they were retained.
        eng::AutoreleasePool::get().drain();
        return out;
    }();
    return w;
}

// The straightforward scan: a fresh cell list per tried head and direction.
bool plainFits(GameBoard* b, Cell* piece, bool withRotate) {
    for (int r = 9; r >= 0; --r)
        for (int c = 0; c < 10; ++c) {
            // A taken head cell is passed over before a list is built, so the cost falls as the
            // board fills: with 10 free cells, a piece that fits nowhere costs 10 x 4 = 40 lists
            // with rotation, against 400 on 100 free cells.
            if (b->getGird(r, c))
                continue;
            if (b->isBoardEmptyFor(piece->getCoodsByHeadCood(Pos(r, c, 0))))
                return true;
            if (!withRotate)
                continue;
            for (int d = 1; d <= 3; ++d)
                if (b->isBoardEmptyFor(
                        piece->getCoodsByHeadCood(Pos(r, c, 0), static_cast<ROTATE_DIRECTION_TYPE>(d))))
                    return true;
        }
    return false;
}

void BM_FullTrayTest_Mask(benchmark::State& state) {
    World& w = world();
    size_t i = 0;
    long fits = 0;
    // Taken after world() has returned, so building the boards is not counted. The difference
    // divided by the iterations is the mean per query: 3,000 allocations over 1,000 queries would
    // show as 3.
    const long before = allocationCount();
    for (auto _ : state) {
        const size_t k = i++ % w.boards.size();
        // The query takes no tray, so the one paired with this board is made current first; this
        // call is timed too.
        GameLayerData::getIntance()->setTouchBoard(w.trays[k]);
        const bool any = w.boards[k]->testHasLoactionToPlayCells(true);
        fits += any;
        benchmark::DoNotOptimize(any);
    }
    state.counters["allocs_per_query"] =
        benchmark::Counter(double(allocationCount() - before) / double(state.iterations()));
    state.counters["fit_ratio"] = benchmark::Counter(double(fits) / double(state.iterations()));
}
BENCHMARK(BM_FullTrayTest_Mask);

void BM_FullTrayTest_PlainScan(benchmark::State& state) {
    World& w = world();
    size_t i = 0;
    const long before = allocationCount();
    for (auto _ : state) {
        const size_t k = i++ % w.boards.size();
        bool any = false;
        // The first piece that fits settles the answer, so a tray with no fitting piece costs the
        // most: all its pieces are scanned in full.
        for (Cell* c : w.trays[k]->getNextCellsVec()) {
            if (plainFits(w.boards[k], c, true)) {
                any = true;
                break;
            }
        }
        benchmark::DoNotOptimize(any);
    }
    state.counters["allocs_per_query"] =
        benchmark::Counter(double(allocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_FullTrayTest_PlainScan);

// One move: nine squares of a row laid, a single square dropped into the gap, the 0.1 s resolution
// and 0.5 s of animations on the fixed clock.
void BM_WholeMove(benchmark::State& state) {
    // Called for its side effects, with the result unused: without it getRunningScene() would have
    // no scene from here when this benchmark runs alone.
    world();
    eng::Director* d = eng::Director::getInstance();
    GameBoard* b = GameBoard::create(eng::Size(660, 660), "img/board/board.png");
    b->setPosition(330, 330);
    d->getRunningScene()->addChild(b);
    TouchBoard* t = TouchBoard::create(eng::Size(700, 214), 0.f);
    d->getRunningScene()->addChild(t);
    t->setCellAt(0, Cell::create(0, 1, ROTATE_DIRECTION_0, false));
    GameLayerData::getIntance()->setTouchBoard(t);
    GameLayerData::getIntance()->setGameBoard(b);
    GameCache* pool = GameCache::getInstance();
    for (auto _ : state) {
        // Laying the row and making the piece are inside the timed loop, so their cost is part of
        // the result.
        for (int c = 1; c < 10; ++c) {
            Grid* g = pool->getGrid(2, false, 0, CELL_TYPE_NORMAL, 1);
            g->setPosition(GameBoard::getPositionByRowCol(4, c));
            b->addChild(g, 1);
            b->setGird(4, c, g);
        }
        Cell* piece = Cell::create(0, 3, ROTATE_DIRECTION_0, false);
        b->addChild(piece);
        // addCell gets no row or column, so the piece must already stand on the gap at row 4,
        // column 0. Its parent is the board, so board coordinates serve directly.
        piece->setPosition(GameBoard::getPositionByRowCol(4, 0));
        benchmark::DoNotOptimize(b->addCell(piece));
        piece->removeFromParent();
        // The next pass lays the same nine cells again, so this row has to be resolved and gone by
        // then.
        d->advance(0.6);
    }
    // The shared pointer is cleared before the board leaves the scene, since this function holds
    // no retain of its own that would keep the board alive afterwards.
    GameLayerData::getIntance()->setGameBoard(nullptr);
    b->removeFromParent();
    t->removeFromParent();
}
BENCHMARK(BM_WholeMove)->Unit(benchmark::kMicrosecond);

}  // namespace
