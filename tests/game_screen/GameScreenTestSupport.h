#pragma once
// The game's real screens on the fixed clock: fresh shared objects, the generated asset pack, the
// in-process platform stand-in and every screen registered as the app registers them.

#include <string>

#include "app/SceneManager.h"
#include "support/TestEnv.h"

class GameLayer;

namespace screentest {

class GameScreenTest : public test::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Switches to a screen by name and lets the loading view finish.
    void open(const char* name);
    GameLayer* gameLayer() const;
    SceneManager* sm() const { return SceneManager::getInstance(); }
    // The saved classic game text of the store.
    std::string savedText() const;
};

// A saved text with `score`, the listed board cells holding colour 3 and an empty tray.
std::string savedGameText(int score, const std::vector<std::pair<int, int>>& cells, bool over = false);

}  // namespace screentest
