/*
 * Carries a move from the drop of a piece to the next set of pieces. The board keeps its squares
 * twice, as pointers in boardGirds and as bits in occupied_, and setGird changes both together.
 * addCell finds the head cell, tests the placement, moves the squares over and schedules
 * clearBoard 0.1 s later, with touches disabled in between. clearBoard collects the full lines,
 * sweeps them, credits the points, refills the tray and tests whether a waiting piece still fits.
 * Questions about waiting pieces go to the tray held by GameLayerData.
 */
#include "board/GameBoard.h"

#include <algorithm>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/Cell.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "board/TutorialSteps.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/WallClock.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"
#include "ui/widgets/Audio.h"

namespace {

bool onBoard(int r, int c) {
    return r >= 0 && r < GameBoard::kSide && c >= 0 && c < GameBoard::kSide;
}

}  // namespace

GameBoard* GameBoard::create(const eng::Size& size, const std::string& bgFileName) {
    return createBoard<GameBoard>(size, bgFileName);
}

void GameBoard::addBackgroundPicture(const std::string& picture) {
    eng::Sprite* bg = eng::Sprite::create(picture);
    const eng::Size size = getContentSize();
    bg->setPosition(size.width / 2, size.height / 2);
    addChild(bg, -1);
}

GameBoard::~GameBoard() {
    GameNotify::forgetAll(this);
}

eng::Vec2 GameBoard::getPositionByRowCol(int row, int col) {
    return eng::Vec2(col * kPitch + 32.f, row * kPitch + 32.f);
}

int GameBoard::getScoreAddToClearLines(int lines) {
    static const int kBonus[] = {0, 100, 300, 600, 1000, 1500};
    if (lines < 1)
        return 0;
    // Six lines are possible: a straight bar of five can complete its own line and the five that
    // cross it.
    if (lines > 5)
        return 2100;
    return kBonus[lines];
}

// Callers treat a null tray as no pieces waiting, so the placement questions then answer false.
PieceTray* GameBoard::feedingTray() const {
    return GameLayerData::getIntance()->getTouchBoard();
}

// ---- squares ---------------------------------------------------------------------------------------

Grid* GameBoard::getGird(int r, int c) const {
    return onBoard(r, c) ? boardGirds[r][c] : nullptr;
}

// Pointer and bit must change together: the placement tests read the bits and the sweeps read the
// pointers. Passing null empties the cell but does not detach or recycle the square that was
// there.
void GameBoard::setGird(int r, int c, Grid* g) {
    if (!onBoard(r, c))
        return;
    boardGirds[r][c] = g;
    if (g)
        occupied_ |= BoardBits::bitAt(r, c);
    else
        occupied_ &= ~BoardBits::bitAt(r, c);
}

void GameBoard::resetGirdsAndClearStones(int r, int c) {
    setGird(r, c, nullptr);
}

bool GameBoard::canClearRow(int r) const {
    if (r < 0 || r >= kSide)
        return false;
    // Ten ones moved to the row's first bit: for row 2 they cover bits 20 to 29.
    const BoardBits::Mask row = ((BoardBits::Mask(1) << kSide) - 1) << (r * kSide);
    return (occupied_ & row) == row;
}

bool GameBoard::canClearCol(int c) const {
    if (c < 0 || c >= kSide)
        return false;
    for (int r = 0; r < kSide; ++r)
        if (!BoardBits::test(occupied_, r, c))
            return false;
    return true;
}

bool GameBoard::canClearGird(int r, int c) const {
    return onBoard(r, c) && boardGirds[r][c] != nullptr;
}

// ---- placement tests ---------------------------------------------------------------------------------

bool GameBoard::isBoardEmptyFor(const std::vector<Pos>& cells) const {
    // No cells means no placement; otherwise a piece without squares would pass the loop and count
    // as fitting.
    if (cells.empty())
        return false;
    for (const Pos& p : cells)
        if (!onBoard(p.row, p.col) || BoardBits::test(occupied_, p.row, p.col))
            return false;
    return true;
}

// Besides answering, it leaves the piece's cells in placeCoods, even when the answer is false.
// addCell counts on that: settleDroppedSquares and dropCoods_ both take the list from this call.
bool GameBoard::testCanPlayCellAtRowCol(Cell* piece, int row, int col) {
    if (!piece)
        return false;
    placeCoods = piece->getCoodsByHeadCood(Pos(row, col, 0));
    return isBoardEmptyFor(placeCoods);
}

