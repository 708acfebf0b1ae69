// The generated sample dialog drawn by the real renderer offscreen: mid-"get" it is still faint and
// small, once open its panel covers the centre. Set CORVANTA_RENDER_DUMP=DIR to keep the two frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/OffscreenView.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/TestEnv.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;

class SampleDialogRenderTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string assets = test::builtAssetsDir();
        std::vector<unsigned char> probe;
        if (assets.empty() || !eng::FileUtils::readRaw(assets + "/ui/SampleDialog.csb", probe)) {
            GTEST_SKIP() << "the generated asset pack is not built";
        }
        view = eng::OffscreenView::shared();
        if (!view)
            GTEST_SKIP() << "no offscreen GL context: " << eng::OffscreenView::unavailableReason();
        ASSERT_TRUE(view->resize(kWidth, kHeight));
        static eng::Renderer r;  // one per process, like its context
        if (!r.isReady()) {
            ASSERT_TRUE(r.init());
        }
        renderer = &r;
        director()->setFrameSize(eng::Size(kWidth, kHeight));
        director()->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::ShowAll);
        eng::FileUtils::get().setAssetRoots({assets});
        ASSERT_TRUE(eng::SpriteFrameCache::get().addSpriteFramesWithFile("plist/new_common.plist"));
        scene();
    }
    void TearDown() override {
        DialogMgr::destroyInstance();
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        ResourceHandler::getInstance()->clearDataCache();
        EngineTest::TearDown();
    }
    // Draws the running scene and returns the centre pixel's brightness (r + g + b).
    int renderCentre(const std::string& dumpName) {
        view->makeCurrent();
        renderer->render(director()->getRunningScene(), kWidth, kHeight);
        std::vector<uint8_t> px;
        EXPECT_TRUE(view->readPixels(px));
        const char* dir = std::getenv("CORVANTA_RENDER_DUMP");
        if (dir && *dir)
            eng::Image::writePng(std::string(dir) + "/" + dumpName + ".png", kWidth, kHeight, px);
        if (px.size() < static_cast<size_t>(kWidth) * kHeight * 4)
            return -1;
        size_t i = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
        return px[i] + px[i + 1] + px[i + 2];
    }

    eng::OffscreenView* view = nullptr;
    eng::Renderer* renderer = nullptr;
};

TEST_F(SampleDialogRenderTest, FaintMidGetAndSolidOnceOpen) {
    renderer->setClearColor(eng::Color4B(0, 0, 0, 255));
    BasicDialog* d = BasicDialog::create();
    d->setName("dialog_sample");
    ASSERT_TRUE(d->bindCsb("ui/SampleDialog.csb", true));
    d->show();
    frames(3);  // opacity ramps over 10 frames: still faint
    int faint = renderCentre("sample_dialog_get");
    frames(20);
    int open = renderCentre("sample_dialog_open");
    EXPECT_GT(open, 60);  // the panel picture covers the centre
    EXPECT_GT(open, faint + 20);
}

}  // namespace
