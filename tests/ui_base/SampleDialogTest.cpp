// The generated sample dialog, loaded from the build's asset pack through the real framework.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "support/TestEnv.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"

namespace {

class SampleDialogTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string assets = test::builtAssetsDir();
        if (assets.empty() || !eng::FileUtils::readRaw(assets + "/ui/SampleDialog.csb", scratch)) {
            // Leaves SetUp before the asset roots are changed and before a scene starts.
            GTEST_SKIP() << "the generated asset pack is not built";
        }
        eng::FileUtils::get().setAssetRoots({assets});
        eng::SpriteFrameCache::get().addSpriteFramesWithFile("plist/new_common.plist");
        scene();
    }
    // Receives the bytes of the probe read, which succeeds only if the pack exists; the test never
    // looks at the content.
    std::vector<unsigned char> scratch;
};

TEST_F(SampleDialogTest, PopsInWithGetAndLeavesWithOut) {
    BasicDialog* d = BasicDialog::create();
    // Holds a reference across the close, so that getParent can still be called once the scene has
    // let the dialog go.
    eng::RefPtr<BasicDialog> hold(d);
    d->setName("dialog_sample");
    ASSERT_TRUE(d->bindCsb("ui/SampleDialog.csb", true));
    ASSERT_NE(nullptr, d->getNodeByPath("_root/btn_ok"));
    ASSERT_NE(nullptr, d->getNodeByPath("_root/btn_close/label"));
    EXPECT_FALSE(logged("placeholder"));  // every frame the layout names is in the sheet
    d->show();
    eng::Node* panel = d->getNodeByPath("_root");
    frames(10);
    // The closing flag is also expected to be up during "get": still true after 10 frames, down
    // after 20, and only then is close() asked for.
    EXPECT_TRUE(d->getClosing());
    EXPECT_GT(panel->getScale(), 0.3f);
    frames(10);
    EXPECT_FALSE(d->getClosing());
    EXPECT_FLOAT_EQ(1.f, panel->getScale());
    EXPECT_TRUE(d->close());
    frames(20);
    EXPECT_EQ(nullptr, d->getParent());
}

}  // namespace