bool GameBoard::isBoardEmptyForCell(Cell* piece, Pos head, bool withRotate) const {
    if (!piece)
        return false;
    const std::vector<Pos>& offs = piece->getGirdPosVec();
    if (offs.empty())
        return false;
    const int turns = withRotate ? 4 : 1;
    for (int t = 0; t < turns; ++t) {
        bool fits = true;
        for (const Pos& p : offs) {
            const CellShapes::Offset o = CellShapes::turnOffset({p.row, p.col}, t);
            const int r = head.row + o.dRow, c = head.col + o.dCol;
            if (!onBoard(r, c) || BoardBits::test(occupied_, r, c)) {
                fits = false;
                break;
            }
        }
        if (fits)
            return true;
    }
    return false;
}

bool GameBoard::testCanPlay_erraticCell(Cell* piece, bool withRotate) const {
    if (!piece || piece->getGirdPosVec().empty())
        return false;
    const BoardBits::Mask free = freeCells();
    if (BoardBits::any(BoardBits::fits(piece->getShape(0), free)))
        return true;
    if (!withRotate)
        return false;
    for (int t = 1; t < 4; ++t)
        if (BoardBits::any(BoardBits::fits(piece->getShape(t), free)))
            return true;
    return false;
}

// Tells whether a turned placement may count. With 4 steps on the button and 2 stars cleared in
// this move, 4 + 2 reaches 6 and it may, even with no rotation in hand.
bool GameBoard::rotationCounts() const {
    PieceTray* t = feedingTray();
    RotateButton* rb = t ? t->getRotateButton() : nullptr;
    if (!rb)
        return false;
    // Stars cleared by this move are still flying to the button but already count.
    return rb->getRotateNum() >= 1 || rb->getCurSteps() + starGirdsNum >= 6;
}

bool GameBoard::testCanPlayCell(Cell* piece, bool withRotate) const {
    if (!piece)
        return false;
    return testCanPlayCell(piece, 0, 0, withRotate);
}

// The two ints are ignored: the whole board is scanned for a place. Turns are tried when the
// caller wants them and rotationCounts agrees.
bool GameBoard::testCanPlayCell(Cell* piece, int, int, bool withRotate) const {
    if (!piece || !feedingTray())
        return false;
    return testCanPlay_erraticCell(piece, withRotate && rotationCounts());
}

bool GameBoard::testHasLoactionToPlayCells(bool withRotate) const {
    PieceTray* t = feedingTray();
    if (!t)
        return false;
    for (Cell* c : t->getNextCellsVec())
        if (c && testCanPlayCell(c, withRotate))
            return true;
    return false;
}

bool GameBoard::testHasTwoDisabledCell() const {
    PieceTray* t = feedingTray();
    if (!t)
        return false;
    int failing = 0;
    for (Cell* c : t->getNextCellsVec())
        if (c && !testCanPlayCell(c, false))
            ++failing;
    return failing >= 2;
}

// pos receives the head as (row, col), not pixels. With fits at bits 12 and 37, the lower one is
// removed and 37 remains, so pos is (3, 7), multiple is true and the result is false. With 12
// alone, pos is (1, 2) and the result is true. When nothing fits, pos is left as it was.
bool GameBoard::testGetSingleAvailablePosForCell(Cell* piece, eng::Vec2& pos, bool& multiple) const {
    multiple = false;
    if (!piece || piece->getGirdPosVec().empty())
        return false;
    // Bits in ascending order are the scan order: row 0 first, columns left to right.
    BoardBits::Mask m = BoardBits::fits(piece->getShape(0), freeCells());
    if (!m)
        return false;
    const int first = BoardBits::lowestIndex(m);
    m &= m - 1;
    const int found = m ? BoardBits::lowestIndex(m) : first;
    pos = eng::Vec2(static_cast<float>(found / kSide), static_cast<float>(found % kSide));
    multiple = m != 0;
    return !multiple;
}

