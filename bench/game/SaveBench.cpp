// The saved classic game: the save written after every move (the text built from a live board and
// tray, then stored as one synced transaction of the player store), the text alone, and the load
// at start-up. The store is a file in a fresh folder under SAVE_BENCH_DIR (default $TMPDIR or
// /tmp): run on the disk the data directory uses, since the write is bound by its sync time.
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
#include "engine/Scene.h"
#include "game/GameLayerData.h"
#include "support/kit/TempDir.h"

namespace {

// A board about three-quarters full of mixed colours with some stars, and a full tray with starred
// pieces: close to the longest text a real game writes. Each benchmark run builds its own in a fresh
// folder and removes it again.
class SavedGameWorld {
public:
    SavedGameWorld() {
        const char* base = std::getenv("SAVE_BENCH_DIR");
        dir_ = kit::makeTempDir("save-bench", base ? base : "");
        if (dir_.empty())
            return;
        eng::setLogSink([](const std::string&) {});
        eng::FileUtils::get().setWritablePath(dir_);
        eng::KeyValueStore::resetShared();
        static bool sceneUp = [] {
            eng::Director::getInstance()->runWithScene(eng::Scene::create());
            return true;
        }();
        (void)sceneUp;
        GameLayerData* saved = GameLayerData::getIntance();
        saved->setIsToturialGuided(true);

        std::mt19937 rng(2026);
        board_ = GameBoard::create(eng::Size(660, 660), "img/board/board.png");
        board_->retain();
        GameCache* pool = GameCache::getInstance();
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                if (std::uniform_real_distribution<double>(0, 1)(rng) >= 0.75)
                    continue;
                const int file = std::uniform_int_distribution<int>(1, 7)(rng);
                Grid* g = pool->getGrid(file, rng() % 8 == 0, 0, CELL_TYPE_NORMAL, 1);
                board_->addChild(g, 1);
                board_->setGird(r, c, g);
                ++squares_;
            }
        }
        tray_ = TouchBoard::create(eng::Size(700, 214), 0.f);
        tray_->retain();
        const int types[3] = {17, 26, 9};  // nine, six and four squares
        for (int s = 0; s < 3; ++s) {
            Cell* piece = Cell::create(types[s], s + 2, ROTATE_DIRECTION_0, false);
            std::vector<bool> stars = piece->getGridsStarStatus();
            for (size_t k = 0; k < stars.size(); k += 2) stars[k] = true;
            piece->updateGridsStarStatus(stars);
            tray_->setCellAt(s, piece);
        }
        tray_->getRotateButton()->setRotateNum(2);
        tray_->getRotateButton()->setCurSteps(5);
        saved->setGameBoard(board_);
        saved->setTouchBoard(tray_);
        GameData::getInstance()->setGameMode(GameMode::Classic);
        GameData::getInstance()->setCurScoreNum(123456);
        eng::AutoreleasePool::get().drain();
        ok_ = !eng::KeyValueStore::get().isInMemory();
    }

    ~SavedGameWorld() {
        GameLayerData::getIntance()->setGameBoard(nullptr);
        GameLayerData::getIntance()->setTouchBoard(nullptr);
        if (board_)
            board_->release();
        if (tray_)
            tray_->release();
        if (dir_.empty())
            return;
        eng::KeyValueStore::resetShared();
        eng::FileUtils::get().setWritablePath("");
        kit::removeTree(dir_);
    }

    bool ok() const { return ok_; }
    int squares() const { return squares_; }

private:
    std::string dir_;
    GameBoard* board_ = nullptr;
    TouchBoard* tray_ = nullptr;
    int squares_ = 0;
    bool ok_ = false;
};

void BM_SaveAfterMove(benchmark::State& state) {
    SavedGameWorld w;
    if (!w.ok())
        return state.SkipWithError("no store file");
    GameLayerData* saved = GameLayerData::getIntance();
    int score = 123456;
    for (auto _ : state) {
        GameData::getInstance()->setCurScoreNum(++score);  // a new text each time, as after a move
        saved->saveGameInfo();
    }
    state.counters["text_bytes"] =
        benchmark::Counter(double(eng::KeyValueStore::get().getStringForKey("gameInfo").size()));
    state.counters["squares"] = benchmark::Counter(double(w.squares()));
}
BENCHMARK(BM_SaveAfterMove)->Unit(benchmark::kMicrosecond);

void BM_BuildText(benchmark::State& state) {
    SavedGameWorld w;
    if (!w.ok())
        return state.SkipWithError("no store file");
    GameLayerData* saved = GameLayerData::getIntance();
    for (auto _ : state) benchmark::DoNotOptimize(saved->buildGameInfoText());
}
BENCHMARK(BM_BuildText)->Unit(benchmark::kMicrosecond);

void BM_LoadGameInfo(benchmark::State& state) {
    SavedGameWorld w;
    if (!w.ok())
        return state.SkipWithError("no store file");
    GameLayerData* saved = GameLayerData::getIntance();
    saved->saveGameInfo();
    for (auto _ : state) {
        saved->loadGameInfo();
        benchmark::DoNotOptimize(saved->getSavedGameScore());
    }
    if (!saved->hasGameSaveStatus())
        state.SkipWithError("the saved game did not read back");
}
BENCHMARK(BM_LoadGameInfo)->Unit(benchmark::kMicrosecond);

}  // namespace
