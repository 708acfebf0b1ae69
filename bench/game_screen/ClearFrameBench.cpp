// The heaviest frames of a classic game: one drop of the 3 x 3 piece completes three rows and three
// columns at once on a board otherwise full in those lines, with the idle light sweeping. The move's
// resolution clears 51 squares (their blasts and falling jewels, the starred ones flying to the
// rotate button), shows the "amazing" banner and the points, shakes the screen and saves the game.
// Each iteration measures the 36 frames (0.6 s) from the drop on, every frame ticked and drawn on the
// offscreen GL context (Mesa's software rasteriser) to completion (glFinish), and reports the worst
// of them: its wall time as the iteration time, its main-thread CPU time as a counter. As in the
// window, the game's thread ticks and builds the draw list and a render thread draws it; the frame
// waits for the drawing, so its wall time is the whole frame's, and the render thread's CPU time is
// a counter of its own. CLEAR_FRAME_THREAD=0 draws on the game's thread instead;
// CLEAR_FRAME_EARLY_FLUSH=0 leaves out the renderer's flush part-way through a frame.
// CLEAR_FRAME_TRACE=1 prints every measured frame; CLEAR_FRAME_ITERATIONS=N sets the drops (40);
// CLEAR_FRAME_DRAW=0 skips the GL drawing; CLEAR_FRAME_STORE=memory keeps the store off the disk.
// For finding where a frame's time goes: CLEAR_FRAME_BATCHES=1 (with CLEAR_FRAME_DRAW=0) prints each
// batch with its picture and fill; CLEAR_FRAME_PROFILE=1 the cost of each batch of frames 0 and 26;
// CLEAR_FRAME_SHOTS=PREFIX writes frames 0, 13, 26, 60 and 80 of the first drop as pictures.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/GameEvents.h"
#include "app/SceneManager.h"
#include "app/Screens.h"
#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "board/TouchBoard.h"
#include "board/generator/ActivityCellTypeMgr.h"
#include "board/generator/CellTypeMgr.h"
#include "board/generator/ChallengeCellTypeMgr.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/OffscreenView.h"
#include "engine/Random.h"
#include "engine/RenderThread.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "platform/CPlatformSetup.h"
#include "support/kit/BuildPaths.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/ResourceHandler.h"

