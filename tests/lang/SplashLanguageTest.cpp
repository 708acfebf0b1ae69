// Through the real splash: the language is set up in the data step, its sheet is loaded, and the
// home screen that follows shows its texts in it.

#include "../game_screen/GameScreenTestSupport.h"
#include "engine/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "game/GameLayerData.h"
#include "home/HomeView.h"
#include "platform/CSingleton.h"
#include "ui/Base/SplashLayer.h"
#include "ui/lang/CStrinCfg.h"
#include "ui/lang/DeviceLocale.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/vokUIProgressBar.h"

namespace screentest {
namespace {

class SplashLanguageTest : public GameScreenTest {
protected:
    // The release comes before the base setup, so whatever that setup or the splash builds starts
    // from fresh singletons.
    void SetUp() override {
        CSingleton<CStrinCfg>::releaseInstance();
        MultiLanguageManager::destroyInstance();
        GameScreenTest::SetUp();
    }
    // The base teardown goes first and the singletons last, so nothing it does can leave a string
    // table or manager behind for the next test.
    void TearDown() override {
        GameScreenTest::TearDown();
        DeviceLocale::setOverride("", "");
        CSingleton<CStrinCfg>::releaseInstance();
        MultiLanguageManager::destroyInstance();
    }
};

TEST_F(SplashLanguageTest, SplashSetsTheLanguageUpBeforeItsSheetAndHomeSpeaksIt) {
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "no generated asset pack";
    // Set before the splash opens, because the splash is what starts the language manager, and the
    // device's language is read then.
    DeviceLocale::setOverride("ja", "jp");
    GameLayerData::getIntance()->setIsToturialGuided(true);
    open("SplashLayer");
    auto* splash = dynamic_cast<SplashLayer*>(sm()->getCurrentLayer());
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->getProgressBar(), nullptr) << "the splash's bar is the widget kit's";
    EXPECT_GT(splash->getProgressBar()->getPercentage(), 0.f) << "the bar follows the preload";
    // Lets the preload run to its end, after which home is the current layer; splash is not to be
    // used past this point.
    advance(3.0);
    ASSERT_EQ(sm()->getCurrentType(), SCENE_HOME);
    MultiLanguageManager* m = MultiLanguageManager::getInstance();
    EXPECT_EQ(m->getSupportLanguageCount(), 16);
    EXPECT_EQ(m->getCurLanguageType(), 10);
    eng::SpriteFrame* play = getLanguageFrame("label_play_");
    ASSERT_NE(play, nullptr) << "the Japanese sheet was loaded by the splash";
    EXPECT_TRUE(logged("getLanguage cur Loaded lan Path >> db/language/japanese.xml"));
    auto* home = dynamic_cast<HomeView*>(sm()->getCurrentLayer());
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->getPlayButton(), nullptr);
    // The end of the chain: the device code ja gives number 10, that number gives japanese.xml,
    // and the button shows its text.
    EXPECT_EQ(home->getPlayButton()->getTitleText(), "プレイ");
}

}  // namespace
}  // namespace screentest
