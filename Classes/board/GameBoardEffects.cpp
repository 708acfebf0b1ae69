// GameBoard: start layouts, the preview, hint squares, the banner and points label, game over,
// revive and the idle light sweep.
#include <algorithm>
#include <cstdio>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "board/TouchBoard.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "platform/CPlatformDelegate.h"
#include "ui/widgets/Audio.h"

namespace {

// The finish of the lesson finds the button by this name, so the button has to carry exactly this
// string.
constexpr const char* kSkipBtn = "skipBtn";
constexpr const char* kLightStencil = "light_stencil";
// The number of squares a revive aims to remove, counting those cleared to make room for the tray
// pieces. A board with fewer squares lowers the target to what it holds.
constexpr int kReviveQuota = 45;

bool onBoard(int r, int c) {
    return r >= 0 && r < GameBoard::kSide && c >= 0 && c < GameBoard::kSide;
}

// Reads one entry of a challenge list and gives 0 for an index beyond its end. Since 0 means no
// square for levels and colours, and no star for stars, a short list needs no other handling.
int8_t cellOf(const std::vector<int8_t>& list, int k) {
    return k >= 0 && k < static_cast<int>(list.size()) ? list[k] : 0;
}

}  // namespace

// ---- building ------------------------------------------------------------------------------------------

void GameBoard::initData() {
    // Every cell is emptied through setGird, because `boardGirds` and the bits of `occupied_` have
    // to agree. Writing the array alone would leave the placement scans working on stale bits.
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) setGird(r, c, nullptr);
    isGameOver = false;
    addScore = 0;
    shadowCell = nullptr;
    isShadowFillLine = false;
    guideCells.clear();
    guideGirds.clear();
    disableGirds.clear();
    // The handlers capture `this`, so they must not outlive the board on screen; onExit drops them
    // all with one forgetAll.
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRevive, [this](eng::Ref* p) { onGameReviveNotified(p); });
    GameNotify::observe(this, GameEvents::kToturialFinish,
                        [this](eng::Ref* p) { onToturialFinishNotified(p); });
    GameNotify::observe(this, GameEvents::kStopLight, [this](eng::Ref* p) { onStopLightAnimal(p); });
    GameNotify::observe(this, GameEvents::kStartOutTimer, [this](eng::Ref* p) { onStartOutTimer(p); });
    GameNotify::observe(this, GameEvents::kStartUseMagnet, [this](eng::Ref* p) { onStartUseMagnet(p); });
}

// Chooses how the board starts, and the order of the tests matters. An unfinished lesson wins over
// everything, then the daily challenge, then a saved game, and only then a new one. The idle
// light's first timer is set before the choice, so it runs in the lesson too.
void GameBoard::initView() {
    scheduleOnce([this](float dt) { onTimeOut(dt); }, 5.f, "onTimeOut");
    GameLayerData* layerData = GameLayerData::getIntance();
    GameData* data = GameData::getInstance();
    if (!layerData->getIsToturialGuided()) {
        eng::logInfo("GameBoard: the first-run lesson starts at step %d", layerData->getTutorialStep());
        placeBackgroundSquares(true);
        createBoardInTutorial();
        addSkipButton();
        return;
    }
    CPlatformDelegate::doEventByName("game_playing");
    if (data->getGameMode() == GameMode::DailyChallenge) {
        Audio::getInstance()->playEffect("audio/newGame.mp3");
        placeChallengeLayout();
    } else if (layerData->hasGameSaveStatus()) {
        placeSavedLayout();
    } else {
        startNewGameBackground();
    }
}

// Creates the empty-cell pictures on the first call and afterwards only switches their visibility,
// so it can be called repeatedly without stacking sprites. They sit at z -1, under the squares at
// z 1.
void GameBoard::placeBackgroundSquares(bool visible) {
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            if (!bgSquares_[r][c]) {
                bgSquares_[r][c] = eng::Sprite::create("cells/bg.png");
                bgSquares_[r][c]->setPosition(getPositionByRowCol(r, c));
                addChild(bgSquares_[r][c], -1);
            }
            bgSquares_[r][c]->setVisible(visible);
        }
    }
}

