#pragma once
// The game's real screens on the fixed clock: fresh shared objects, the generated asset pack, the
// in-process platform stand-in and every screen registered as the app registers them.

#include <functional>
#include <string>

#include "app/SceneManager.h"
#include "support/TestEnv.h"

class PieceTray;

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
    // Drags the tray piece of `slot` onto the board as a finger does, so its head square lands on
    // (row, col), and lets the move resolve (0.5 s). False when the tray has no such piece.
    bool placePiece(int slot, int row, int col);
    // The same drag on any tray (the activity level's too).
    bool dragTrayPiece(PieceTray* tray, int slot, int row, int col);
    // As the app starts in a window of this size: the design size fitted to it, the pack's scrambled
    // pictures decoded (pictures already loaded undecoded are dropped), the dialogs registered.
    void startAsTheAppIn(int frameWidth, int frameHeight);
};

// A saved text with `score`, the listed board cells holding colour 3 and an empty tray.
std::string savedGameText(int score, const std::vector<std::pair<int, int>>& cells, bool over = false);

// A saved board: `fill(row, col)` gives the entry of each cell ("0&0" empty, "3&1" a star square).
// Joined with the other sections into a whole text.
std::string boardSection(const std::function<std::string(int, int)>& fill);
std::string savedGameText(int score, const std::string& board, const std::string& tray,
                          const std::string& rotate);

}  // namespace screentest
