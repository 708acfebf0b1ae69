#include "GameScreenTestSupport.h"

#include <vector>

#include "app/Screens.h"
#include "board/GameCache.h"
#include "board/TouchBoard.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"

namespace screentest {

// GTEST_SKIP leaves only this function, so a derived SetUp must check IsSkipped() before it
// touches the game objects, which are not prepared in that case.
void GameScreenTest::SetUp() {
    EngineTest::SetUp();
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "no generated assets in this build";
    eng::FileUtils::get().setAssetRoots({test::builtAssetsDir()});
    ResourceHandler::setLoadInBackground(false);
    ASSERT_TRUE(CPlatformSetup::install("stub", dataDir()));
    // A phone outside the consent countries, whatever the desktop's locale: the splash goes on by
    // itself. Consent cases set their own country.
    CPlatformSetup::standIn()->set("standin.country", "us");
    GameConfig::setDesignDeviceSize(eng::Size(720.f, 1280.f));
    registerGameScreens();
    sm();
}

void GameScreenTest::TearDown() {
    EngineTest::TearDown();
}

void GameScreenTest::open(const char* name) {
    sm()->replaceScene(name);
    advance(1.5);
}

// Null whenever the current layer is not a GameLayer, as on the result screen.
GameLayer* GameScreenTest::gameLayer() const {
    return dynamic_cast<GameLayer*>(SceneManager::getInstance()->getCurrentLayer());
}

std::string GameScreenTest::savedText() const {
    return eng::KeyValueStore::get().getStringForKey("gameInfo", "");
}

void GameScreenTest::startAsTheAppIn(int frameWidth, int frameHeight) {
    director()->setFrameSize(eng::Size(static_cast<float>(frameWidth), static_cast<float>(frameHeight)));
    // Dropped and fetched again after the frame size is set, so that the fitting below starts from
    // a new instance.
    GameConfig::destroyInstance();
    GameConfig::getInstance();
    GameConfig::adpativeScreen();
    eng::FileUtils& files = eng::FileUtils::get();
    files.setDecodeHook(vok_DataDecodeFun);  // the pictures are stored scrambled
    files.enableDecode("png", assetDecodeKey());
    files.enableDecode("jpg", assetDecodeKey());
    // The loading view asked for its backdrop before the pictures could be decoded.
    eng::TextureCache::get().removeAllTextures();
    DialogFactory::reset();
    registerGameDialogs();
}

bool GameScreenTest::placePiece(int slot, int row, int col) {
    GameLayer* layer = gameLayer();
    return dragTrayPiece(layer ? layer->getTouchBoard() : nullptr, slot, row, col);
}

bool GameScreenTest::dragTrayPiece(PieceTray* tray, int slot, int row, int col) {
    eng::Vec2 from, to;
    // Both points are found before any touch is sent, so a false return leaves the game untouched.
    if (!tray || !tray->getSlotTouchPoint(slot, from) || !tray->getDropTouchPoint(slot, row, col, to))
        return false;
    eng::InputDispatcher& input = director()->getInputDispatcher();
    input.touchBegan(3, from);
    advance(0.15);
    for (int k = 1; k <= 4; ++k) {
        // The float divisor gives steps of 0.25, 0.5, 0.75 and 1; integer division would hold the
        // finger at the start until the last step.
        input.touchMoved(3, from + (to - from) * (k / 4.f));
        frames(1);
    }
    input.touchEnded(3, to);
    // The revive tests count the time since game over from this wait, so changing it shifts their
    // timing.
    advance(0.5);
    return true;
}

std::string boardSection(const std::function<std::string(int, int)>& fill) {
    std::string board;
    // Row by row, so (7, 4) is entry 74 counting from 0; the last entry gets no comma.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) board += fill(r, c) + (r == 9 && c == 9 ? "" : ",");
    return board;
}

std::string savedGameText(int score, const std::string& board, const std::string& tray,
                          const std::string& rotate) {
    // The fourth of the five sections is the game-over mark, fixed at 0 here.
    return std::to_string(score) + ";" + board + ";" + tray + ";0;" + rotate;
}

std::string savedGameText(int score, const std::vector<std::pair<int, int>>& cells, bool over) {
    std::string board;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            bool on = false;
            // Cells listed twice count once, and cells off the board are ignored.
            for (auto& rc : cells) on = on || (rc.first == r && rc.second == c);
            board += std::string(on ? "3&0" : "0&0") + (r == 9 && c == 9 ? "" : ",");
        }
    return std::to_string(score) + ";" + board + ";-1&-1,-1&-1,-1&-1,;" + (over ? "1" : "0") + ";0&0";
}

}  // namespace screentest