eng::Sprite* GameBoard::getBgSquare(int r, int c) const {
    return r >= 0 && r < kSide && c >= 0 && c < kSide ? bgSquares_[r][c] : nullptr;
}

// Builds the challenge board from three flat lists in row order: entry 37 is row 3, column 7. The
// background goes down first, so a challenge without data still shows an empty, playable grid.
void GameBoard::placeChallengeLayout() {
    GameData* data = GameData::getInstance();
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    const std::string key = data->getChallengeKey();
    const ChallengeInfo* info = mgr->getGameChallengeInfo(key);
    // No game info for this key means the challenge is only now being started: the start is
    // reported once here and the general challenge info is used. Later entries find the game info
    // and skip the reports.
    if (!info) {
        CPlatformDelegate::doEventByName("challenge_start");
        CPlatformDelegate::doEventByName(CPlatformDelegate::isNetworkConnected() ? "challenge_online"
                                                                                 : "challenge_offline");
        mgr->doChallengeEvent("challenge_start", key);
        info = mgr->getChallengeInfo(key);
    }
    placeBackgroundSquares(true);
    if (!info) {
        eng::logWarning("GameBoard: no challenge for %s, the board starts empty", key.c_str());
        return;
    }
    if (info->levels.size() < 100 || info->colours.size() < 100)
        eng::logWarning(
            "GameBoard: challenge %s has short square lists (%zu, %zu), missing squares stay empty",
            key.c_str(), info->levels.size(), info->colours.size());
    GameCache* pool = GameCache::getInstance();
    for (int k = 0; k < kSide * kSide; ++k) {
        const int v = cellOf(info->levels, k), f = cellOf(info->colours, k);
        // A level or a colour below 1 marks an empty cell. Levels are stored one higher than the
        // value getGrid takes, so a stored 1 is passed as 0 and a stored 3 as 2.
        if (v < 1 || f < 1)
            continue;
        Grid* g = pool->getGrid(f, cellOf(info->stars, k) == 1, v - 1, CELL_TYPE_NORMAL, 1);
        if (!g)
            continue;
        // A square has to be positioned, added as a child and registered with setGird. Without the
        // last step it would be drawn, but the placement tests would treat its cell as free.
        g->setPosition(getPositionByRowCol(k / kSide, k % kSide));
        addChild(g, 1);
        setGird(k / kSide, k % kSide, g);
    }
}

// Restores a saved classic game: the score first, then one square for each cell whose saved file
// number is at least 1. Squares come back as normal ones with level argument 0, keeping only their
// colour and star.
void GameBoard::placeSavedLayout() {
    GameLayerData* layerData = GameLayerData::getIntance();
    GameData::getInstance()->setCurScoreNum(layerData->getSavedGameScore());
    placeBackgroundSquares(true);
    GameCache* pool = GameCache::getInstance();
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const int f = layerData->getSavedFileNum(r, c);
            if (f < 1)
                continue;
            Grid* g = pool->getGrid(f, layerData->getSavedStar(r, c), 0, CELL_TYPE_NORMAL, 1);
            if (!g)
                continue;
            g->setPosition(getPositionByRowCol(r, c));
            addChild(g, 1);
            setGird(r, c, g);
        }
    }
}

void GameBoard::startNewGameBackground() {
    CPlatformDelegate::doEventByName(CPlatformDelegate::isNetworkConnected() ? "game_play_online"
                                                                             : "game_play_offline");
    // The pictures start hidden and the counter at 0, because onStoneBgUpdate uncovers them one
    // diagonal per tick.
    placeBackgroundSquares(false);
    stoneBgStep = 0;
    schedule([this](float dt) { onStoneBgUpdate(dt); }, 0.018f, 20, 0.f, "onStoneBgUpdate");
    Audio::getInstance()->playEffect("audio/newGame.mp3");
    GameData::getInstance()->setCurGameUsedTime(0);
}

