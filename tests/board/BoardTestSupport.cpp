/*
 * Puts a tray and a board on the running scene and registers both with the shared GameLayerData,
 * where game code can reach them. Tests then lay squares directly into the board's cells, or send
 * a piece through the board's own addCell. Notifications named through record pile up in posted in
 * the order they arrive, and postedAs filters them. TearDown undoes the registrations before the
 * base class shuts down.
 */
#include "BoardTestSupport.h"

#include "app/GameNotify.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "game/GameLayerData.h"

namespace boardtest {

void BoardTest::SetUp() {
    EngineTest::SetUp();
    GameLayerData::getIntance()->setIsToturialGuided(true);
    touch = TouchBoard::create(eng::Size(700, 214), 0.f);
    scene()->addChild(touch, 3);
    GameLayerData::getIntance()->setTouchBoard(touch);
    board = GameBoard::create(eng::Size(660, 660), "img/board/board.png");
    // Centred at (330, 330), so the board's own space is the scene's.
    board->setPosition(330, 330);
    scene()->addChild(board, 2);
    GameLayerData::getIntance()->setGameBoard(board);
}

void BoardTest::TearDown() {
    // The observers capture this fixture, so they must go before it is destroyed.
    GameNotify::forgetAll(this);
    GameLayerData::getIntance()->setGameBoard(nullptr);
    GameLayerData::getIntance()->setTouchBoard(nullptr);
    EngineTest::TearDown();
}

Grid* BoardTest::put(int r, int c, bool star, int retain, int fileNum) {
    Grid* g = GameCache::getInstance()->getGrid(fileNum, star, retain, CELL_TYPE_NORMAL, 1);
    g->setPosition(GameBoard::getPositionByRowCol(r, c));
    board->addChild(g, 1);
    board->setGird(r, c, g);
    return g;
}

void BoardTest::fillRowExcept(int r, const std::vector<int>& freeCols) {
    for (int c = 0; c < 10; ++c) {
        bool skip = false;
        for (int f : freeCols) skip = skip || f == c;
        // Occupied cells are left alone, so a starred or iced square laid earlier survives the
        // fill.
        if (!skip && !board->getGird(r, c))
            put(r, c);
    }
}

void BoardTest::fillColExcept(int c, const std::vector<int>& freeRows) {
    for (int r = 0; r < 10; ++r) {
        bool skip = false;
        for (int f : freeRows) skip = skip || f == r;
        if (!skip && !board->getGird(r, c))
            put(r, c);
    }
}

bool BoardTest::drop(int type, int row, int col, ROTATE_DIRECTION_TYPE dir) {
    Cell* piece = Cell::create(type, 2, dir, false);
    board->addChild(piece, 5);
    // A piece's position is its origin, not its head. With the head at (33, 33), the origin goes
    // 33 left of and 33 below the cell's position, which puts the head right on it.
    piece->setPosition(GameBoard::getPositionByRowCol(row, col) - piece->getHeadPosition());
    const bool ok = board->addCell(piece);
    piece->removeFromParent();
    return ok;
}

Cell* BoardTest::trayPiece(int slot, int type, ROTATE_DIRECTION_TYPE dir) {
    Cell* piece = Cell::create(type, 3, dir, false);
    touch->setCellAt(slot, piece);
    return piece;
}

int BoardTest::squaresOnBoard() const {
    int n = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) n += board->getGird(r, c) ? 1 : 0;
    return n;
}

void BoardTest::record(const std::string& name) {
    GameNotify::observe(this, name, [this, name](eng::Ref* p) {
        // The payload is kept as a bare address, good for comparing but not for reading later.
        posted.push_back({name, GameNotify::intOf(p, -1), director()->getTime(), p});
    });
}

std::vector<Posted> BoardTest::postedAs(const std::string& name) const {
    std::vector<Posted> out;
    for (const Posted& p : posted)
        if (p.name == name)
            out.push_back(p);
    return out;
}

}  // namespace boardtest
