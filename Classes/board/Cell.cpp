/*
 * A piece made of pooled squares. The create calls set the options and then init, which ends in
 * initView: it looks up the layout for type and direction, fills girdPosVec with offsets from the
 * head square and takes a Grid from GameCache for each. Rotating and resetting drop the squares
 * and run initView again, so whatever must survive a rebuild is kept in fields or put back by list
 * index. The board may take squares over; a square belongs to the piece only while the piece is
 * its parent.
 */
#include "board/Cell.h"

#include <algorithm>
#include <cmath>

#include "board/CellShapes.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "board/generator/ChallengeCellTypeMgr.h"
#include "data/GameData.h"
#include "engine/Random.h"

namespace {

// An index outside the style list counts as one colour, and the result is at least 1, so the range
// drawn from in initView is never empty.
int colourCount() {
    GameData* data = GameData::getInstance();
    const std::vector<int>& styles = data->getcellStyleNumVec();
    const int idx = data->getCellTypeNum();
    int n = (idx >= 0 && idx < static_cast<int>(styles.size())) ? styles[idx] : 1;
    return std::max(n, 1);
}

}  // namespace

Cell* Cell::create(int type, int fileNum, ROTATE_DIRECTION_TYPE dir, bool isRandomStar) {
    auto* c = new Cell();
    // init builds the squares at once, so the options have to be set before it; set afterwards
    // they would not affect the squares already made.
    c->fileNum = fileNum;
    c->rotateDirection = dir;
    c->isRandomStar = isRandomStar;
    c->init(type);
    c->autorelease();
    return c;
}

Cell* Cell::createActivityType(int type, int fileNum, int targetFileNum, ROTATE_DIRECTION_TYPE dir,
                               bool isRandomTarget) {
    auto* c = new Cell();
    c->cellType = CELL_TYPE_ACTIVITY;
    c->fileNum = fileNum;
    c->targetFileNum = targetFileNum;
    c->rotateDirection = dir;
    c->isRandomTarget = isRandomTarget;
    c->init(type);
    c->autorelease();
    return c;
}

// Makes a loose square, not added to any parent, with a star in about one of ten draws. The
// picture number is capped at the colour count, but the tag keeps the uncapped n.
Grid* Cell::createGird(int n) {
    const bool star = eng::Random::get().nextReal() < 0.1f;
    Grid* g = GameCache::getInstance()->getGrid(std::min(n, colourCount()), star, 0, CELL_TYPE_NORMAL, 1);
    if (g)
        g->setTag(n);
    return g;
}

bool Cell::init(int t) {
    // The order matters: initData stores the type, reRandCellDir settles the direction for it, and
    // initView looks up the layout with both.
    Node::init();
    initData(t);
    reRandCellDir(t);
    initView();
    return true;
}

void Cell::initData(int t) {
    type = t;
    preType = t;
    isPlaceaAvailable = true;
    colGirdsNum = rowGirdsNum = girdCount = rotateNums = 0;
}

void Cell::reRandCellDir(int t) {
    rotateDirection = static_cast<ROTATE_DIRECTION_TYPE>(CellShapes::cleanDirection(t, rotateDirection));
}

void Cell::initView() {
    const CellShapes::Layout l = CellShapes::layoutOf(type, rotateDirection);
    girdPosVec.clear();
    for (int i = 0; i < l.count; ++i) girdPosVec.emplace_back(l.offs[i].dRow, l.offs[i].dCol, 0);
    // Masks for all four turns are prepared here, so testing a turned placement does not need the
    // piece rebuilt.
    for (int t = 0; t < 4; ++t) shapes_[t] = BoardBits::makeShape(l.offs, l.count, t);
    headPosition = eng::Vec2(l.headX, l.headY);
    colGirdsNum = l.colGirdsNum;
    rowGirdsNum = l.rowGirdsNum;
    girdCount = l.count;
    cellHeight = colGirdsNum * 66.f;

    eng::Random& rnd = eng::Random::get();
    // A negative fileNum asks for a random colour. The draw is written back, so a rebuild after a
    // turn keeps the colour.
    if (fileNum < 0)
        fileNum = 1 + rnd.nextInt(0, colourCount() - 1);
    // Once a target square has been placed its index is remembered, and a rebuild puts the target
    // at the same list index instead of drawing again.
    const int k = randTargetIdex != -1 ? randTargetIdex : rnd.nextInt(0, girdCount - 1);

    GameCache* pool = GameCache::getInstance();
    GameData* data = GameData::getInstance();
    bool hasStar = false;
    bool hasTarget = false;
    for (size_t i = 0; i < girdPosVec.size(); ++i) {
        Pos& p = girdPosVec[i];
        Grid* g = nullptr;
        if (cellType == CELL_TYPE_ACTIVITY) {
            if (isRandomTarget && !hasTarget && static_cast<int>(i) == k) {
                g = pool->getGrid(targetFileNum, false, 0, CELL_TYPE_ACTIVITY, 5);
                randTargetIdex = k;
                hasTarget = true;
            } else {
                g = pool->getGrid(fileNum, false, 0, CELL_TYPE_ACTIVITY, 1);
            }
        } else {
            bool star = false;
            // Drawn square by square until one star lands, so a piece gets at most one. Outside
            // the daily challenge the window is 0.09 wide: with even draws from 0 to 1, a
            // three-square piece has a star about 25% of the time (1 - 0.91^3).
            if (isRandomStar && !hasStar) {
                const float r = rnd.nextReal();
                if (data->getGameMode() == GameMode::DailyChallenge)
                    star = r < ChallengeCellTypeMgr::getInstance()->getStarRate();
                else
                    star = r >= 0.5f && r < 0.59f;
            }
            hasStar = hasStar || star;
            g = pool->getGrid(fileNum, star, 0, CELL_TYPE_NORMAL, 1);
            if (g)
                g->setIsStarGrid(star);
        }
        // The entry stays in the list with grid 0, so indices still match the layout; code that
        // reads the list has to expect squares without a Grid.
        if (!g)
            continue;
        // Squares are 66 units apart: column 2 lies 132 to the right of the head square.
        g->setPosition(p.col * 66.f + headPosition.x, p.row * 66.f + headPosition.y);
        // Only an address is stored here; the child list holds the square.
        p.grid = reinterpret_cast<intptr_t>(g);
        addChild(g);
    }
}

