// GameBoard: the magnet power-up's pull and the clearing of the rows it completes.
#include <algorithm>
#include <vector>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/GameBoard.h"
#include "board/Grid.h"
#include "engine/Log.h"
#include "game/GameLayerData.h"

namespace {
// A square falls one row in this time.
constexpr float kDropPerRow = 0.05f;
constexpr float kBlastStep = 0.03f;
}  // namespace

void GameBoard::onStartUseMagnet(eng::Ref*) {
    magnetRunning_ = true;
    int drop = 0;
    for (int c = 0; c < kSide; ++c) {
        std::vector<Grid*> column;
        for (int r = 0; r < kSide; ++r) {
            if (Grid* g = boardGirds[r][c]) {
                g->setRow(r);
                column.push_back(g);
                setGird(r, c, nullptr);
            }
        }
        for (int k = 0; k < static_cast<int>(column.size()); ++k) {
            Grid* g = column[k];
            g->setTargetRow(k);
            setGird(k, c, g);
            drop = std::max(drop, g->getRow() - k);
        }
    }
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (Grid* g = boardGirds[r][c])
                g->playDropDownEffects();
    eng::logTrace("GameBoard: magnet pull, the longest fall is %d rows", drop);
    scheduleOnce([this](float) { clearMagnetRow(); }, drop * kDropPerRow, "clearMagnetRow");
}

void GameBoard::clearRow(int r) {
    if (r < 0 || r >= kSide)
        return;
    int k = 1;
    for (int c = 0; c < kSide; ++c)
        if (clearSquare(r, c, c, kBlastStep * k))
            ++k;
    refreshLightStencil();
    GameNotify::post(GameEvents::kRefreshCell);
}

void GameBoard::clearMagnetRow() {
    // A piece dropped during the pull is resolved 0.1 s after its drop: its lines are the player's
    // and score, so the magnet waits for it. Saving before it would also store the dropped squares
    // with their lines not yet cleared and the tray already emptied.
    if (isResolvingMove()) {
        scheduleOnce([this](float) { clearMagnetRow(); }, 0.1f, "clearMagnetRow");
        return;
    }
    // Rows are found before any is cleared: clearing one never makes another full.
    std::vector<int> full;
    for (int r = 0; r < kSide; ++r)
        if (canClearRow(r))
            full.push_back(r);
    for (int r : full) clearRow(r);
    if (!full.empty()) {
        // A row that only lost ice stays full and goes again at the next round; ice is finite, so
        // the cascade ends.
        onStartUseMagnet(nullptr);
        return;
    }
    magnetRunning_ = false;
    GameNotify::post(GameEvents::kRefreshCell);
    GameLayerData::getIntance()->saveGameInfo();
}