// Shows the cells whose row and column add up to the step, so the background opens as a diagonal
// wave from cell (0, 0). Step 12, for example, shows rows 3 to 9 with columns 9 down to 3. The
// last diagonal is step 18; the tick at step 19 ends the schedule.
void GameBoard::onStoneBgUpdate(float) {
    const int s = stoneBgStep++;
    if (s > 2 * (kSide - 1)) {
        unschedule("onStoneBgUpdate");
        return;
    }
    for (int r = 0; r < kSide; ++r) {
        const int c = s - r;
        if (c >= 0 && c < kSide && bgSquares_[r][c])
            bgSquares_[r][c]->setVisible(true);
    }
}

// ---- preview and hints ---------------------------------------------------------------------------------

void GameBoard::tempoPlaceCell(Cell* piece) {
    int row = 0, col = 0;
    if (!piece || !headCellFor(piece, row, col) || !testCanPlayCellAtRowCol(piece, row, col)) {
        cleanTempoShadowCell(true);
        return;
    }
    // Subtracting the head square's offset inside the piece puts the head, not the piece's origin,
    // on the centre of the cell.
    const eng::Vec2 at = getPositionByRowCol(row, col) - piece->getHeadPosition();
    if (!shadowCell) {
        shadowCell = piece->copySelf();
        shadowCell->setOpacity(100);
        shadowCell->setScale(1.f);
        shadowCell->setPosition(at);
        addChild(shadowCell, -1);
    } else {
        const Pos head = shadowCell->getHeadPosOnGameBoard();
        // Drag events arrive far more often than the cell changes, so an unchanged head cell skips
        // the line check and the recolouring.
        if (head.row == row && head.col == col)
            return;
        shadowCell->setPosition(at);
        // Old tints must go before the check below, which resets `isShadowFillLine`. Otherwise
        // lines that the new position no longer fills would keep the preview colour.
        if (isShadowFillLine)
            restoreAllColours();
    }
    checkShadowCellFills();
}

// Finds the lines the drop would complete by adding the shadow's cells to a copy of the occupancy
// mask, leaving the board itself untouched. With columns 0 to 7 of a row taken and the shadow over
// 8 and 9, the row counts as full and its eight real squares take the piece's colour.
void GameBoard::checkShadowCellFills() {
    isShadowFillLine = false;
    if (!shadowCell)
        return;
    const Pos head = shadowCell->getHeadPosOnGameBoard();
    BoardBits::Mask filled = occupied_;
    // The range test keeps a cell off the board from setting a wrong bit: row 2, column 10 would
    // give number 30, which belongs to row 3, column 0.
    for (const Pos& p : shadowCell->getCoodsByHeadCood(Pos(head.row, head.col, 0)))
        if (p.row >= 0 && p.row < kSide && p.col >= 0 && p.col < kSide)
            filled |= BoardBits::bitAt(p.row, p.col);
    const int colour = shadowCell->getFileNum();
    for (int r = 0; r < kSide; ++r) {
        bool full = true;
        for (int c = 0; c < kSide && full; ++c) full = BoardBits::test(filled, r, c);
        if (!full)
            continue;
        isShadowFillLine = true;
        // The cells under the shadow hold no square yet, hence the null test. A square where a
        // full row and a full column cross is tinted twice with the same colour, which changes
        // nothing.
        for (int c = 0; c < kSide; ++c)
            if (Grid* g = boardGirds[r][c])
                g->changeTempoFileNum(colour);
    }
    for (int c = 0; c < kSide; ++c) {
        bool full = true;
        for (int r = 0; r < kSide && full; ++r) full = BoardBits::test(filled, r, c);
        if (!full)
            continue;
        isShadowFillLine = true;
        for (int r = 0; r < kSide; ++r)
            if (Grid* g = boardGirds[r][c])
                g->changeTempoFileNum(colour);
    }
}

void GameBoard::restoreAllColours() {
    for (auto& row : boardGirds)
        for (Grid* g : row)
            if (g)
                g->cleanTempoFileNum();
}