// Board cells for this piece with its head at the given cell. An entry without its own square
// carries the head's grid value instead. Nothing is checked against the board's edges.
std::vector<Pos> Cell::getCoodsByHeadCood(Pos head) const {
    std::vector<Pos> out;
    out.reserve(girdPosVec.size());
    for (const Pos& p : girdPosVec)
        out.emplace_back(head.row + p.row, head.col + p.col, p.grid ? p.grid : head.grid);
    return out;
}

// Turns only the offsets and leaves the piece as it is, so a turned placement can be tried out. A
// direction outside 1 to 3 means no turn.
std::vector<Pos> Cell::getCoodsByHeadCood(Pos head, const ROTATE_DIRECTION_TYPE& dir) const {
    if (dir < 1 || dir > 3)
        return getCoodsByHeadCood(head);
    std::vector<Pos> out;
    out.reserve(girdPosVec.size());
    for (const Pos& p : girdPosVec) {
        const CellShapes::Offset o = CellShapes::turnOffset({p.row, p.col}, dir);
        out.emplace_back(head.row + o.dRow, head.col + o.dCol, p.grid);
    }
    return out;
}

// y gives the row and x the column. A sum of 140 gives 140 / 66 = 2.12, so index 2; the cast cuts
// towards zero.
Pos Cell::getHeadPosOnGameBoard() const {
    const eng::Vec2 p = getPosition();
    return Pos(static_cast<int32_t>((p.y + headPosition.y) / 66.f),
               static_cast<int32_t>((p.x + headPosition.x) / 66.f), 0);
}

// The point must be in the parent's coordinates, like getPosition(). The radius follows the scale:
// at 0.5 it is 80.
bool Cell::isInTouch(const eng::Vec2& point) const {
    return point.distance(getPosition()) < 160.f * getScale();
}

void Cell::setIsInTouchStatus(bool held) {
    // Squares are touched only when the state changes, so repeating the call with the same value
    // costs next to nothing.
    if (held != isInTouchStatus) {
        for (const Pos& p : girdPosVec)
            if (Grid* g = reinterpret_cast<Grid*>(p.grid))
                g->setScale(held ? 0.9f : 1.f);
    }
    isInTouchStatus = held;
}

void Cell::setIsPlaceaAvailable(bool ok) {
    if (ok != isPlaceaAvailable) {
        for (const Pos& p : girdPosVec)
            if (Grid* g = reinterpret_cast<Grid*>(p.grid))
                g->setIsPlaceaAvailable(ok);
    }
    isPlaceaAvailable = ok;
}

void Cell::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (const Pos& p : girdPosVec)
        if (Grid* g = reinterpret_cast<Grid*>(p.grid))
            g->setOpacity(opacity);
}

void Cell::rotate() {
    if (type == 0 || !CellShapes::isValidType(type))
        return;
    int newType = type, newDir = rotateDirection;
    CellShapes::rotated(type, rotateDirection, newType, newDir);
    type = newType;
    rotateDirection = static_cast<ROTATE_DIRECTION_TYPE>(newDir);
    // Read before dropSquares, which empties the list these flags come from.
    const std::vector<bool> stars = getGridsStarStatus();
    rotateNums = 0;
    dropSquares();
    // The turned piece draws no new star: its stars come back by list index below.
    const bool randomStar = isRandomStar;
    isRandomStar = false;
    initView();
    isRandomStar = randomStar;
    if (cellType == CELL_TYPE_NORMAL)
        updateGridsStarStatus(stars);
    // The new squares are told directly, because setIsPlaceaAvailable would see an unchanged value
    // and skip them.
    for (const Pos& p : girdPosVec)
        if (Grid* g = reinterpret_cast<Grid*>(p.grid))
            g->setIsPlaceaAvailable(isPlaceaAvailable);
}

