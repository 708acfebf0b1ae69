// The board drawn by the real renderer on the offscreen context: placed squares show their jewel
// pictures over the background squares, and a greyed game-over board is darker.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BoardTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/OffscreenView.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "ui/Base/DataDecode.h"

namespace {

constexpr int kSize = 660;

class BoardRenderTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        if (test::builtAssetsDir().empty())
            GTEST_SKIP() << "no generated assets in this build";
        BoardTest::SetUp();
        view_ = eng::OffscreenView::shared();
        if (!view_)
            GTEST_SKIP() << "no offscreen GL context: " << eng::OffscreenView::unavailableReason();
        ASSERT_TRUE(view_->resize(kSize, kSize));
        static eng::Renderer renderer;  // one per process, like its context
        renderer_ = &renderer;
        if (!renderer_->isReady()) {
            ASSERT_TRUE(renderer_->init());
        }
        director()->setFrameSize(eng::Size(kSize, kSize));
        director()->setDesignResolutionSize(kSize, kSize, eng::ResolutionPolicy::ShowAll);
        eng::FileUtils& files = eng::FileUtils::get();
        files.setAssetRoots({test::builtAssetsDir()});
        files.setDecodeHook(vok_DataDecodeFun);  // the board picture is stored scrambled
        files.enableDecode("png", assetDecodeKey());
        // The fixture's first board asked for its pictures before the assets were reachable.
        eng::TextureCache::get().removeAllTextures();
    }
    // Brightness of the pixel at a board point (origin bottom-left).
    int brightness(int x, int y) const {
        const size_t i = (static_cast<size_t>(kSize - 1 - y) * kSize + x) * 4;
        return frame_[i] + frame_[i + 1] + frame_[i + 2];
    }
    void render() {
        view_->makeCurrent();
        renderer_->render(director()->getRunningScene(), kSize, kSize);
        ASSERT_TRUE(view_->readPixels(frame_));
        if (const char* dir = std::getenv("BOARD_RENDER_DUMP"))
            eng::Image::writePng(std::string(dir) + "/board.png", kSize, kSize, frame_);
    }
    GameBoard* freshBoard() {
        board->removeFromParent();
        GameBoard* b = GameBoard::create(eng::Size(kSize, kSize), "img/board/board.png");
        b->setPosition(kSize / 2, kSize / 2);
        scene()->addChild(b, 2);
        return b;
    }

    eng::OffscreenView* view_ = nullptr;
    eng::Renderer* renderer_ = nullptr;
    std::vector<uint8_t> frame_;
};

TEST_F(BoardRenderTest, PlacedSquaresDrawOverTheBackgroundAndGreyOutAtGameOver) {
    board = freshBoard();
    advance(0.5);  // the new-game background sweep
    render();
    const int empty = brightness(5 * 66 + 32, 5 * 66 + 32);

    for (int c = 0; c < 10; ++c) put(5, c, c == 3, 0, 1 + c % 7);
    advance(0.1);
    render();
    int differ = 0;
    for (int c = 0; c < 10; ++c) differ += brightness(c * 66 + 32, 5 * 66 + 32) != empty ? 1 : 0;
    EXPECT_GE(differ, 9) << "the jewels show where the squares are";
    const int lit = brightness(2 * 66 + 32, 5 * 66 + 32);

    GameNotify::post(GameEvents::kOver);
    advance(2.2);
    render();
    EXPECT_LT(brightness(2 * 66 + 32, 5 * 66 + 32), lit) << "the disabled cover darkens the square";
}

}  // namespace
