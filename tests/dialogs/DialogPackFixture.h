#pragma once
// A headless director with the generated asset pack loaded as the splash screen leaves it for the
// dialogs (asset root, the decode hook, "plist/new_common.plist", the game's dialogs registered),
// and a finger that taps a node's centre as a player (or `press NAME`) does.

#include <gtest/gtest.h>

#include "app/Screens.h"
#include "data/GameData.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/TestEnv.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"

namespace dialogtest {

class PackTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (test::builtAssetsDir().empty())
            GTEST_SKIP() << "the generated asset pack is not built";
        eng::FileUtils& files = eng::FileUtils::get();
        files.setAssetRoots({test::builtAssetsDir()});
        files.setDecodeHook(vok_DataDecodeFun);  // the pictures are stored scrambled
        files.enableDecode("png", assetDecodeKey());
        ResourceHandler::getInstance()->clearDataCache();
        GameData::destroyInstance();
        DialogMgr::destroyInstance();
        DialogFactory::reset();
        ASSERT_TRUE(eng::SpriteFrameCache::get().addSpriteFramesWithFile("plist/new_common.plist"));
        registerGameDialogs();
        scene();
    }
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
    // A finger down and up on the centre of the node.
    void tap(eng::Node* node) {
        ASSERT_NE(nullptr, node);
        const eng::Vec2 at = node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        director()->getInputDispatcher().touchBegan(0, at);
        director()->getInputDispatcher().touchEnded(0, at);
    }
};

}  // namespace dialogtest
