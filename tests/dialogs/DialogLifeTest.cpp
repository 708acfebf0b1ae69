// A dialog whose confirm switches screens: the switch removes the running screen and every dialog
// over it while the dialog's own click handler is still running. The dialog must live until that
// handler returns (under ASan a freed one is a use-after-free in the handler), and closing it
// afterwards must do nothing. The dialog here is a plain BasicDialog with one of the kit's picture
// buttons, so nothing but the dialog base keeps it alive.
#include <gtest/gtest.h>

#include <functional>

#include "app/MainScene.h"
#include "app/SceneManager.h"
#include "dialogs/DialogPackFixture.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/BasicLayer.h"
#include "ui/Base/DialogMgr.h"
#include "ui/widgets/MySprite.h"

namespace {

int g_alive = 0;  // dialogs constructed and not yet destroyed

class SwitchingDialog : public BasicDialog {
public:
    static SwitchingDialog* create() { return eng::makeAutoreleased<SwitchingDialog>(); }
    SwitchingDialog() { ++g_alive; }

    void initView() override {
        BasicDialog::initView();
        button = MySprite::createEmpty(eng::Size(200, 90), [this](eng::Ref*) { onConfirm(); });
        button->setName("btn_quit");
        button->setPosition(winWidth_ / 2, winHeight_ / 2);
        addChild(button);
    }
    // What a confirmation's handler does: the caller's callback, then its own close.
    void onConfirm() {
        if (confirm)
            confirm();
        ++confirms;
        closedAfter = close();
    }

    std::function<void()> confirm;
    MySprite* button = nullptr;
    int confirms = 0;
    bool closedAfter = true;

protected:
    ~SwitchingDialog() override { --g_alive; }
};

class DialogLifeTest : public dialogtest::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        if (IsSkipped())
            return;
        g_alive = 0;
        SceneManager::clearScreenBuilders();
        for (eSceneType type : {SCENE_SPLASH, SCENE_HOME})
            SceneManager::registerScreen(type, [] { return static_cast<eng::Layer*>(BasicLayer::create()); });
        // From the splash a switch enters the next screen at once, in the caller's own call.
        SceneManager::getInstance()->changeScene(SCENE_SPLASH, false);
        ASSERT_EQ(SCENE_SPLASH, SceneManager::getInstance()->getCurrentType());
    }
    void TearDown() override {
        DialogMgr::destroyInstance();
        SceneManager::destroyInstance();
        SceneManager::clearScreenBuilders();
        PackTest::TearDown();
    }
};

TEST_F(DialogLifeTest, AConfirmThatSwitchesScreensLeavesTheDialogAliveUntilItsHandlerReturns) {
    SwitchingDialog* d = SwitchingDialog::create();
    ASSERT_NE(nullptr, d);
    d->setName("dialog_tips");
    DialogMgr::getInstance()->show(d);
    frames(2);  // the pool let go of the creation reference: only the scene holds the dialog now
    ASSERT_EQ(1, g_alive);
    ASSERT_NE(nullptr, d->button);
    bool removedDuring = false;
    int aliveDuring = 0;
    d->confirm = [&] {
        SceneManager::getInstance()->replaceScene("HomeLayer");
        removedDuring = d->getParent() == nullptr;
        aliveDuring = g_alive;
    };
    tap(d->button);
    frames(1);  // the button fires 0.01 s after the release
    EXPECT_EQ(SCENE_HOME, SceneManager::getInstance()->getCurrentType());
    EXPECT_TRUE(removedDuring) << "the switch took the dialog off the scene inside the callback";
    EXPECT_EQ(1, aliveDuring);
    EXPECT_EQ(0, g_alive) << "gone once the frame that ran the handler is over";
    EXPECT_EQ(0u, DialogMgr::getInstance()->getTrackedCount());
}

TEST_F(DialogLifeTest, ClosingAfterTheSwitchIsHarmless) {
    SwitchingDialog* d = SwitchingDialog::create();
    ASSERT_NE(nullptr, d);
    d->setName("dialog_tips");
    DialogMgr::getInstance()->show(d);
    frames(2);
    d->confirm = [] { SceneManager::getInstance()->replaceScene("HomeLayer"); };
    int confirms = -1;
    bool closedAfter = true;
    {
        eng::RefPtr<SwitchingDialog> watch(d);  // only to read the answers after the handler
        d->onConfirm();
        confirms = d->confirms;
        closedAfter = d->closedAfter;
        EXPECT_FALSE(d->close()) << "a second close after the switch does nothing either";
        EXPECT_FALSE(d->getClosing());
    }
    EXPECT_EQ(1, confirms);
    EXPECT_FALSE(closedAfter) << "the dialog had already left with the screen";
    EXPECT_EQ(nullptr, SceneManager::getInstance()->getMainScene()->getChildByName("dialog_tips"));
    frames(1);
    EXPECT_EQ(0, g_alive);
}

}  // namespace
