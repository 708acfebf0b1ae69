// The "start a new game?" dialog from the generated asset pack: its question per game mode, its two
// buttons (and the confirm button that does nothing without a callback), the pending confirmation
// it holds, and a confirm callback that takes the dialog off the screen while it runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Screens.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/RestartDialog.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "platform/CPlatformSetup.h"
#include "support/TestEnv.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"

namespace {

// Each case opens one or more dialogs on a real scene and steps time by hand: frames(15) lets a
// new dialog finish opening, frames(12) after a close lets it leave the scene. Results are read
// from the scene, from GameData and from the analytics log.
class RestartDialogTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // GTEST_SKIP returns from SetUp and the case body does not run, but gtest still calls
        // TearDown. TearDown therefore has to cope with a fixture that was only half set up.
        if (test::builtAssetsDir().empty())
            GTEST_SKIP() << "the generated asset pack is not built";
        eng::FileUtils& files = eng::FileUtils::get();
        files.setAssetRoots({test::builtAssetsDir()});
        // Roots, hook and png key are all in place before the sprite sheet below is loaded.
        files.setDecodeHook(vok_DataDecodeFun);
        files.enableDecode("png", assetDecodeKey());
        // The stand-in writes every analytics event to its log, which the cases read.
        ASSERT_TRUE(CPlatformSetup::install("stub", dataDir()));
        ASSERT_TRUE(eng::SpriteFrameCache::get().addSpriteFramesWithFile("plist/new_common.plist"));
        registerGameDialogs();
        scene();
    }
    void TearDown() override {
        // The manager and the director's nodes go before the frames and textures they may draw
        // with, and the base fixture goes last.
        DialogMgr::destroyInstance();
        director()->reset();
        DialogFactory::reset();
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        EngineTest::TearDown();
    }
    // Builds the dialog directly instead of by name, so the caller gets the concrete type. The
    // name must then be set by hand, because the cases look the dialog up as "dialog_restart". The
    // returned pointer owns nothing: a case that reads the dialog after it has closed takes a
    // RefPtr first.
    RestartDialog* showRestart() {
        RestartDialog* d = RestartDialog::create();
        d->setName(DialogNames::kRestart);
        DialogMgr::getInstance()->show(d);
        return d;
    }
    // Presses and releases at the centre of the node's own box, turned into world space; a 200 x
    // 80 button is hit at its local (100, 40). No frame passes between the two touches.
    void tap(eng::Node* node) {
        const eng::Vec2 at = node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        director()->getInputDispatcher().touchBegan(0, at);
        director()->getInputDispatcher().touchEnded(0, at);
    }
    // Reads the whole log afresh on each call, one line per event: the call's name, a tab, the
    // event, a newline. If there is no log file the result is an empty string.
    std::string analytics() const {
        std::ifstream in(dataDir() + "/analytics.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(RestartDialogTest, AsksInTheWordsOfTheGameMode) {
    struct Case {
        GameMode mode;
        const char* key;
    };
    // Classic and Activity share one question; DailyChallenge has its own.
    for (const Case& c :
         {Case{GameMode::Classic, "restart_tip"}, Case{GameMode::DailyChallenge, "challenge_restart_tip"},
          Case{GameMode::Activity, "restart_tip"}}) {
        // The mode has to be set before the dialog is built, since the label is read straight
        // after the show with no frame in between.
        GameData::getInstance()->setGameMode(c.mode);
        RestartDialog* d = showRestart();
        ASSERT_NE(nullptr, d->getContentLabel()) << c.key;
        EXPECT_EQ(DialogTexts::text(c.key), d->getContentLabel()->getString()) << c.key;
        // A lookup that hands back the key for a missing entry would satisfy the comparison above,
        // so the key itself is ruled out here.
        EXPECT_NE(c.key, d->getContentLabel()->getString()) << "a real text, not the key";
        EXPECT_FLOAT_EQ(20.f, d->getContentLabel()->getLineSpacing());
        EXPECT_EQ(d, scene()->getChildByName("dialog_restart"));
        frames(15);
        EXPECT_TRUE(d->close());
        // The closed dialog must be gone before the next round, which looks up its own dialog
        // under the same name.
        frames(12);
    }
    EXPECT_FALSE(logged("placeholder")) << "every picture of the layout is in the pack";
}

TEST_F(RestartDialogTest, ConfirmRunsTheCallbackOnceAndCloses) {
    RestartDialog* d = showRestart();
    // Keeps the object alive after it has left the scene, so getParent() can still be asked at the
    // end.
    eng::RefPtr<RestartDialog> hold(d);
    int yes = 0;
    d->setYesCallback([&] { ++yes; });
    eng::Node* quit = d->getNodeByPath("dialog_bg/btn_quit");
    ASSERT_NE(nullptr, quit);
    frames(15);
    tap(quit);
    EXPECT_EQ(1, yes);
    EXPECT_FALSE(d->hasYesCallback()) << "cleared once it ran";
    EXPECT_TRUE(d->getClosing());
    tap(quit);  // during "out"
    // Calls the handler directly, past the input dispatcher. The callback has already been
    // cleared, so the count must stay at 1 even if the handler is entered again.
    d->onYesClick();
    EXPECT_EQ(1, yes);
    frames(12);
    EXPECT_EQ(nullptr, d->getParent());
    // Searches the log instead of comparing all of it: how many "restart_yes" lines the repeated
    // clicks leave is not fixed here.
    EXPECT_NE(std::string::npos, analytics().find("doEventByName\trestart_yes\n"));
    EXPECT_EQ(std::string::npos, analytics().find("restart_playon"));
}

TEST_F(RestartDialogTest, PlayOnClosesWithoutTheCallback) {
    RestartDialog* d = showRestart();
    eng::RefPtr<RestartDialog> hold(d);
    int yes = 0;
    d->setYesCallback([&] { ++yes; });
    frames(15);
    tap(d->getNodeByPath("dialog_bg/btn_playon"));
    frames(12);
    EXPECT_EQ(0, yes);
    EXPECT_EQ(nullptr, d->getParent());
    // Comparing the whole log proves that exactly one event was written and that "restart_yes" was
    // not.
    EXPECT_EQ("doEventByName\trestart_playon\n", analytics());
}

TEST_F(RestartDialogTest, WithoutACallbackConfirmOnlyReportsTheTapAndStays) {
    RestartDialog* d = showRestart();
    frames(15);
    tap(d->getNodeByPath("dialog_bg/btn_quit"));
    // Well over the 12 frames a closing dialog gets in the other cases, so a close that had begun
    // would show by now.
    frames(30);
    EXPECT_EQ(d, scene()->getChildByName("dialog_restart"));
    EXPECT_FALSE(d->getClosing());
    EXPECT_EQ("doEventByName\trestart_yes\n", analytics());
    // The dialog is still open, so the confirmation is still pending.
    EXPECT_TRUE(GameData::getInstance()->getIsWaitQuiting());
}

TEST_F(RestartDialogTest, HoldsAPendingConfirmationAndIsBuiltByName) {
    GameData* data = GameData::getInstance();
    // This path goes through the factory, so it needs registerGameDialogs() from SetUp.
    BasicDialog* byName = DialogMgr::getInstance()->show(DialogNames::kRestart);
    ASSERT_NE(nullptr, dynamic_cast<RestartDialog*>(byName));
    EXPECT_EQ("dialog_restart", byName->getName());
    EXPECT_TRUE(data->getIsWaitQuiting());
    EXPECT_EQ(nullptr, DialogMgr::getInstance()->show(DialogNames::kTips)) << "nothing named opens over it";
    frames(15);
    EXPECT_TRUE(byName->close());
    frames(12);
    // No RefPtr is taken in this case, so nothing in the test itself keeps the closed dialog alive
    // while the flag is checked.
    EXPECT_FALSE(data->getIsWaitQuiting());
}

TEST_F(RestartDialogTest, SurvivesACallbackThatTakesItOffTheScreen) {
    RestartDialog* d = showRestart();
    bool ran = false;
    // As a screen switch does: the scene lets go of everything while the callback runs.
    d->setYesCallback([&] {
        // Drops the scene's hold on the dialog while the dialog's stored callback is still
        // running. The write to ran comes afterwards on purpose: it goes through the closure's
        // captures, which must outlive the removal.
        scene()->removeAllChildren();
        ran = true;
    });
    frames(15);
    d->onYesClick();  // nothing else on the way holds the dialog
    EXPECT_TRUE(ran);
    frames(2);
    // d may be dangling from here on, so the checks go through the scene and GameData and never
    // through d.
    EXPECT_EQ(nullptr, scene()->getChildByName("dialog_restart"));
    EXPECT_FALSE(GameData::getInstance()->getIsWaitQuiting()) << "freed once the tap was done with it";
}

}  // namespace