bool GameBoard::testGetFirstAvailablePosForCellByRotate(Cell* piece, eng::Vec2& pos,
                                                        ROTATE_DIRECTION_TYPE& dir) const {
    if (!piece || piece->getGirdPosVec().empty())
        return false;
    const BoardBits::Mask free = freeCells();
    BoardBits::Mask byTurn[4];
    BoardBits::Mask any = 0;
    for (int t = 0; t < 4; ++t) any |= byTurn[t] = BoardBits::fits(piece->getShape(t), free);
    if (!any)
        return false;
    // The cell is chosen before the turn: a turn 3 fit at bit 5 beats an unturned fit at bit 20.
    // dir is then the smallest turn that fits at that cell, counted as turnOffset counts.
    const int head = BoardBits::lowestIndex(any);
    for (int t = 0; t < 4; ++t) {
        if ((byTurn[t] >> head) & 1) {
            dir = static_cast<ROTATE_DIRECTION_TYPE>(t);
            break;
        }
    }
    pos = eng::Vec2(static_cast<float>(head / kSide), static_cast<float>(head % kSide));
    return true;
}

// ---- the drop ------------------------------------------------------------------------------------------

eng::Vec2 GameBoard::worldPositionOf(const eng::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

eng::Vec2 GameBoard::toBoardSpace(const Cell* piece) const {
    return convertToNodeSpace(worldPositionOf(piece));
}

bool GameBoard::headCellFor(const Cell* piece, int& row, int& col) const {
    const eng::Vec2 p = toBoardSpace(piece);
    const eng::Size s = getContentSize();
    // Holds the piece's own position to the board. The head cell computed below may still lie
    // outside, and addCell's placement test refuses it.
    if (!eng::Rect(0, 0, s.width, s.height).containsPoint(p))
        return false;
    const eng::Vec2 h = piece->getHeadPosition();
    row = static_cast<int>((p.y + h.y) / kPitch);
    col = static_cast<int>((p.x + h.x) / kPitch);
    return true;
}

bool GameBoard::addCell(Cell* piece) {
    if (!piece)
        return false;
    int row = 0, col = 0;
    if (!headCellFor(piece, row, col))
        return false;
    // The lesson takes its piece on its own cell only, even where the piece would fit elsewhere.
    if (!GameLayerData::getIntance()->getIsToturialGuided()) {
        const Pos& head = TutorialSteps::step(GameLayerData::getIntance()->getTutorialStep()).headTarget;
        if (row != head.row || col != head.col)
            return false;
    }
    if (!testCanPlayCellAtRowCol(piece, row, col))
        return false;

    effectPos = worldPositionOf(piece);
    Audio::getInstance()->playEffect("audio/blockplace.mp3");
    settleDroppedSquares();
    // The drop's cells are kept apart from placeCoods: a preview during the 0.1 s gap would
    // otherwise change which lines clearBoard looks at.
    dropCoods_ = placeCoods;
    // Ten points a square; clearBoard adds the line bonus, so four squares that complete two lines
    // make 40 + 300 = 340.
    addScore = piece->getGirdCount() * 10;
    // clearBoard switches this back when it starts; the gap matches the 0.1 s the squares take to
    // move to their cells.
    GameData::getInstance()->setIsDisableTouchState(true);
    scheduleOnce([this](float) { clearBoard(); }, 0.1f, "clearBoard");
    return true;
}

void GameBoard::settleDroppedSquares() {
    for (const Pos& p : placeCoods) {
        auto* g = reinterpret_cast<Grid*>(p.grid);
        if (!g)
            continue;
        // Measured while the square still hangs in the piece, then converted to board space below,
        // so the square keeps its place on screen when it changes parent.
        const eng::Vec2 world = worldPositionOf(g);
        // removeFromParent may drop the last reference; this one keeps the square alive until the
        // board has taken it.
        g->retain();
        g->removeFromParent();
        addChild(g, 1);
        g->release();
        g->setPosition(convertToNodeSpace(world));
        g->setRow(p.row);
        g->setCol(p.col);
        setGird(p.row, p.col, g);
        g->runAction(eng::Sequence::create(eng::MoveTo::create(0.1f, getPositionByRowCol(p.row, p.col)),
                                           eng::ScaleTo::create(0.1f, 1.f)));
    }
}

GameBoard::FullLines GameBoard::fullLinesThrough(const std::vector<Pos>& drop) const {
    std::vector<Pos> rows, cols;
    for (const Pos& p : drop) {
        if (canClearRow(p.row))
            rows.push_back(p);
        if (canClearCol(p.col))
            cols.push_back(p);
    }
    // Entries of one row have to stand together for the grouping below, and ascending columns make
    // a group's front and back the outermost dropped squares, which sweepLine relies on.
    std::sort(rows.begin(), rows.end(),
              [](const Pos& a, const Pos& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    std::sort(cols.begin(), cols.end(),
              [](const Pos& a, const Pos& b) { return a.col != b.col ? a.col < b.col : a.row < b.row; });
    FullLines out;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j < rows.size() && rows[j].row == rows[i].row) ++j;
        out.rows.emplace_back(rows.begin() + i, rows.begin() + j);
        i = j;
    }
    for (size_t i = 0; i < cols.size();) {
        size_t j = i;
        while (j < cols.size() && cols[j].col == cols[i].col) ++j;
        out.cols.emplace_back(cols.begin() + i, cols.begin() + j);
        i = j;
    }
    return out;
}

// The stretch between the outermost dropped squares clears without delay, then the clearing
// ripples out to both ends. With drops at columns 4 and 5 of a row without locks, columns 3, 2, 1
// and 0 wait 0.03, 0.06, 0.09 and 0.12 s, and columns 6 to 9 do the same on the other side.
void GameBoard::sweepLine(const std::vector<Pos>& entries, bool isRow, const SquareClear& clear) {
    if (entries.empty())
        return;
    // Along a row the column moves and the lock argument is the column; along a column, the row.
    const int fixed = isRow ? entries.front().row : entries.front().col;
    const int first = isRow ? entries.front().col : entries.front().row;
    const int last = isRow ? entries.back().col : entries.back().row;
    auto at = [&](int i, float delay, bool outer) {
        return isRow ? clear(fixed, i, i, delay, outer) : clear(i, fixed, i, delay, outer);
    };
    // k grows only when a square was cleared, so a gap or a locked square adds no pause to the
    // ripple.
    int k = 1;
    for (int i = first - 1; i >= 0; --i)
        if (at(i, 0.03f * k, true))
            ++k;
    for (int i = first; i <= last; ++i) at(i, 0.f, false);
    k = 1;
    for (int i = last + 1; i < kSide; ++i)
        if (at(i, 0.03f * k, true))
            ++k;
    refreshLightStencil();
}

void GameBoard::clearRow(const std::vector<Pos>& entries) {
    sweepLine(entries, true,
              [this](int r, int c, int lock, float delay, bool) { return clearSquare(r, c, lock, delay); });
}

void GameBoard::clearCol(const std::vector<Pos>& entries) {
    sweepLine(entries, false,
              [this](int r, int c, int lock, float delay, bool) { return clearSquare(r, c, lock, delay); });
}

bool GameBoard::clearSquare(int r, int c, int lockArg, float delay) {
    Grid* g = getGird(r, c);
    // Empty is normal here: a row swept earlier has already taken the square where it crosses a
    // column.
    if (!g)
        return false;
    // When this reports true the square stays, in the mask as well, and counts neither as a star
    // nor as cleared.
    if (g->removeOneLock(lockArg))
        return false;
    if (g->getIsStarGrid())
        ++starGirdsNum;
    blastSquare(g, delay);
    // Freed at once while the blast still plays, so the placement tests later in clearBoard see
    // the cell as open.
    setGird(r, c, nullptr);
    return true;
}

void GameBoard::blastSquare(Grid* g, float delay) {
    std::vector<eng::FiniteTimeAction*> steps;
    if (delay > 0.f)
        steps.push_back(eng::DelayTime::create(delay));
    steps.push_back(eng::CallFunc::create([this, g]() { doJewelBlastEffect(g); }));
    steps.push_back(eng::ScaleTo::create(0.15f, 0.2f));
    showGridAniAndRecycle(g, eng::Sequence::create(steps));
}

void GameBoard::creditMovePoints(int points) {
    // Scores come from the store too: the sums are held to the score range, never overflowed.
    GameData* data = GameData::getInstance();
    // Before a revive the stored figure is the current score plus this move: 500 and 40 give 540.
    // Afterwards the move is added to a separate running sum: 60 and 40 give 100.
    if (data->getUseReviveTimes() < 1)
        data->setReviveBeforeScore(GameData::addScore(data->getCurScoreNum(), points));
    else
        data->setReviveLaterAddScore(GameData::addScore(data->getReviveLaterAddScore(), points));
}

void GameBoard::showGridAniAndRecycle(Grid* square, eng::FiniteTimeAction* action) {
    if (!square)
        return;
    // Once the action ends the square goes back to the pool, so nothing may keep using the pointer
    // past that moment.
    square->runAction(eng::Sequence::create(
        action, eng::CallFunc::create([square]() { GameCache::getInstance()->pushGrid(square); })));
}

void GameBoard::clearBoard() {
    GameData* data = GameData::getInstance();
    GameLayerData* layerData = GameLayerData::getIntance();
    data->setIsDisableTouchState(false);
    starGirdsNum = 0;
    finishedTutorialThisMove_ = false;

    // Found before anything is swept, because clearing a row empties a cell in the columns that
    // cross it and would make a full column look incomplete.
    const FullLines full = fullLinesThrough(dropCoods_);
    int lines = 0;
    for (const std::vector<Pos>& row : full.rows) {
        clearRow(row);
        ++lines;
        effectPos.y = convertToWorldSpace(getPositionByRowCol(row.front().row, 0)).y;
    }
    for (const std::vector<Pos>& col : full.cols) {
        clearCol(col);
        ++lines;
        effectPos.x = convertToWorldSpace(getPositionByRowCol(0, col.front().col)).x;
    }
    dropCoods_.clear();
    GameNotify::post(GameEvents::kRefreshCell);

    if (!layerData->getIsToturialGuided()) {
        removeTutorialTargets();
        const int step = layerData->getTutorialStep();
        if (step < TutorialSteps::kStepCount - 1) {
            layerData->setTutorialStep(step + 1);
            scheduleOnce([this](float dt) { createNextTutorialStep(dt); }, 1.f, "nextTutorialStep");
            if (lines >= 1) {
                Audio::getInstance()->playExplodeEffect();
                showGoodEffect(lines);
            }
            // Lesson steps before the last end here, with no points credited, no refill and no
            // game-over test.
            return;
        }
        layerData->setIsToturialGuided(true);
        GameNotify::post(GameEvents::kToturialFinish);
        // The last lesson step runs on as a normal move, but this flag holds back its score
        // effect, score event and save.
        finishedTutorialThisMove_ = true;
    }

    const int bonus = getScoreAddToClearLines(lines);
    addScore += bonus;
    creditMovePoints(addScore);

    // Refilled after the sweeps and before the test, so that canPlay judges the cleared board
    // against the new pieces.
    if (PieceTray* t = feedingTray())
        t->createNextCells(false);
    const bool canPlay = testHasLoactionToPlayCells(true);

    if (lines >= 1) {
        Audio::getInstance()->playExplodeEffect();
        if (!finishedTutorialThisMove_)
            showScoreAddEffect(bonus);
        if (lines >= 2)
            showGoodEffect(lines);
    }
    if (data->getIsRotatePackOpen() && data->canShowPackage() && CAdsDelegate::isRewardedAdLoaded()) {
        const int n = data->rotatePackageCount(lines);
        if (n >= 1)
            GameNotify::postInt(GameEvents::kShowRotatePackage, n);
    }
    if (!finishedTutorialThisMove_) {
        GameNotify::postInt(GameEvents::kScore, addScore);
        layerData->saveGameInfo();
    }
    const int now = static_cast<int>(eng::WallClock::now());
    // Adds the time since the last mark, and the mark then moves, so no stretch counts twice: mark
    // 1000, now 1012 and 30 used so far give 42.
    data->setCurGameUsedTime(data->getCurGameUsedTime() + now - layerData->getHistoryTime());
    layerData->setHistoryTime(now);

    // Posted last, after the score, save and time are dealt with. A finished daily challenge ends
    // the game even if a piece still fits.
    if (!canPlay || (data->getGameMode() == GameMode::DailyChallenge && data->getChallengeFinish()))
        GameNotify::post(GameEvents::kOver);
}