void Cell::resetCell() {
    setLocalZOrder(0);
    rotateNums = 0;
    // Has to come before initView, which clears girdPosVec and with it the addresses needed to
    // return the old squares to the pool.
    dropSquares();
    type = preType;
    initView();
}

// Unlike dropSquares this keeps the offsets and only zeroes the square addresses, so the shape can
// still be asked for. Squares the board has taken are not returned, only forgotten.
void Cell::recycleCell() {
    GameCache* pool = GameCache::getInstance();
    for (Pos& p : girdPosVec) {
        if (Grid* g = reinterpret_cast<Grid*>(p.grid)) {
            if (g->getParent() == this)
                pool->pushGrid(g);
        }
        p.grid = 0;
    }
}

void Cell::dropSquares() {
    // Squares still in this piece go back to the pool; ones the board has taken are left alone.
    GameCache* pool = GameCache::getInstance();
    for (const Pos& p : girdPosVec)
        if (Grid* g = reinterpret_cast<Grid*>(p.grid); g && g->getParent() == this)
            pool->pushGrid(g);
    removeAllChildren();
    girdPosVec.clear();
}

Cell* Cell::copySelf() const {
    Cell* copy = nullptr;
    if (cellType == CELL_TYPE_ACTIVITY) {
        copy = Cell::create(type, fileNum, rotateDirection, false);
        if (randTargetIdex >= 0 && randTargetIdex < static_cast<int>(copy->girdPosVec.size()))
            if (Grid* g = copy->getGridAt(randTargetIdex))
                g->changeActivityGrid(targetFileNum);
    } else {
        // Type and direction are the same, so list indices match between the two pieces. The stars
        // drawn while the copy is built are then overwritten, set or cleared, with this piece's
        // own. The copy is autoreleased and has no parent, so the caller must add or retain it.
        copy = Cell::create(type, fileNum, rotateDirection, true);
        for (size_t i = 0; i < copy->girdPosVec.size() && i < girdPosVec.size(); ++i) {
            Grid* mine = getGridAt(i);
            if (Grid* g = copy->getGridAt(i))
                g->changeStarGridStatus(mine && mine->getIsStarGrid());
        }
    }
    copy->setPosition(getPosition());
    copy->setTag(getTag());
    copy->setLocalZOrder(getLocalZOrder());
    return copy;
}

Grid* Cell::getGridAt(size_t index) const {
    return index < girdPosVec.size() ? reinterpret_cast<Grid*>(girdPosVec[index].grid) : nullptr;
}

bool Cell::hasGridsCotainStar() const {
    for (size_t i = 0; i < girdPosVec.size(); ++i)
        if (Grid* g = getGridAt(i); g && g->getIsStarGrid())
            return true;
    return false;
}

bool Cell::hasGridsCotainTarget() const {
    // 5 is the activity type initView asks the pool for when it places the target square.
    for (size_t i = 0; i < girdPosVec.size(); ++i)
        if (Grid* g = getGridAt(i); g && g->getActivityType() == 5)
            return true;
    return false;
}

std::vector<bool> Cell::getGridsStarStatus() const {
    std::vector<bool> out;
    for (size_t i = 0; i < girdPosVec.size(); ++i) {
        Grid* g = getGridAt(i);
        out.push_back(g && g->getIsStarGrid());
    }
    return out;
}

void Cell::updateGridsStarStatus(const std::vector<bool>& flags) {
    for (size_t i = 0; i < flags.size() && i < girdPosVec.size(); ++i)
        if (Grid* g = getGridAt(i))
            g->changeStarGridStatus(flags[i]);
}

// One entry per square in list order: the target's picture number, or -1 for any other. A
// three-square piece with target 2 in the middle gives -1, 2, -1, the form updateGridsTargetStatus
// reads.
std::vector<int> Cell::getGridsTargetStatus() const {
    std::vector<int> out;
    for (size_t i = 0; i < girdPosVec.size(); ++i) {
        Grid* g = getGridAt(i);
        out.push_back(g && g->getActivityType() == 5 ? g->getFileNum() : -1);
    }
    return out;
}

void Cell::updateGridsTargetStatus(const std::vector<int>& values) {
    for (size_t i = 0; i < values.size() && i < girdPosVec.size(); ++i) {
        // Zero and negative entries leave their square as it is; they do not turn a target back
        // into a plain square.
        if (values[i] <= 0)
            continue;
        if (Grid* g = getGridAt(i))
            g->changeActivityGrid(values[i]);
        // Remembered so that copySelf marks the same square. If several entries are positive, the
        // last one is kept.
        randTargetIdex = static_cast<int>(i);
        targetFileNum = values[i];
    }
}
