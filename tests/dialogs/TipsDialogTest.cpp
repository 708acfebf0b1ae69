// The "leave this game?" dialog from the generated asset pack: its layout and look, its two
// buttons, the pending confirmation it holds while it exists, and how it is opened by name.
#include <gtest/gtest.h>

#include "app/Screens.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/TipsDialog.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/TestEnv.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"

namespace {

// Gives each case a clean start: SetUp points the file system at the built pack and resets the
// dialog, game data and layout singletons, and TearDown resets them again so nothing cached or
// registered reaches the next test. Google Test runs TearDown after a skip in SetUp as well, so it
// has to cope with a half-finished setup.
class TipsDialogTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (test::builtAssetsDir().empty())
            GTEST_SKIP() << "the generated asset pack is not built";
        eng::FileUtils& files = eng::FileUtils::get();
        files.setAssetRoots({test::builtAssetsDir()});
        // The hook and the key for "png" both have to be in place before the first picture is
        // loaded, so they come ahead of the sprite sheet below.
        files.setDecodeHook(vok_DataDecodeFun);  // the pictures are stored scrambled
        files.enableDecode("png", assetDecodeKey());
        ResourceHandler::getInstance()->clearDataCache();
        GameData::destroyInstance();
        DialogMgr::destroyInstance();
        DialogFactory::reset();
        // What the splash screen loads for every later screen.
        ASSERT_TRUE(eng::SpriteFrameCache::get().addSpriteFramesWithFile("plist/new_common.plist"));
        // Comes after DialogFactory::reset(), so the names registered here are the ones the cases
        // look up.
        registerGameDialogs();
        scene();
    }
    // The order matters: a tips dialog that is still open clears its pending flag in GameData when
    // it is destroyed, so the dialogs and the scene go first and GameData after them. The frames
    // and textures follow once the nodes that draw them are gone.
    void TearDown() override {
        DialogMgr::destroyInstance();
        director()->reset();
        DialogFactory::reset();
        GameData::destroyInstance();
        eng::SpriteFrameCache::get().removeAll();
        eng::TextureCache::get().removeAllTextures();
        ResourceHandler::getInstance()->clearDataCache();
        EngineTest::TearDown();
    }
    // Builds the dialog through the factory and shows it by pointer, so the content can be set
    // before it appears. Returns null when the factory gives no TipsDialog. The new dialog already
    // holds the pending flag, and while that is set opening a tips dialog by name is refused.
    TipsDialog* showTips(const std::string& content = "") {
        auto* d = dynamic_cast<TipsDialog*>(DialogFactory::getDialogByName(DialogNames::kTips));
        if (!d)
            return nullptr;
        // Empty content is not passed on, which leaves the dialog's own default text to be seen.
        if (!content.empty())
            d->setContent(content);
        DialogMgr::getInstance()->show(d);
        return d;
    }
    // A finger down and up on the centre of the node, as a player (or `press NAME`) does it.
    void tap(eng::Node* node) {
        // Half the content size is the centre in the node's own space; the conversion then applies
        // the position and scale of the node and its parents. The node must not be null.
        const eng::Vec2 at = node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        // Both phases come in the same tick, with no frame between them, so a click has to be
        // decided by the touch events alone.
        director()->getInputDispatcher().touchBegan(0, at);
        director()->getInputDispatcher().touchEnded(0, at);
    }
};

TEST_F(TipsDialogTest, OpensByNameFromItsLayoutWithEveryPartInPlace) {
    BasicDialog* shown = DialogMgr::getInstance()->show(DialogNames::kTips);
    auto* d = dynamic_cast<TipsDialog*>(shown);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("dialog_tips", d->getName());
    EXPECT_EQ(d, scene()->getChildByName("dialog_tips"));
    for (const char* path : {"dialog_bg", "dialog_bg/title_bg", "dialog_bg/content", "dialog_bg/btn_quit",
                             "dialog_bg/btn_playon"})
        EXPECT_NE(nullptr, d->getNodeByPath(path)) << path;
    EXPECT_FALSE(logged("placeholder")) << "every picture of the layout is in the pack";
    EXPECT_FALSE(logged("DialogTexts")) << "the title picture is in the language sheet";
    ASSERT_NE(nullptr, d->getTitleBg());
    EXPECT_NE(nullptr, d->getTitleBg()->getChildByName("title"));
    // The panel sits at 54 % of the window's height, less 30.
    const eng::Size win = director()->getWinSize();
    // The panel's position is given in its parent's space, so the parent does the conversion. In a
    // window 1560 high the expected y is 842.4 - 30 = 812.4.
    const eng::Vec2 panel =
        d->getDialogBg()->getParent()->convertToWorldSpace(d->getDialogBg()->getPosition());
    EXPECT_NEAR(panel.x, win.width * 0.5f, 0.01f);
    EXPECT_NEAR(panel.y, win.height * 0.54f - 30.f, 0.01f);
    // "get" pops the panel and ends with it at its own size.
    EXPECT_TRUE(d->getClosing());
    // getClosing() is true during the opening too, so it means "busy with an animation". At 60
    // frames a second, nine frames are 0.15 s, where the pop reaches 1.05; six more make 0.25 s,
    // where the scale is 1 again and the flag drops.
    frames(9);
    EXPECT_NEAR(d->getDialogBg()->getScale(), 1.05f, 0.001f);
    frames(6);
    EXPECT_FALSE(d->getClosing());
    EXPECT_FLOAT_EQ(1.f, d->getDialogBg()->getScale());
}

