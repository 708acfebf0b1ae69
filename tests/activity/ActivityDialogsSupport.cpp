#include "ActivityDialogsSupport.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "activity/ActivityConfigMgr.h"
#include "app/AssetCatalogue.h"
#include "app/Screens.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/Image.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/OffscreenView.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/WallClock.h"
#include "game/GameLayerData.h"
#include "home/HomeView.h"
#include "support/kit/Files.h"
#include "ui/Base/BasicLayer.h"
#include "ui/Base/DialogFactory.h"

namespace activitydialogs {

void ActivityDialogScreen::SetUp() {
    GameScreenTest::SetUp();
    if (IsSkipped())
        return;
    std::time_t t = 0;
    ASSERT_TRUE(ActivityConfigMgr::parseTimeText(startClock(), t)) << startClock();
    eng::WallClock::pin(static_cast<int64_t>(t));
    view = eng::OffscreenView::shared();
    if (view && view->resize(kWidth, kHeight)) {
        static eng::Renderer r;  // one per process, like its context
        if (r.isReady() || r.init())
            renderer = &r;
    }
    if (!renderer)
        view = nullptr;
    // As the app starts: the window, then the design size fitted to it (720 x 1560 here).
    startAsTheAppIn(kWidth, kHeight);
    // The map and the level screen as named stand-ins (they have tests of their own): the dialogs'
    // buttons lead there, and the map's notes whether it was asked for the reward show (the real
    // map consumes that flag as it is built).
    for (eSceneType type : {SCENE_LEVEL_HOME, SCENE_ACTIVITY_GAME})
        SceneManager::registerScreen(type, [this, type] {
            if (type == SCENE_LEVEL_HOME)
                mapWithRewardShow = SceneManager::getInstance()->getActivitySpecial() ? 1 : 0;
            return static_cast<eng::Layer*>(BasicLayer::create());
        });
    GameLayerData::getIntance()->setIsToturialGuided(true);
    // The preview opens by itself once a day; these tests open it themselves: today it has been.
    const std::tm today = eng::WallClock::localTime();
    eng::KeyValueStore::get().setStringForKey(HomeView::kTipsTimeKey, std::to_string(today.tm_year + 1900) +
                                                                          std::to_string(today.tm_mon + 1) +
                                                                          std::to_string(today.tm_mday));
    beforeStart();
    open("SplashLayer");
    advance(3.0);
    ASSERT_EQ(sm()->getCurrentType(), SCENE_HOME);
    // What a level screen's loading view loads, and the level map's sheet.
    for (const auto& r : AssetCatalogue::loadingList(SCENE_ACTIVITY_GAME))
        if (r.path.size() > 6 && r.path.compare(r.path.size() - 6, 6, ".plist") == 0)
            eng::SpriteFrameCache::get().addSpriteFramesWithFile(r.path);
    eng::SpriteFrameCache::get().addSpriteFramesWithFile("img/activity_common.plist");
}

void ActivityDialogScreen::TearDown() {
    // A failed case shows what the game said about it.
    if (HasFailure())
        for (const std::string& line : logLines())
            if (line.find("warning") != std::string::npos || line.find("error") != std::string::npos)
                std::fprintf(stderr, "%s\n", line.c_str());
    DialogFactory::reset();
    HomeView::resetActivitySource();
    GameScreenTest::TearDown();
    GameConfig::destroyInstance();
}

namespace {
eng::Vec2 centreOf(eng::Node* node) {
    return node->convertToWorldSpace(
        eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
}
}  // namespace

void ActivityDialogScreen::tap(eng::Node* node) {
    ASSERT_NE(nullptr, node);
    const eng::Vec2 at = centreOf(node);
    director()->getInputDispatcher().touchBegan(7, at);
    director()->getInputDispatcher().touchEnded(7, at);
    advance(0.1);
}

void ActivityDialogScreen::touchDown(eng::Node* node) {
    ASSERT_NE(nullptr, node);
    director()->getInputDispatcher().touchBegan(8, centreOf(node));
}

void ActivityDialogScreen::touchUp(eng::Node* node) {
    ASSERT_NE(nullptr, node);
    director()->getInputDispatcher().touchEnded(8, centreOf(node));
}

std::string ActivityDialogScreen::analytics() const {
    return kit::readFile(dataDir() + "/analytics.log");
}

bool ActivityDialogScreen::sent(const std::string& line) const {
    return analytics().find(line + "\n") != std::string::npos;
}

std::vector<uint8_t> ActivityDialogScreen::render(const std::string& name) {
    std::vector<uint8_t> px;
    if (!view)
        return px;
    view->makeCurrent();
    renderer->render(director()->getRunningScene(), kWidth, kHeight);
    EXPECT_TRUE(view->readPixels(px));
    const char* dir = std::getenv("CORVANTA_RENDER_DUMP");
    eng::Image::writePng((dir && *dir ? std::string(dir) : dataDir()) + "/" + name + ".png", kWidth, kHeight,
                         px);
    return px;
}

}  // namespace activitydialogs