// Takes the preview away. Passing false leaves tinted squares in the preview colour, and since the
// flag is reset as well, a later call will not restore them; the caller then has to deal with the
// tint.
void GameBoard::cleanTempoShadowCell(bool restoreColours) {
    if (!shadowCell)
        return;
    if (restoreColours && isShadowFillLine)
        restoreAllColours();
    isShadowFillLine = false;
    shadowCell->recycleCell();
    shadowCell->removeFromParent();
    shadowCell = nullptr;
}

// Replaces the current hint with squares blinking at the given cells. They are kept in
// `guideGirds` and not passed to setGird, so they never block a placement.
void GameBoard::addGuideCell(const std::vector<Pos>& cells) {
    cleanGuideCell();
    GameCache* pool = GameCache::getInstance();
    for (const Pos& p : cells) {
        Grid* g = pool->getGrid(1, false, 0, CELL_TYPE_GUIDE, 1);
        if (!g)
            continue;
        g->setPosition(getPositionByRowCol(p.row, p.col));
        g->setOpacity(0);
        addChild(g, 1);
        g->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeIn::create(1.5f), eng::FadeOut::create(1.2f))));
        guideGirds.push_back(g);
    }
}

void GameBoard::cleanGuideCell() {
    for (Grid* g : guideGirds) GameCache::getInstance()->pushGrid(g);
    guideGirds.clear();
}

// ---- effects ---------------------------------------------------------------------------------------------

void GameBoard::addEffectToScene(eng::Node* node, int z) {
    if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene())
        scene->addChild(node, z);
}

void GameBoard::showGoodEffect(int lines) {
    const bool tutorial = !GameLayerData::getIntance()->getIsToturialGuided();
    // A single line earns a banner only in the lesson; in normal play it takes two. Below the
    // limit kCleanLine is not posted either.
    if (lines < (tutorial ? 1 : 2))
        return;
    const char* picture = lines <= 2   ? "game/effect/good.png"
                          : lines == 3 ? "game/effect/great.png"
                          : lines == 4 ? "game/effect/perfect.png"
                                       : "game/effect/amazing.png";
    eng::Sprite* banner = eng::Sprite::create(picture);
    const float w = banner->getContentSize().width;
    const float screenW = eng::Director::getInstance()->getWinSize().width;
    // Keeps the whole banner at least 10 points inside the screen. With a 300 wide banner on a 720
    // wide screen, x stays between 160 and 560. If the banner were wider than the screen, the left
    // margin would win.
    const float x = std::max(10.f + w / 2, std::min(effectPos.x, screenW - 10.f - w / 2));
    banner->setPosition(x, effectPos.y + 20.f);
    banner->setVisible(false);
    banner->setScale(0.1f);
    banner->setTag(lines);
    const char* sound = lines <= 2   ? "audio/effectGood.mp3"
                        : lines == 3 ? "audio/effectGreat.mp3"
                        : lines == 4 ? "audio/effectPerfect.mp3"
                                     : "audio/effectAmazing.mp3";
    // The sound is started inside the sequence so that it comes with the banner after 0.3 s. The
    // lambda holds only a pointer, which is fine because string literals live as long as the
    // program.
    banner->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.3f), eng::Show::create(),
        eng::CallFunc::create([sound]() { Audio::getInstance()->playEffect(sound); }),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.1f), eng::MoveBy::create(0.2f, eng::Vec2(0, 60))),
        eng::ScaleTo::create(0.1f, 1.f), eng::DelayTime::create(0.4f),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 2.f), eng::FadeOut::create(0.2f)),
        eng::RemoveSelf::create()));
    addEffectToScene(banner, 102);
    // The line count is stored before the event goes out, as the event itself carries no number.
    GameLayerData::getIntance()->setCleanLine(lines);
    GameNotify::post(GameEvents::kCleanLine);
}

