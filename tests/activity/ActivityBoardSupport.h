#pragma once
// An activity board and tray on a running scene, registered as a level screen registers them, over
// level definitions given as level-file text; helpers to lay squares and drop pieces.

#include <string>
#include <vector>

#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameBoard.h"
#include "activity/ActivityGameData.h"
#include "activity/ActivityTouchBoard.h"
#include "app/GameNotify.h"
#include "board/Cell.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "support/TestEnv.h"

namespace activity_test {

class ActivityBoardTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        GameData::getInstance()->setGameMode(GameMode::Activity);
    }
    void TearDown() override {
        GameNotify::forgetAll(this);
        ActivityGameData::getIntance()->setActivityGameBoard(nullptr);
        ActivityGameData::getIntance()->setActivityTouchBoard(nullptr);
        test::EngineTest::TearDown();
    }
    ActivityConfigMgr* mgr() { return ActivityConfigMgr::getInstance(); }

    // Builds the board and the tray of the current level (level 1 without an activity) from `levels`.
    void start(const std::string& levels) {
        mgr()->initData(levels);
        build();
    }
    // Builds them again, as a screen does when the level is entered.
    void build() {
        ActivityGameData* play = ActivityGameData::getIntance();
        if (board)
            board->removeFromParent();
        if (tray)
            tray->removeFromParent();
        board = ActivityGameBoard::create(eng::Size(660, 660), "img/board/board.png");
        board->setPosition(330, 330);  // the board's own space is the scene's
        scene()->addChild(board, 2);
        play->setActivityGameBoard(board);
        tray = ActivityTouchBoard::create(eng::Size(700, 214), 0.f);
        tray->setPosition(0, -300);
        scene()->addChild(tray, 3);
        play->setActivityTouchBoard(tray);
    }
    // A square of the given code (tens = picture, units = kind) at (r, c).
    Grid* put(int r, int c, int code) {
        Grid* g = GameCache::getInstance()->getGrid(code / 10, false, 0, CELL_TYPE_ACTIVITY, code % 10);
        g->setPosition(ActivityGameBoard::getPositionByRowCol(r, c));
        board->addChild(g, 1);
        board->setGird(r, c, g);
        return g;
    }
    void fillRowExcept(int r, const std::vector<int>& freeCols, int code = 31) {
        for (int c = 0; c < 10; ++c) {
            bool skip = false;
            for (int f : freeCols) skip = skip || f == c;
            if (!skip && !board->getGird(r, c))
                put(r, c, code);
        }
    }
    void fillColExcept(int c, const std::vector<int>& freeRows, int code = 31) {
        for (int r = 0; r < 10; ++r) {
            bool skip = false;
            for (int f : freeRows) skip = skip || f == r;
            if (!skip && !board->getGird(r, c))
                put(r, c, code);
        }
    }
    // Drops an activity piece with its head on (row, col), as the tray would.
    bool drop(int type, int row, int col, ROTATE_DIRECTION_TYPE dir = ROTATE_DIRECTION_0) {
        Cell* piece = Cell::createActivityType(type, 2, -1, dir, false);
        board->addChild(piece, 5);
        piece->setPosition(ActivityGameBoard::getPositionByRowCol(row, col) - piece->getHeadPosition());
        const bool ok = board->addCell(piece);
        piece->removeFromParent();
        return ok;
    }
    void record(const std::string& name) {
        GameNotify::observe(this, name, [this, name](eng::Ref* p) {
            posted.push_back({name, GameNotify::intOf(p, -1), director()->getTime()});
        });
    }
    struct Posted {
        std::string name;
        int value;
        double time;
    };
    std::vector<Posted> postedAs(const std::string& name) const {
        std::vector<Posted> out;
        for (const Posted& p : posted)
            if (p.name == name)
                out.push_back(p);
        return out;
    }
    size_t count(const std::string& fragment) const {
        size_t n = 0;
        for (const std::string& l : logLines()) n += l.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    int squaresOnBoard() const {
        int n = 0;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) n += board->getGird(r, c) ? 1 : 0;
        return n;
    }

    ActivityGameBoard* board = nullptr;
    ActivityTouchBoard* tray = nullptr;
    std::vector<Posted> posted;
};

}  // namespace activity_test