#if defined(__has_include)
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CORVANTA_BENCH_CALLGRIND 1
#endif
#endif

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kMeasuredFrames = 36;
constexpr int kNinePiece = 17;  // the 3 x 3 square, head square in its middle

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct ClearScene {
    eng::Renderer renderer;
    bool gl = false;
    // Frames are drawn on a render thread, as the window draws them (CLEAR_FRAME_THREAD=0: on this
    // thread, as before the window had one).
    eng::RenderThread renderThread;
    eng::RenderQueue frameQueue;
    GameLayer* layer = nullptr;
    bool clearedThisFrame = false;

    ClearScene() {
        eng::setLogSink([](const std::string&) {});
        char tmpl[] = "/tmp/corvanta-bench-clear-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        // CLEAR_FRAME_STORE=memory keeps the player store in memory: the move's save then costs no
        // synced disk write, which leaves the game's own work in the frame.
        const char* storeMode = std::getenv("CLEAR_FRAME_STORE");
        const bool memoryStore = storeMode && std::string(storeMode) == "memory";
        eng::FileUtils::get().setWritablePath(memoryStore ? "" : (dir ? dir : "/tmp"));
        eng::FileUtils::get().setAssetRoots({kit::builtAssetsDir()});
        // The pack's scrambled pictures (the backdrop, the board's frame) decode as the app has them.
        eng::FileUtils::get().setDecodeHook(vok_DataDecodeFun);
        eng::FileUtils::get().enableDecode("png", assetDecodeKey());
        eng::FileUtils::get().enableDecode("jpg", assetDecodeKey());
        ResourceHandler::setLoadInBackground(false);
        CPlatformSetup::install("stub", dir ? dir : "/tmp");
        eng::Director* d = eng::Director::getInstance();
        eng::OffscreenView* view = eng::OffscreenView::shared();
        // CLEAR_FRAME_DRAW=0 builds the draw list only (the game's own work, for profiling).
        const char* draw = std::getenv("CLEAR_FRAME_DRAW");
        gl = !(draw && draw[0] == '0') && view && view->resize(kWidth, kHeight) && renderer.init();
        // CLEAR_FRAME_EARLY_FLUSH=0: the whole frame is handed to the rasteriser threads at its end.
        const char* early = std::getenv("CLEAR_FRAME_EARLY_FLUSH");
        if (gl && early && early[0] == '0')
            renderer.setEarlyFlush(false);
        const char* threaded = std::getenv("CLEAR_FRAME_THREAD");
        if (gl && !(threaded && threaded[0] == '0')) {
            view->releaseCurrent();
            if (!renderThread.start([view] { view->makeCurrent(); }, [view] { view->releaseCurrent(); }))
                view->makeCurrent();
        }
        d->setFrameSize(eng::Size(kWidth, kHeight));
        GameConfig::setDesignDeviceSize(eng::Size(720.f, 1280.f));
        GameConfig::getInstance();
        GameConfig::adpativeScreen();
        registerGameScreens();
        CellTypeMgr::getInstance()->init("db/types_v1.json");
        ChallengeCellTypeMgr::getInstance()->init("db/typesChallenge.json");
        ActivityCellTypeMgr::getInstance()->init("db/typesActivity.json");
        eng::KeyValueStore::get().setBoolForKey("toturialGuided", true);
        eng::Random::get().seed(11);
        GameLayerData::getIntance()->loadGameInfo();
        d->getEventBus().setPostHook([this](const std::string& name, eng::Ref*) {
            if (name == GameEvents::kRefreshCell)
                clearedThisFrame = true;
        });
        // Through the splash, as the app starts: its preload puts the squares' sheet in the cache, so
        // the board's squares draw from one texture.
        // When profiling, the frames before the measured ones are only ticked but for each screen's
        // last (which uploads its pictures): under valgrind, drawing them takes most of the run.
        const bool quick = std::getenv("CLEAR_FRAME_PROFILE") != nullptr;
        SceneManager::getInstance()->replaceScene("SplashLayer");
        for (int i = 0; i < 240; ++i) frame(!quick || i == 239);
        SceneManager::getInstance()->replaceScene("GameLayer");
        for (int i = 0; i < 150; ++i) frame(!quick || i == 149);
        layer = dynamic_cast<GameLayer*>(SceneManager::getInstance()->getCurrentLayer());
    }

    // One frame as the app runs it: the tick, then the drawing to completion.
    double lastTickCpu = 0;
    double lastRenderCpu = 0;   // the render thread's CPU time for the frame
    long earlyFlushFrames = 0;  // measured frames the renderer flushed part-way through
    // GL work outside the frame (reading it back, profiling) runs where the context is current.
    void withGL(const std::function<void()>& job) { renderThread.run(job); }
    bool readFrame(std::vector<uint8_t>& rgba) {
        bool ok = false;
        withGL([&] { ok = renderer.readPixels(kWidth, kHeight, rgba); });
        return ok;
    }
    void frame(bool draw = true) {
        eng::Director* d = eng::Director::getInstance();
        const double c0 = threadCpuMs();
        d->tick(eng::Director::kFixedStep);
        lastTickCpu = threadCpuMs() - c0;
        if (!draw)
            return;
        if (gl && renderThread.isRunning()) {
            // The list is built here; the render thread draws it to completion. Waiting for it
            // keeps the frame's wall time the whole frame's: tick, list and drawing.
            const eng::Renderer::Target target = eng::Renderer::targetFor(kWidth, kHeight);
            eng::Renderer::buildQueue(d->getRunningScene(), frameQueue);
            renderThread.submit(frameQueue, [this, target](const eng::RenderQueue& q) {
                renderer.draw(q, target);
                glFinish();
            });
            renderThread.finish();
            lastRenderCpu = renderThread.getLastFrameCpuMs();
            earlyFlushFrames += renderer.getLastEarlyFlushes();
        } else if (gl) {
            eng::OffscreenView::shared()->makeCurrent();
            renderer.render(d->getRunningScene(), kWidth, kHeight);
            glFinish();
            lastRenderCpu = 0;
            earlyFlushFrames += renderer.getLastEarlyFlushes();
        } else {
            eng::RenderQueue queue;
            eng::Renderer::buildQueue(d->getRunningScene(), queue);
            if (std::getenv("CLEAR_FRAME_BATCHES")) {
                for (const eng::DrawCommand& c : queue.getCommands()) {
                    // The batch's fill: the summed bounding boxes of its quads, in screens.
                    double area = 0;
                    const std::vector<eng::QuadVertex>& v = queue.getVertices();
                    for (uint32_t q = c.firstQuad;
                         c.kind == eng::DrawCommand::Kind::Quads && q < c.firstQuad + c.quadCount; ++q) {
                        float x0 = v[q * 4].x, x1 = x0, y0 = v[q * 4].y, y1 = y0;
                        for (int k = 1; k < 4; ++k) {
                            x0 = std::min(x0, v[q * 4 + k].x);
                            x1 = std::max(x1, v[q * 4 + k].x);
                            y0 = std::min(y0, v[q * 4 + k].y);
                            y1 = std::max(y1, v[q * 4 + k].y);
                        }
                        area += static_cast<double>(x1 - x0) * (y1 - y0);
                    }
                    std::fprintf(
                        stderr,
                        "batch kind %d tex %s %dx%d opaque %d blend %d quads %u stencil %d fill %.2f\n",
                        static_cast<int>(c.kind), c.texture ? c.texture->getKey().c_str() : "-",
                        c.texture ? c.texture->getPixelsWide() : 0,
                        c.texture ? c.texture->getPixelsHigh() : 0, c.texture ? c.texture->isOpaque() : 1,
                        static_cast<int>(c.blend), c.quadCount, c.stencilPass, area / (kWidth * kHeight));
                }
                std::fprintf(stderr, "----\n");
            }
        }
    }

    // CLEAR_FRAME_PROFILE=1: what each batch of the current frame costs to draw, found by drawing
    // the frame without it (wall time to completion, the best of five).
    double drawMs(const eng::RenderQueue& q) {
        eng::Director* d = eng::Director::getInstance();
        double best = 1e9;
        for (int rep = 0; rep < 5; ++rep) {
            withGL([&] {
                glFinish();
                const auto t0 = std::chrono::steady_clock::now();
                renderer.draw(q, kWidth, kHeight, eng::Rect(0, 0, kWidth, kHeight),
                              d->getDesignResolutionSize());
                glFinish();
                best = std::min(
                    best,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            });
        }
        return best;
    }
    // CLEAR_FRAME_PROFILE=frame draws the whole frame only; under
    // `valgrind --tool=callgrind --instr-atstart=no` that drawing alone is counted (with
    // LP_NUM_THREADS=0 the rasterising runs on this thread, so the count is the frame's whole work).
    void profileBatches(int frameIndex) {
        eng::RenderQueue full;
        eng::Renderer::buildQueue(eng::Director::getInstance()->getRunningScene(), full);
#ifdef CORVANTA_BENCH_CALLGRIND
        CALLGRIND_START_INSTRUMENTATION;
#endif
        const double all = drawMs(full);
#ifdef CORVANTA_BENCH_CALLGRIND
        CALLGRIND_STOP_INSTRUMENTATION;
#endif
        std::fprintf(stderr, "frame %d: %.2f ms for %zu quads\n", frameIndex, all, full.getQuadCount());
        if (std::string(std::getenv("CLEAR_FRAME_PROFILE")) == "frame")
            return;
        const std::vector<eng::DrawCommand>& cmds = full.getCommands();
        const std::vector<eng::QuadVertex>& v = full.getVertices();
        for (size_t k = 0; k < cmds.size(); ++k) {
            if (cmds[k].kind != eng::DrawCommand::Kind::Quads)
                continue;
            eng::RenderQueue without;
            for (size_t j = 0; j < cmds.size(); ++j) {
                const eng::DrawCommand& c = cmds[j];
                switch (c.kind) {
                    case eng::DrawCommand::Kind::ClipBegin:
                        without.beginClip(c.alphaThreshold, c.inverted);
                        break;
                    case eng::DrawCommand::Kind::ClipContent:
                        without.beginClipContent();
                        break;
                    case eng::DrawCommand::Kind::ClipEnd:
                        without.endClip();
                        break;
                    case eng::DrawCommand::Kind::Quads:
                        if (j != k)
                            for (uint32_t q = c.firstQuad; q < c.firstQuad + c.quadCount; ++q)
                                without.addQuad(c.texture, &v[q * 4], c.shader, c.blend);
                        break;
                }
            }
            const eng::DrawCommand& c = cmds[k];
            std::fprintf(stderr, "  batch %2zu %4dx%-4d %s quads %4u stencil %d: %5.2f ms\n", k,
                         c.texture ? c.texture->getPixelsWide() : 0,
                         c.texture ? c.texture->getPixelsHigh() : 0,
                         c.blend == eng::BlendMode::Additive ? "add  " : "alpha", c.quadCount, c.stencilPass,
                         all - drawMs(without));
        }
    }

    // Rows 0-2 and columns 0-2 full but for their shared 3 x 3 corner; a starred square in eight.
    void prepareBoard() {
        GameBoard* board = layer->getGameBoard();
        GameCache* pool = GameCache::getInstance();
        int n = 0;
        for (int r = 0; r < GameBoard::kSide; ++r)
            for (int c = 0; c < GameBoard::kSide; ++c) {
                if (Grid* old = board->getGird(r, c)) {
                    board->setGird(r, c, nullptr);
                    pool->pushGrid(old);
                }
                const bool inLines = r < 3 || c < 3;
                const bool corner = r < 3 && c < 3;
                if (!inLines || corner)
                    continue;
                Grid* g = pool->getGrid(1 + n % 7, n % 8 == 3, 0, CELL_TYPE_NORMAL, 1);
                ++n;
                g->setPosition(GameBoard::getPositionByRowCol(r, c));
                board->addChild(g, 1);
                board->setGird(r, c, g);
            }
        TouchBoard* tray = layer->getTouchBoard();
        tray->setCellAt(0, Cell::create(kNinePiece, 2, ROTATE_DIRECTION_0, true));
        tray->setCellAt(1, Cell::create(0, 4, ROTATE_DIRECTION_0, true));
        tray->setCellAt(2, Cell::create(0, 5, ROTATE_DIRECTION_0, true));
        board->playLightAnimal();
    }

    // The drop the tray makes when the finger lets go over the corner.
    bool drop() {
        GameBoard* board = layer->getGameBoard();
        TouchBoard* tray = layer->getTouchBoard();
        Cell* piece = tray->getNextCellsVec()[0];
        const eng::Vec2 inBoard = GameBoard::getPositionByRowCol(1, 1) - piece->getHeadPosition();
        piece->setScale(1.f);
        piece->setPosition(tray->convertToNodeSpace(board->convertToWorldSpace(inBoard)));
        if (!board->addCell(piece))
            return false;
        tray->removeCellAt(0);
        return true;
    }
};

ClearScene& scene() {
    static ClearScene s;
    return s;
}

void BM_SixLineClearFrames(benchmark::State& state) {
    ClearScene& s = scene();
    if (!s.layer) {
        state.SkipWithError("the game screen did not open");
        return;
    }
    // Per iteration: the worst frame's CPU time and the CPU time of the frame that resolves the move;
    // reported as their means over the iterations.
    double worstCpuSum = 0, clearCpuSum = 0, sumWall = 0, worstRenderCpuSum = 0;
    long measuredFlushes = 0;  // of the measured frames, those flushed part-way through
    long frames = 0, iterations = 0;
    double clearTickCpuSum = 0;
    for (auto _ : state) {
        s.prepareBoard();
        s.frame();
        if (!s.drop()) {
            state.SkipWithError("the board refused the drop");
            return;
        }
        double worstWall = 0, worstCpu = 0, clearCpu = 0, worstRenderCpu = 0;
        const long flushesBefore = s.earlyFlushFrames;
        for (int i = 0; i < kMeasuredFrames; ++i) {
            s.clearedThisFrame = false;
            const double cpu0 = threadCpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            s.frame();
            const double wall =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            const double cpu = threadCpuMs() - cpu0;
            worstWall = std::max(worstWall, wall);
            worstCpu = std::max(worstCpu, cpu);
            worstRenderCpu = std::max(worstRenderCpu, s.lastRenderCpu);
            if (s.clearedThisFrame) {
                clearCpu = std::max(clearCpu, cpu);
                clearTickCpuSum += s.lastTickCpu;
            }
            sumWall += wall;
            ++frames;
            // CLEAR_FRAME_SHOTS=PREFIX writes the first drop's frames 0, 13 and 26 as PREFIX<frame>.png.
            const char* shots = std::getenv("CLEAR_FRAME_SHOTS");
            std::vector<uint8_t> rgba;
            if (shots && s.gl && iterations == 0 && i % 13 == 0 && s.readFrame(rgba))
                eng::Image::writePng(std::string(shots) + std::to_string(i) + ".png", kWidth, kHeight, rgba);
            if (std::getenv("CLEAR_FRAME_PROFILE") && s.gl && (i == 0 || i == 26))
                s.profileBatches(i);
            if (std::getenv("CLEAR_FRAME_TRACE"))
                std::fprintf(stderr,
                             "frame %2d wall %6.2f ms cpu %5.2f ms tick %5.2f ms draws %zu quads %zu%s\n", i,
                             wall, cpu, s.lastTickCpu, s.renderer.getLastDrawCalls(),
                             s.renderer.getLastQuadCount(), s.clearedThisFrame ? "  <- move resolved" : "");
        }
        state.SetIterationTime(worstWall / 1e3);
        worstCpuSum += worstCpu;
        worstRenderCpuSum += worstRenderCpu;
        measuredFlushes += s.earlyFlushFrames - flushesBefore;
        clearCpuSum += clearCpu;
        ++iterations;
        // The stars land, the banner goes and the light sweep ends its pass before the next drop.
        for (int i = 0; i < 150; ++i) {
            s.frame(!std::getenv("CLEAR_FRAME_PROFILE"));
            // Frames 60 and 80 of the first drop: the light sweeping over the board's squares.
            const char* shots = std::getenv("CLEAR_FRAME_SHOTS");
            std::vector<uint8_t> rgba;
            if (shots && s.gl && iterations == 1 && (i == 24 || i == 44) && s.readFrame(rgba))
                eng::Image::writePng(std::string(shots) + std::to_string(i + kMeasuredFrames) + ".png",
                                     kWidth, kHeight, rgba);
        }
    }
    state.counters["worst_frame_cpu_ms"] = iterations ? worstCpuSum / iterations : 0;
    state.counters["worst_frame_render_cpu_ms"] = iterations ? worstRenderCpuSum / iterations : 0;
    state.counters["render_thread"] = s.renderThread.isRunning() ? 1 : 0;
    // Of the 36 measured frames of a drop, those the renderer flushed part-way through.
    state.counters["early_flush_frames"] = iterations ? static_cast<double>(measuredFlushes) / iterations : 0;
    state.counters["clear_frame_cpu_ms"] = iterations ? clearCpuSum / iterations : 0;
    state.counters["mean_frame_ms"] = frames ? sumWall / frames : 0;
    state.counters["clear_tick_cpu_ms"] = iterations ? clearTickCpuSum / iterations : 0;
    state.counters["gl"] = s.gl ? 1 : 0;
    state.counters["jewel_fall_pictures"] = GameCache::getInstance()->getJewelfall(1) ? 1 : 0;
    // Pictures of the last frame drawn as the missing-picture checker: 0 when the pack decodes as
    // the app has it (a frame with stand-ins fills less than the game's).
    eng::RenderQueue last;
    eng::Renderer::buildQueue(eng::Director::getInstance()->getRunningScene(), last);
    int placeholders = 0;
    for (const eng::DrawCommand& c : last.getCommands())
        if (c.kind == eng::DrawCommand::Kind::Quads && c.texture && c.texture->isPlaceholder())
            ++placeholders;
    state.counters["placeholder_batches"] = placeholders;
    if (placeholders > 0)
        state.SkipWithError("the frame draws missing-picture stand-ins");
}
BENCHMARK(BM_SixLineClearFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::getenv("CLEAR_FRAME_ITERATIONS") ? std::atoi(std::getenv("CLEAR_FRAME_ITERATIONS"))
                                                       : 40);

}  // namespace