void GameBoard::showScoreAddEffect(int points, int) {
    eng::Label* label = eng::Label::createWithCharMap("img/num_score_add.png", 36, 52, '/');
    // The character map starts at '/', which is directly followed by the digits in ASCII. The
    // leading '/' therefore selects the first glyph of the picture: 300 points become "/300", four
    // glyphs of 36 by 52.
    label->setString("/" + std::to_string(points));
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const float w = label->getContentSize().width;
    const float screenW = eng::Director::getInstance()->getWinSize().width;
    label->setPosition(std::max(10.f + w / 2, std::min(effectPos.x, screenW - 10.f - w / 2)), effectPos.y);
    label->setVisible(false);
    label->setScale(0.1f);
    label->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.3f), eng::Show::create(), eng::ScaleTo::create(0.1f, 1.1f),
        eng::ScaleTo::create(0.05f, 0.95f), eng::ScaleTo::create(0.05f, 1.02f),
        eng::ScaleTo::create(0.05f, 1.f), eng::DelayTime::create(0.4f), eng::FadeOut::create(0.3f),
        eng::RemoveSelf::create()));
    addEffectToScene(label, 102);
}

void GameBoard::doJewelBlastEffect(eng::Node* square) {
    // The parameter is a plain node, so the cast filters out null and anything that is not a
    // square.
    auto* g = dynamic_cast<Grid*>(square);
    if (!g)
        return;
    g->playJewelBlastEffect();
    if (!g->getIsStarGrid())
        return;
    // The star flies from the square's centre to the rotate button, which gains a step when it lands;
    // the classic board has already counted it in starGirdsNum for this move's game-over test.
    const eng::Size s = g->getContentSize();
    flyStarToRotateButton(g->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
}

void GameBoard::flyStarToRotateButton(const eng::Vec2& world) {
    if (GameLayer* screen = GameLayerData::getIntance()->getGameLayer())
        screen->doStarFlyAni(world);
}

// ---- game over and revive ----------------------------------------------------------------------------

void GameBoard::onGameOverNotified(eng::Ref*) {
    // A repeated game-over event must not restart the grey-out, and a finished challenge is not a
    // lost game.
    if (isGameOver || GameData::getInstance()->getChallengeFinish())
        return;
    isGameOver = true;
    disableGirds.clear();
    for (auto& row : boardGirds)
        for (Grid* g : row)
            if (g)
                disableGirds.push_back(g);
    if (disableGirds.empty())
        return;
    // The interval is set so that the whole grey-out takes about 1.5 s however full the board is:
    // 30 squares give one every 0.05 s. The empty test above also keeps the division from having a
    // zero divisor.
    schedule([this](float dt) { onBoadDisableProgress(dt); }, 1.5f / disableGirds.size(),
             "onBoadDisableProgress");
}

void GameBoard::onBoadDisableProgress(float) {
    if (disableGirds.empty()) {
        unschedule("onBoadDisableProgress");
        return;
    }
    // Picks a random square that is still coloured and drops it from the list, so each is greyed
    // once.
    const int i = eng::Random::get().nextInt(0, static_cast<int>(disableGirds.size()) - 1);
    disableGirds[i]->setDisableStatus();
    disableGirds.erase(disableGirds.begin() + i);
    if (disableGirds.empty())
        unschedule("onBoadDisableProgress");
}

// Empties the cell at once and lets the square play its blast afterwards, so placement tests see
// the free cell without waiting. The star mark is taken off before the blast, and
// doJewelBlastEffect is bypassed, so no star flies to the rotate button.
void GameBoard::removeSquareForRevive(int r, int c) {
    Grid* g = getGird(r, c);
    if (!g)
        return;
    setGird(r, c, nullptr);
    g->runAction(eng::Sequence::create(eng::DelayTime::create(0.01f), eng::CallFunc::create([g]() {
                                           g->changeStarGridStatus(false);
                                           g->playJewelBlastEffect();
                                       }),
                                       eng::ScaleTo::create(0.1f, 0.2f), eng::RemoveSelf::create()));
}

// Continues a lost game: greyed squares get their colours back, room is cleared for each tray
// piece, and random squares go until the quota is used. With 60 squares the quota is 45; if the
// pieces' places take 9, another 36 go at random and 15 stay. With 45 or fewer the board ends up
// empty.
void GameBoard::onGameReviveNotified(eng::Ref*) {
    if (!isGameOver)
        return;
    isGameOver = false;
    // A grey-out still running must not keep greying the continued board.
    unschedule("onBoadDisableProgress");
    disableGirds.clear();
    std::vector<int> candidates;
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            if (Grid* g = boardGirds[r][c]) {
                g->setEnableStatus();
                candidates.push_back(r * kSide + c);
            }
        }
    }
    int quota = std::min(static_cast<int>(candidates.size()), kReviveQuota);
    if (!GameLayerData::getIntance()->getTouchBoard())
        return;
    // The event goes out before the tray is read, so the places below are cleared for the pieces
    // listed after it.
    GameNotify::post(GameEvents::kNextCells);
    eng::Random& rnd = eng::Random::get();
    for (Cell* piece : GameLayerData::getIntance()->getNextCellsVec()) {
        if (!piece || piece->getGirdPosVec().empty())
            continue;
        std::vector<Pos> cells;
        // Draws head cells until the whole piece lies on the board. Occupied cells do not matter
        // here, since they are emptied next.
        do {
            const int r = rnd.nextInt(0, kSide - 1);
            const int c = rnd.nextInt(0, kSide - 1);
            cells = piece->getCoodsByHeadCood(Pos(r, c, 0));
        } while (
            !std::all_of(cells.begin(), cells.end(), [](const Pos& p) { return onBoard(p.row, p.col); }));
        for (const Pos& p : cells) {
            // Places of two pieces may overlap, and a cell already emptied must not be counted
            // again. `candidates` holds exactly the cells still occupied, so the find below always
            // succeeds for a cell that passes this test.
            if (!boardGirds[p.row][p.col])
                continue;
            removeSquareForRevive(p.row, p.col);
            candidates.erase(std::find(candidates.begin(), candidates.end(), p.row * kSide + p.col));
            --quota;
        }
    }
    while (quota > 0 && !candidates.empty()) {
        const int i = rnd.nextInt(0, static_cast<int>(candidates.size()) - 1);
        removeSquareForRevive(candidates[i] / kSide, candidates[i] % kSide);
        candidates.erase(candidates.begin() + i);
        --quota;
    }
    Audio::getInstance()->playExplodeEffect();
}