TEST_F(TipsDialogTest, ShowsItsContentOrNoDefine) {
    TipsDialog* plain = showTips();
    ASSERT_NE(nullptr, plain);
    ASSERT_NE(nullptr, plain->getContentLabel());
    EXPECT_EQ("no define!!!", plain->getContentLabel()->getString());
    // Lets "get" finish, so that close() is asked of a dialog that is no longer busy. The 30
    // frames after it are more than "out" needs, so the second dialog opens with the first one
    // gone.
    frames(15);
    EXPECT_TRUE(plain->close());
    frames(30);
    TipsDialog* home = showTips(DialogTexts::text("back_home_tip"));
    ASSERT_NE(nullptr, home);
    EXPECT_EQ(DialogTexts::text("back_home_tip"), home->getContentLabel()->getString());
    // The check above would also pass if the text table handed back the key for a missing entry,
    // as both sides come from the same lookup; this one rules that out.
    EXPECT_NE("back_home_tip", home->getContentLabel()->getString()) << "a real text, not the key";
}

// The left button confirms, the right one plays on; each runs its own callback once and closes.
struct ButtonCase {
    // Node name under dialog_bg. It also becomes the suffix of the test's name, so it may hold
    // only letters, digits and underscores.
    const char* button;
    // Expected calls of each callback after one accepted press: {1, 0} for the button that
    // confirms.
    int ok, cancel;
};
// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// ButtonCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.button;
}

class TipsButtonTest : public TipsDialogTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(TipsButtonTest, RunsItsCallbackAndCloses) {
    TipsDialog* d = showTips("Leave?");
    ASSERT_NE(nullptr, d);
    // The end of "out" removes the dialog and would free it; this reference keeps d valid for the
    // getParent() check at the end.
    eng::RefPtr<TipsDialog> hold(d);
    int ok = 0, cancel = 0;
    d->setOkCallback([&] { ++ok; });
    d->setCancelCallback([&] { ++cancel; });
    eng::Node* button = d->getNodeByPath(std::string("dialog_bg/") + GetParam().button);
    ASSERT_NE(nullptr, button);
    tap(button);
    EXPECT_EQ(0, ok + cancel) << "clicks wait for the end of \"get\"";
    frames(15);
    tap(button);
    EXPECT_EQ(GetParam().ok, ok);
    EXPECT_EQ(GetParam().cancel, cancel);
    EXPECT_TRUE(d->getClosing());
    // The sum stays at 1 whichever button is under test, so a repeated call of either callback
    // would show.
    tap(button);  // during "out": nothing more
    EXPECT_EQ(GetParam().ok + GetParam().cancel, ok + cancel);
    frames(12);
    EXPECT_EQ(nullptr, d->getParent());
    // The manager has let go of the dialog even though the test still holds a reference to it.
    EXPECT_EQ(0u, DialogMgr::getInstance()->getTrackedCount());
}

// The last argument names the cases after their button, as in
// Buttons/TipsButtonTest.RunsItsCallbackAndCloses/btn_quit.
INSTANTIATE_TEST_SUITE_P(Buttons, TipsButtonTest,
                         ::testing::Values(ButtonCase{"btn_quit", 1, 0}, ButtonCase{"btn_playon", 0, 1}),
                         [](const auto& p) { return std::string(p.param.button); });

TEST_F(TipsDialogTest, AConfirmationIsPendingFromCreationToDestruction) {
    GameData* data = GameData::getInstance();
    EXPECT_FALSE(data->getIsWaitQuiting());
    TipsDialog* d = showTips();
    ASSERT_NE(nullptr, d);
    EXPECT_TRUE(data->getIsWaitQuiting());
    // No other named dialog opens over it, not even a second tips dialog; the quit question may.
    DialogFactory::registerDialog(DialogNames::kQuit, [] { return BasicDialog::create(); });
    EXPECT_EQ(nullptr, DialogMgr::getInstance()->show(DialogNames::kTips));
    EXPECT_EQ(nullptr, DialogMgr::getInstance()->show(DialogNames::kRotate));
    frames(15);
    EXPECT_TRUE(d->close());
    frames(12);  // "out" ends: removed and freed
    EXPECT_FALSE(data->getIsWaitQuiting());
    EXPECT_NE(nullptr, DialogMgr::getInstance()->show(DialogNames::kQuit));
}

