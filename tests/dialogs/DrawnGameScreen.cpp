/*
 * Brings a saved classic game up on screen and turns its frames into pixels that dialog tests can
 * measure. SetUp obtains the shared offscreen view and a renderer, stores the saved game, then
 * goes through the splash and home screens into the game. After that, render can be called at any
 * point to capture the running scene.
 */
#include "DrawnGameScreen.h"

#include <cstdlib>

#include "app/Screens.h"
#include "data/GameConfig.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/OffscreenView.h"
#include "engine/Renderer.h"
#include "game/GameLayerData.h"
#include "ui/Base/DialogFactory.h"

namespace screentest {

void DrawnGameScreen::SetUp() {
    GameScreenTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop itself.
    if (IsSkipped())
        return;
    view = eng::OffscreenView::shared();
    if (!view)
        GTEST_SKIP() << "no offscreen GL context: " << eng::OffscreenView::unavailableReason();
    ASSERT_TRUE(view->resize(kWidth, kHeight));
    static eng::Renderer r;  // one per process, like its context
    if (!r.isReady()) {
        ASSERT_TRUE(r.init());
    }
    renderer = &r;
    // As the app starts: the window, then the design size fitted to it (720 x 1560 here).
    startAsTheAppIn(kWidth, kHeight);

    GameLayerData::getIntance()->setIsToturialGuided(true);
    // Stored before any screen opens; savedGame is virtual, so a derived test picks its own board.
    eng::KeyValueStore::get().setStringForKey("gameInfo", savedGame());
    open("SplashLayer");
    advance(3.0);
    ASSERT_EQ(sm()->getCurrentType(), SCENE_HOME);
    open("GameLayer");
    ASSERT_NE(gameLayer(), nullptr);
    advance(1.0);  // the new-game sweep and the tray's entry are over
}

void DrawnGameScreen::TearDown() {
    DialogFactory::reset();
    GameScreenTest::TearDown();
    GameConfig::destroyInstance();
}

std::string DrawnGameScreen::savedGame() const {
    return savedGameText(250, {{0, 0}, {0, 1}, {4, 7}});
}

std::vector<uint8_t> DrawnGameScreen::render(const std::string& name) {
    view->makeCurrent();
    renderer->render(director()->getRunningScene(), kWidth, kHeight);
    std::vector<uint8_t> px;
    EXPECT_TRUE(view->readPixels(px));
    // An unset or empty variable falls back to dataDir().
    const char* dir = std::getenv("CORVANTA_RENDER_DUMP");
    eng::Image::writePng((dir && *dir ? std::string(dir) : dataDir()) + "/" + name + ".png", kWidth, kHeight,
                         px);
    return px;
}

}  // namespace screentest