void GameBoard::onToturialFinishNotified(eng::Ref*) {
    removeChildByName(kSkipBtn);
    CPlatformDelegate::doEventByName("game_course_finish");
}

// ---- idle light sweep ----------------------------------------------------------------------------------

void GameBoard::onTimeOut(float) {
    if (!isGameOver)
        playLightAnimal();
}

void GameBoard::returnLightGirds() {
    // Emptied as they go back, so a stop right after a sweep end cannot hand them over twice.
    std::vector<Grid*> copies;
    copies.swap(lightGirds);
    for (Grid* g : copies) GameCache::getInstance()->pushGrid(g);
}

// Starts the light that sweeps over the squares in an endless cycle: 2 s of movement, then 8 s of
// rest. If the light already exists, the call only withdraws a requested stop.
void GameBoard::playLightAnimal() {
    if (lightClipNode) {
        isStopLight = false;
        return;
    }
    const eng::Size size = getContentSize();
    lightStencil = eng::Node::create();
    lightStencil->setName(kLightStencil);
    lightStencil->setContentSize(size);
    // The stencil has the board's size and is centred on it, so a copy placed at a square's own
    // position lies exactly over that square.
    lightStencil->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    lightStencil->setPosition(size.width / 2, size.height / 2);
    lightClipNode = eng::ClippingNode::create(lightStencil);
    lightClipNode->setAlphaThreshold(0.05f);
    addChild(lightClipNode, 200);

    eng::Sprite* light = eng::Sprite::create("game/light.png");
    light->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size ls = light->getContentSize();
    // Scales the picture to 184 by 1000 whatever its real size; a picture without a size is left
    // unscaled to avoid dividing by zero.
    if (ls.width > 0.f && ls.height > 0.f)
        light->setScale(184.f / ls.width, 1000.f / ls.height);
    light->setRotation(30.f);
    const eng::Vec2 start(-size.width / 2 - 300.f, size.height / 2);
    light->setPosition(start);
    lightClipNode->addChild(light);

    // A requested stop is carried out only here and at the end of a pass, so a running sweep
    // finishes first. stopLightAnimal removes the node this action runs on, so the callback has to
    // return straight after it.
    auto beginSweep = eng::CallFunc::create([this, light, start]() {
        if (isStopLight) {
            stopLightAnimal();
            return;
        }
        light->setPosition(start);
        copyBoardIntoLightStencil();
    });
    auto endSweep = eng::CallFunc::create([this]() {
        if (isStopLight) {
            stopLightAnimal();
            return;
        }
        returnLightGirds();
    });
    light->runAction(eng::RepeatForever::create(eng::Sequence::create(
        beginSweep, eng::MoveTo::create(2.f, eng::Vec2(size.width + 300.f, size.height / 2)), endSweep,
        eng::DelayTime::create(8.f))));
}