// The flag is tied to the object's life and not to being shown. When the inner scope ends, the
// RefPtr lets go but the autorelease pool still has its reference, so the flag can be checked only
// after a frame has drained the pool.
TEST_F(TipsDialogTest, AnUnshownDialogReleasesThePendingConfirmation) {
    {
        eng::RefPtr<BasicDialog> d(DialogFactory::getDialogByName(DialogNames::kTips));
        ASSERT_NE(nullptr, d.get());
        EXPECT_TRUE(GameData::getInstance()->getIsWaitQuiting());
    }
    frames(1);  // the autorelease pool lets go
    EXPECT_FALSE(GameData::getInstance()->getIsWaitQuiting());
}

// Goes straight to DialogMgr::closeTop(); no key event is sent.
TEST_F(TipsDialogTest, TheBackKeyClosesIt) {
    TipsDialog* d = showTips();
    ASSERT_NE(nullptr, d);
    frames(15);
    EXPECT_TRUE(DialogMgr::getInstance()->closeTop());
    frames(12);
    EXPECT_EQ(nullptr, scene()->getChildByName("dialog_tips"));
}

TEST_F(TipsDialogTest, TouchesDoNotReachWhatLiesUnderIt) {
    int under = 0;
    eng::TouchListener* below = eng::TouchListener::create();
    below->onTouchBegan = [&](eng::Touch*, eng::InputEvent*) {
        // Counts touches that get past the dialog. The listener sits on a node added to the scene
        // before the dialog.
        ++under;
        return true;
    };
    eng::Node* screen = eng::Node::create();
    scene()->addChild(screen);
    director()->getInputDispatcher().addTouchListener(below, screen);
    TipsDialog* d = showTips();
    ASSERT_NE(nullptr, d);
    frames(15);
    // A point near the scene's corner, away from the panel, so it is the dialog's cover around the
    // panel that has to stop the touch.
    director()->getInputDispatcher().touchBegan(0, eng::Vec2(20, 20));
    director()->getInputDispatcher().touchEnded(0, eng::Vec2(20, 20));
    EXPECT_EQ(0, under);
    EXPECT_TRUE(d->close());
    frames(12);
    // The same touch with the dialog gone. Without this half, the zero above would also pass with
    // a listener that never hears anything.
    director()->getInputDispatcher().touchBegan(0, eng::Vec2(20, 20));
    director()->getInputDispatcher().touchEnded(0, eng::Vec2(20, 20));
    EXPECT_EQ(1, under);
}

TEST_F(TipsDialogTest, WithoutTheQuitPictureOnlyPlayOnIsOffered) {
    // A pack whose sheet lacks "quit/btn_quit.png": every other frame the dialog uses is kept.
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::get();
    // The RefPtrs keep the frames alive through removeAll(), which drops the cache's own
    // references. The pressed quit picture is kept as well, so the missing normal picture alone
    // decides the result.
    std::vector<std::pair<std::string, eng::RefPtr<eng::SpriteFrame>>> kept;
    for (const char* name : {"new_common/mask.9.png", "dialog/title_bg.png", "quit/btn_playon.png",
                             "quit/btn_playon_pressed.png", "quit/btn_quit_pressed.png"})
        kept.emplace_back(name, frames.getSpriteFrameByName(name));
    frames.removeAll();
    for (auto& [name, frame] : kept) {
        ASSERT_NE(nullptr, frame.get()) << name;
        frames.addSpriteFrame(frame.get(), name);
    }
    int ok = 0;
    TipsDialog* d = showTips();
    ASSERT_NE(nullptr, d);
    d->setOkCallback([&] { ++ok; });
    EXPECT_TRUE(logged("no frame quit/btn_quit.png"));
    eng::Node* quit = d->getNodeByPath("dialog_bg/btn_quit");
    ASSERT_NE(nullptr, quit);
    EXPECT_FALSE(quit->isVisible());
    // The local variable "frames" hides the fixture's method of that name, hence the explicit
    // this.
    this->frames(15);
    // The touch lands where the hidden button lies: it must neither confirm nor close.
    tap(quit);
    EXPECT_EQ(0, ok);
    EXPECT_FALSE(d->getClosing());
    // Shows that the dialog was still taking clicks, so the quiet result above came from the
    // hidden button.
    tap(d->getNodeByPath("dialog_bg/btn_playon"));
    EXPECT_TRUE(d->getClosing());
}

}  // namespace