void GameBoard::copyBoardIntoLightStencil() {
    if (!lightStencil)
        return;
    GameCache* pool = GameCache::getInstance();
    for (auto& row : boardGirds) {
        for (Grid* g : row) {
            if (!g)
                continue;
            // Copies are always normal squares with level argument 0, since only their outline
            // matters to the stencil. They are listed in `lightGirds` so that they can go back to
            // the pool, and they never enter `boardGirds`.
            Grid* copy = pool->getGrid(g->getFileNum(), g->getIsStarGrid(), 0, CELL_TYPE_NORMAL, 1);
            if (!copy)
                continue;
            copy->setPosition(g->getPosition());
            lightStencil->addChild(copy);
            lightGirds.push_back(copy);
        }
    }
}

void GameBoard::refreshLightStencil() {
    // Only while a pass runs (its copies are out): between passes the next one copies anew.
    if (!lightClipNode || lightGirds.empty())
        return;
    returnLightGirds();
    copyBoardIntoLightStencil();
}

// Returns the copies, removes the light and its clip node, and sets the next 5 s wait. While the
// player is touching the screen no timer is set; kStartOutTimer does that later.
void GameBoard::stopLightAnimal() {
    returnLightGirds();
    if (lightClipNode) {
        // Both members are cleared before the removal, because the stencil goes with the clip node
        // and other methods take a non-null `lightClipNode` to mean that the light exists.
        eng::ClippingNode* clip = lightClipNode;
        lightClipNode = nullptr;
        lightStencil = nullptr;
        clip->removeFromParent();
    }
    isStopLight = false;
    if (!GameData::getInstance()->getIsGlobalTouching())
        scheduleOnce([this](float dt) { onTimeOut(dt); }, 5.f, "onTimeOut");
}

// Cancels a light that is still waiting and only marks a present one for stopping; the sweep
// callbacks do the rest.
void GameBoard::onStopLightAnimal(eng::Ref*) {
    unschedule("onTimeOut");
    if (lightClipNode)
        isStopLight = true;
}

void GameBoard::onStartOutTimer(eng::Ref*) {
    // With the light present its own cycle goes on, so no timer is needed. Otherwise the old timer
    // is dropped first and the 5 s of idling count from this event.
    if (lightClipNode)
        return;
    unschedule("onTimeOut");
    scheduleOnce([this](float dt) { onTimeOut(dt); }, 5.f, "onTimeOut");
}

// Timers and observers hold lambdas with a raw `this`; both are released before the base class
// exits, so none of them can call into a board that has left the scene.
void GameBoard::onExit() {
    unscheduleAllCallbacks();
    GameNotify::forgetAll(this);
    Node::onExit();
}
