#include "Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <type_traits>
#include <utility>
#include <vector>

#include "ScriptRunner.h"
#include "activity/ActivityBotRule.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameBoard.h"
#include "activity/ActivityGameData.h"
#include "activity/ActivityGameLayer.h"
#include "activity/ActivityTouchBoard.h"
#include "activity/GameTopBaseDialog.h"
#include "app/GameEvents.h"
#include "app/MainScene.h"
#include "app/SceneManager.h"
#include "board/BoardBits.h"
#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/Grid.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "board/TutorialSteps.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/ReviveDialog.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "game/NewGameOverLayer.h"
#include "home/HomeView.h"
#include "home/RateLayer_Intercept.h"
#include "ui/widgets/MySprite.h"

namespace {

constexpr int kFinger = 7;
constexpr int kHoldFrames = 8;  // the lift to the finger takes 0.1 s; moves during it are lost
constexpr int kDragFrames = 8;
constexpr double kSettle = 0.45;   // the move resolves 0.1 s after the drop; a refill slides 0.3 s
constexpr double kOverWait = 8.0;  // "over" to the result screen is 3.8 s
constexpr double kStall = 60.0;    // game seconds without a move or a tap
// Between games the result screen waits for the interstitial, and a revive offer for its video,
// which the platform reports in wall time while the headless game runs many times faster: the bot
// gives up only after a generous bound of game time and of wall time both (a Java stand-in on a
// loaded machine can take seconds of wall time, which are thousands of headless game seconds).
constexpr double kResultWait = 600.0;
constexpr double kResultWallWait = 120.0;
constexpr int kMaxTurnTaps = 8;  // the rotate button and quarter turns between two moves
// A player reads the revive offer for a moment before taking it (it pops in over 0.25 s).
constexpr double kOfferLook = 0.6;

// The tray answers the touch points itself when it can; otherwise they follow its drag rules:
// a picked piece is lifted above the finger by 0.6 of the tray's height plus half its own height,
// then moves with the finger, and the board takes the cell under the piece's head square.
template <typename T>
auto slotPointOf(T* tray, int slot, eng::Vec2& out, int) -> decltype(tray->getSlotTouchPoint(slot, out)) {
    return tray->getSlotTouchPoint(slot, out);
}
template <typename T>
bool slotPointOf(T* tray, int slot, eng::Vec2& out, long) {
    out = tray->convertToWorldSpace(tray->slotPosition(slot));
    return true;
}
template <typename T>
auto dropPointOf(T* tray, int slot, int row, int col, eng::Vec2& out, int)
    -> decltype(tray->getDropTouchPoint(slot, row, col, out)) {
    return tray->getDropTouchPoint(slot, row, col, out);
}
template <typename T>
bool dropPointOf(T* tray, int slot, int row, int col, eng::Vec2& out, long) {
    GameBoard* board = GameLayerData::getIntance()->getGameBoard();
    const std::vector<Cell*>& cells = tray->getNextCellsVec();
    if (!board || slot < 0 || slot >= static_cast<int>(cells.size()) || !cells[slot])
        return false;
    const Cell* piece = cells[slot];
    const eng::Vec2 h = piece->getHeadPosition();
    const eng::Vec2 inBoard(col * GameBoard::kPitch + GameBoard::kPitch / 2 - h.x,
                            row * GameBoard::kPitch + GameBoard::kPitch / 2 - h.y);
    const eng::Vec2 inTray = tray->convertToNodeSpace(board->convertToWorldSpace(inBoard));
    const float lift = 0.6f * tray->getContentSize().height + piece->getColGirdsNum() * GameBoard::kPitch / 2;
    out = tray->convertToWorldSpace(inTray - eng::Vec2(0, lift));
    return true;
}

int linesAfter(BoardBits::Mask occupied) {
    int lines = 0;
    for (int r = 0; r < BoardBits::kSide; ++r) {
        bool full = true;
        for (int c = 0; c < BoardBits::kSide && full; ++c) full = BoardBits::test(occupied, r, c);
        lines += full;
    }
    for (int c = 0; c < BoardBits::kSide; ++c) {
        bool full = true;
        for (int r = 0; r < BoardBits::kSide && full; ++r) full = BoardBits::test(occupied, r, c);
        lines += full;
    }
    return lines;
}

double now() {
    return eng::Director::getInstance()->getTime();
}

double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The screens in the main scene are the live ones (the manager's current layer is not held).
template <typename T>
T* liveScreen() {
    T* found = nullptr;
    if (eng::Node* main = SceneManager::getInstance()->getMainScene())
        for (eng::Node* child : main->getChildren())
            if (auto* s = dynamic_cast<T*>(child))
                found = s;
    return found;
}

void tap(eng::Node* button) {
    const eng::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    auto& input = eng::Director::getInstance()->getInputDispatcher();
    input.touchBegan(kFinger, at);
    input.touchEnded(kFinger, at);
}

// An activity level's result dialog and the rules dialog that can open over a level.
constexpr const char* kLevelResult = "activity_over";
constexpr const char* kLevelTips = "activity_tip";

// The tray pieces of the running game, classic or activity; null without a tray.
const std::vector<Cell*>* trayCells() {
    if (TouchBoard* tray = GameLayerData::getIntance()->getTouchBoard())
        return &tray->getNextCellsVec();
    if (ActivityTouchBoard* tray = ActivityGameData::getIntance()->getActivityTouchBoard())
        return &tray->getNextCellsVec();
    return nullptr;
}

// A visible button named `name` below `root` (the dialogs name their buttons so).
eng::Node* visibleChildNamed(eng::Node* root, const std::string& name) {
    for (eng::Node* child : root->getChildren()) {
        if (!child->isVisible())
            continue;
        if (child->getName() == name)
            return child;
        if (eng::Node* found = visibleChildNamed(child, name))
            return found;
    }
    return nullptr;
}

// The activity level screen holding a level still in play: its tray still and free to touch.
bool activityLevelReady() {
    ActivityGameData* play = ActivityGameData::getIntance();
    ActivityTouchBoard* tray = play->getActivityTouchBoard();
    ActivityGameLayer* screen = play->getActivityGameLayer();
    GameTopBaseDialog* bar = play->getGameTopBaseDialog();
    return SceneManager::getInstance()->getCurrentType() == SCENE_ACTIVITY_GAME && screen && tray &&
           play->getActivityGameBoard() && !screen->getIsGameOver() && !(bar && bar->getIsSuccess()) &&
           !tray->getIsGameOver() && tray->getCanStartTouch() && tray->getNumberOfRunningActions() == 0 &&
           GameData::getInstance()->canOperate();
}

}  // namespace

bool trayPieceTouchPoint(int slot, eng::Vec2& out) {
    TouchBoard* tray = GameLayerData::getIntance()->getTouchBoard();
    if (!tray) {
        ActivityTouchBoard* level = ActivityGameData::getIntance()->getActivityTouchBoard();
        return level && level->getSlotTouchPoint(slot, out);
    }
    const std::vector<Cell*>& cells = tray->getNextCellsVec();
    if (slot < 0 || slot >= static_cast<int>(cells.size()) || !cells[slot])
        return false;
    return slotPointOf(tray, slot, out, 0);
}

bool trayDropTouchPoint(int slot, int row, int col, eng::Vec2& out) {
    TouchBoard* tray = GameLayerData::getIntance()->getTouchBoard();
    if (!tray) {
        ActivityTouchBoard* level = ActivityGameData::getIntance()->getActivityTouchBoard();
        return level && level->getDropTouchPoint(slot, row, col, out);
    }
    if (row < 0 || col < 0 || row >= GameBoard::kSide || col >= GameBoard::kSide)
        return false;
    return dropPointOf(tray, slot, row, col, out, 0);
}

void installScriptGameTargets() {
    ScriptGameTargets t;
    t.trayPiecePoint = [](int slot, eng::Vec2& out) { return trayPieceTouchPoint(slot, out); };
    t.dropPoint = [](int slot, int row, int col, eng::Vec2& out) {
        return trayDropTouchPoint(slot, row, col, out);
    };
    ScriptRunner::setGameTargets(std::move(t));
}

Autoplay::Choice Autoplay::chooseInActivity() {
    Choice best;
    ActivityGameData* play = ActivityGameData::getIntance();
    ActivityGameBoard* board = play->getActivityGameBoard();
    ActivityTouchBoard* tray = play->getActivityTouchBoard();
    if (!board || !tray)
        return best;
    // The position as the level designer's bot sees it, and the gems the goal still lacks.
    ActivityBotRule::Position now;
    for (int r = 0; r < BoardBits::kSide; ++r)
        for (int c = 0; c < BoardBits::kSide; ++c)
            if (const Grid* g = board->getGird(r, c)) {
                const int k = r * BoardBits::kSide + c;
                now.occ |= BoardBits::bitAt(r, c);
                now.levels[k] = static_cast<int8_t>(1 + std::min(g->getRetainTimes(), 100));
                const int f = g->getFileNum();
                now.gem[k] = static_cast<int8_t>(
                    g->getActivityType() == 5 && f > 0 && f < ActivityBotRule::kGemPictures ? f : 0);
            }
    std::vector<ActivityBotRule::Want> wants;
    for (const auto& [file, left] : board->getTargetRemainMap()) wants.push_back({file, left});
    const BoardBits::Mask freeCells = ~now.occ & BoardBits::allCells();
    long bestValue = 0;
    const std::vector<Cell*>& cells = tray->getNextCellsVec();
    for (int slot = 0; slot < static_cast<int>(cells.size()); ++slot) {
        Cell* piece = cells[slot];
        if (!piece)
            continue;
        int gemSquare = -1, gemFile = 0;
        const std::vector<int> marks = piece->getGridsTargetStatus();
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i] > 0) {
                gemSquare = static_cast<int>(i);
                gemFile = marks[i];
                break;
            }
        const BoardBits::Shape& shape = piece->getShape(0);
        BoardBits::Mask heads = BoardBits::fits(shape, freeCells);
        while (heads) {
            const int head = BoardBits::lowestIndex(heads);
            heads &= heads - 1;
            ActivityBotRule::Position after = now;
            const int points = ActivityBotRule::apply(after, shape, head, gemSquare, gemFile);
            const long value = ActivityBotRule::judge(now, after, points, wants);
            if (best.slot < 0 || value > bestValue) {
                best.slot = slot;
                best.row = head / BoardBits::kSide;
                best.col = head % BoardBits::kSide;
                best.lines = (points - shape.count * 10) > 0 ? 1 : 0;
                bestValue = value;
            }
        }
    }
    return best;
}

Autoplay::Choice Autoplay::choose() {
    Choice best;
    GameLayerData* d = GameLayerData::getIntance();
    if (!d->getGameBoard() && ActivityGameData::getIntance()->getActivityGameBoard())
        return chooseInActivity();
    GameBoard* board = d->getGameBoard();
    TouchBoard* tray = d->getTouchBoard();
    if (!board || !tray)
        return best;
    const std::vector<Cell*>& cells = tray->getNextCellsVec();
    if (!d->getIsToturialGuided()) {
        // The first-run lesson takes its one piece on its one cell; a piece of the wrong type is
        // turned first (turnAPiece).
        const int slot = tray->getTutorialSlot();
        Cell* piece = slot < static_cast<int>(cells.size()) ? cells[slot] : nullptr;
        if (piece && tray->checkTutorialCellAvailable(piece)) {
            const Pos& head = TutorialSteps::step(d->getTutorialStep()).headTarget;
            best.slot = slot;
            best.row = head.row;
            best.col = head.col;
            best.lines = 0;
        }
        return best;
    }
    const BoardBits::Mask occupied = board->getOccupancy();
    const BoardBits::Mask freeCells = ~occupied & BoardBits::allCells();
    for (int slot = 0; slot < static_cast<int>(cells.size()); ++slot) {
        Cell* piece = cells[slot];
        if (!piece)
            continue;
        const BoardBits::Shape& shape = piece->getShape(0);
        BoardBits::Mask heads = BoardBits::fits(shape, freeCells);
        while (heads) {
            const int head = BoardBits::lowestIndex(heads);
            heads &= heads - 1;
            BoardBits::Mask placed = occupied;
            for (int i = 0; i < shape.count; ++i) placed |= BoardBits::Mask(1) << (head + shape.shift[i]);
            const int lines = linesAfter(placed);
            if (lines > best.lines) {
                best.slot = slot;
                best.row = head / BoardBits::kSide;
                best.col = head % BoardBits::kSide;
                best.lines = lines;
            }
        }
    }
    return best;
}

std::string Autoplay::levelResultText() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "level %d %s, score %d after %d moves", level_, levelWon_ ? "won" : "lost",
                  finalScore_, moves_);
    return buf;
}

std::string Autoplay::summary() const {
    if (level_ > 0)
        return "autoplay: " + levelResultText();
    char buf[128];
    std::snprintf(buf, sizeof buf, "autoplay: final score %d after %d moves", finalScore_, moves_);
    return buf + revivesText();
}

std::string Autoplay::revivesText() const {
    if (revives_ < 1)
        return "";
    return ", " + std::to_string(revives_) + (revives_ == 1 ? " revive" : " revives");
}

ReviveDialog* Autoplay::reviveOffer() {
    GameLayer* game = liveScreen<GameLayer>();
    return game ? dynamic_cast<ReviveDialog*>(game->getChildByName(DialogNames::kRevive)) : nullptr;
}

bool Autoplay::takeReviveOffer(double t) {
    ReviveDialog* offer = reviveOffer();
    if (!offer) {
        offerSeenAt_ = -1;
        return false;
    }
    // The result screen over a dialog that stays (its video went away): the offer is over.
    if (SceneManager::getInstance()->getCurrentType() == SCENE_GAME_OVER)
        return false;
    if (offerSeenAt_ < 0) {
        offerSeenAt_ = t;
        offerTapped_ = false;
    }
    MySprite* accept = offer->getReviveButton();
    if (!offerTapped_ && accept && accept->isRunning() && offer->getButtonsEnabled() &&
        t - offerSeenAt_ >= kOfferLook) {
        tap(accept);
        offerTapped_ = true;
    }
    return true;
}

void Autoplay::onEventPosted(const std::string& name) {
    // An activity level ends in a loss ("over") or a win ("activity_success", which no "over" follows).
    const bool levelWin = name == GameEvents::kActivitySuccess && level_ > 0;
    if ((name == GameEvents::kOver || levelWin) && !overSeen_) {
        overSeen_ = true;
        levelWon_ = levelWin;
        overAt_ = now();
        overWallAt_ = wallNow();
    } else if (name == GameEvents::kRevive && overSeen_) {
        // The video paid out: the same game goes on with room on the board.
        ++revives_;
        overSeen_ = false;
        offerSeenAt_ = -1;
        phase_ = Phase::Waiting;
        readySince_ = -1;
        deadSince_ = -1;
        lastProgressAt_ = -1;
        turnTaps_ = 0;
    }
}

bool Autoplay::waitedTooLong(double gameSeconds, double sinceWall) const {
    return gameSeconds > kResultWait && wallNow() - sinceWall > kResultWallWait;
}

void Autoplay::finish(bool ok, const std::string& why) {
    finished_ = true;
    ok_ = ok;
    failure_ = why;
    finalScore_ = GameData::getInstance()->getCurScoreNum();
}

void Autoplay::betweenGames(double t) {
    SceneManager* scenes = SceneManager::getInstance();
    if (!gameCounted_) {
        if (scenes->getCurrentType() != SCENE_GAME_OVER) {
            if (waitedTooLong(t - overAt_, overWallAt_))
                finish(false, "autoplay: the result screen did not come within " +
                                  std::to_string(static_cast<int>(kResultWait)) + " s of the game's end");
            return;
        }
        gameCounted_ = true;
        ++gamesPlayed_;
        finalScore_ = GameData::getInstance()->getCurScoreNum();
        if (gameEnd_) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "autoplay: game %ld: final score %d after %d moves", gamesPlayed_,
                          finalScore_, moves_);
            gameEnd_(buf + revivesText());
        }
        if (gamesPlayed_ >= games_) {
            finish(true, "");
            return;
        }
        againTapAt_ = -10;
    }
    // The next game's screen is up: play it.
    if (scenes->getCurrentType() == SCENE_GAME) {
        startNextGame();
        return;
    }
    // A rating prompt over the result screen is declined first: nothing under it hears a touch.
    RateLayer_Intercept* rate = liveScreen<RateLayer_Intercept>();
    MySprite* close = rate ? rate->getCloseButton() : nullptr;
    if (close && close->isRunning() && t - againTapAt_ > 1.0) {
        tap(close);
        againTapAt_ = t;
        return;
    }
    NewGameOverLayer* result = liveScreen<NewGameOverLayer>();
    MySprite* again = result ? result->getPlayButton() : nullptr;
    // "Play again" comes in a moment after the result screen.
    if (!rate && again && again->isRunning() && again->isVisible() && t - againTapAt_ > 1.0) {
        tap(again);
        againTapAt_ = t;
    } else if (waitedTooLong(t - overAt_, overWallAt_)) {
        finish(false, "autoplay: \"Play again\" did not start a new game");
    }
}

void Autoplay::afterLevel(double t) {
    SceneManager* scenes = SceneManager::getInstance();
    if (!gameCounted_) {
        if (!ScriptRunner::findVisibleNode(kLevelResult)) {
            if (waitedTooLong(t - overAt_, overWallAt_))
                finish(false, "autoplay: the level's result dialog did not come within " +
                                  std::to_string(static_cast<int>(kResultWait)) + " s of its end");
            return;
        }
        gameCounted_ = true;
        ++gamesPlayed_;
        finalScore_ = GameData::getInstance()->getCurScoreNum();
        if (gameEnd_)
            gameEnd_("autoplay: game " + std::to_string(gamesPlayed_) + ": " + levelResultText());
        if (gamesPlayed_ >= games_) {
            finish(true, "");
            return;
        }
        againTapAt_ = -10;
    }
    // The next level's screen is up (the ended one is either over or won): play it.
    if (activityLevelReady() && !ScriptRunner::findVisibleNode(kLevelResult)) {
        startNextGame();
        level_ = 0;
        return;
    }
    if (t - againTapAt_ <= 1.0)
        return;
    if (eng::Node* result = ScriptRunner::findVisibleNode(kLevelResult)) {
        if (eng::Node* next = visibleChildNamed(result, "btn_next")) {
            tap(next);
            againTapAt_ = t;
            return;
        }
    }
    if (scenes->getCurrentType() == SCENE_LEVEL_HOME) {
        // A special level's win leads to the map; the season's last level leaves nothing to play.
        const int next = GameData::getInstance()->getCurActivityLevel(0);
        if (!ActivityConfigMgr::getInstance()->getActivityConfigInfo(next)) {
            finish(true, "");
            return;
        }
        if (eng::Node* play = ScriptRunner::findVisibleNode("btn_play")) {
            tap(play);
            againTapAt_ = t;
            return;
        }
    }
    if (waitedTooLong(t - overAt_, overWallAt_))
        finish(false, "autoplay: \"btn_next\" did not start the next level");
}

void Autoplay::startNextGame() {
    phase_ = Phase::Waiting;
    overSeen_ = false;
    gameCounted_ = false;
    moves_ = 0;
    revives_ = 0;
    offerSeenAt_ = -1;
    refusals_ = 0;
    readySince_ = -1;
    deadSince_ = -1;
    lastProgressAt_ = -1;
    pieceInSlot_ = nullptr;
}

void Autoplay::startMove(double t) {
    const std::vector<Cell*>* cells = trayCells();
    Choice c = choose();
    if (c.slot < 0 && turnAPiece(t)) {
        deadSince_ = -1;
        return;
    }
    if (c.slot < 0) {
        // A dead board: the board's "over" follows at once, unless a stored rotation still counts.
        if (deadSince_ < 0)
            deadSince_ = t;
        else if (t - deadSince_ > kOverWait)
            finish(false, "autoplay: no piece fits and the game does not end (a rotation is left)");
        return;
    }
    deadSince_ = -1;
    if (!trayPieceTouchPoint(c.slot, from_) || !trayDropTouchPoint(c.slot, c.row, c.col, to_))
        return;
    current_ = c;
    pieceInSlot_ = cells && c.slot < static_cast<int>(cells->size()) ? (*cells)[c.slot] : nullptr;
    eng::Director::getInstance()->getInputDispatcher().touchBegan(kFinger, from_);
    phase_ = Phase::Holding;
    phaseAt_ = t;
    frame_ = 0;
}

bool Autoplay::turnAPiece(double t) {
    GameLayerData* d = GameLayerData::getIntance();
    GameBoard* board = d->getGameBoard();
    TouchBoard* tray = d->getTouchBoard();
    RotateButton* button = tray ? tray->getRotateButton() : nullptr;
    bool rotateMode = tray && tray->getRotateEnable();
    if (!board) {
        // An activity level: its tray's own rotate button and the activity's rotate uses.
        ActivityGameData* play = ActivityGameData::getIntance();
        ActivityTouchBoard* level = play->getActivityTouchBoard();
        board = play->getActivityGameBoard();
        button = level ? level->getRotateButton() : nullptr;
        rotateMode = level && level->getRotateEnable();
    }
    const std::vector<Cell*>* pieces = trayCells();
    // A piece turned round and round still fitting nowhere would turn forever.
    if (!board || !button || !pieces || turnTaps_ >= kMaxTurnTaps)
        return false;
    const BoardBits::Mask freeCells = ~board->getOccupancy() & BoardBits::allCells();
    const std::vector<Cell*>& cells = *pieces;
    int slot = -1;
    for (int s = 0; s < static_cast<int>(cells.size()) && slot < 0; ++s)
        for (int turn = 1; turn < 4 && slot < 0 && cells[s]; ++turn)
            if (BoardBits::any(BoardBits::fits(cells[s]->getShape(turn), freeCells)))
                slot = s;
    if (slot < 0)
        return false;
    eng::Vec2 at;
    if (rotateMode) {
        // In rotate mode a tap turns the piece a quarter; the next move looks again.
        if (!trayPieceTouchPoint(slot, at))
            return false;
    } else {
        // A rotation to spend (a star still flying to the button does not count yet): press it.
        if (button->getRotateNum() < 1 || !button->getParent() || button->getIsGameOver())
            return false;
        at = button->getParent()->convertToWorldSpace(button->getPosition());
    }
    auto& input = eng::Director::getInstance()->getInputDispatcher();
    input.touchBegan(kFinger, at);
    input.touchEnded(kFinger, at);
    ++turnTaps_;
    readySince_ = -1;
    lastProgressAt_ = t;
    return true;
}

void Autoplay::beforeFrame() {
    if (finished_)
        return;
    const double t = now();
    auto& input = eng::Director::getInstance()->getInputDispatcher();
    SceneManager* scenes = SceneManager::getInstance();
    GameLayerData* d = GameLayerData::getIntance();

    if (overSeen_) {
        if (phase_ == Phase::Holding || phase_ == Phase::Dragging)
            input.touchEnded(kFinger, to_);
        phase_ = Phase::Over;
        // A revive offer is taken; while it is up (and its video plays) the game is not over yet.
        if (takeReviveOffer(t)) {
            offerEndedAt_ = t;
            offerEndedWallAt_ = wallNow();
            if (waitedTooLong(t - overAt_, overWallAt_))
                finish(false, "autoplay: the revive offer did not end within " +
                                  std::to_string(static_cast<int>(kResultWait)) + " s");
            return;
        }
        if (level_ > 0)
            afterLevel(t);
        else if (games_ > 1)
            betweenGames(t);
        else if (scenes->getCurrentType() == SCENE_GAME_OVER)
            finish(true, "");
        else if (waitedTooLong(t - std::max(overAt_, offerEndedAt_),
                               std::max(overWallAt_, offerEndedWallAt_)))
            finish(false, "autoplay: the result screen did not come within " +
                              std::to_string(static_cast<int>(kResultWait)) + " s of the game's end");
        return;
    }

    // Stuck somewhere (a screen that never takes the tap, a tray that never settles): give up. While
    // a script drives the screens, the time before a game is the script's.
    const bool scriptsTurn = !tapsHomePlay_ && scenes->getCurrentType() != SCENE_GAME &&
                             scenes->getCurrentType() != SCENE_ACTIVITY_GAME;
    if (lastProgressAt_ < 0 || phase_ != Phase::Waiting || scriptsTurn)
        lastProgressAt_ = t;
    else if (t - lastProgressAt_ > kStall) {
        finish(false, "autoplay: nothing happened for " + std::to_string(static_cast<int>(kStall)) + " s");
        return;
    }

    switch (phase_) {
        case Phase::Waiting: {
            if (scenes->getCurrentType() == SCENE_ACTIVITY_GAME) {
                // The rules dialog can open over a level: it is read and closed.
                if (eng::Node* tips = ScriptRunner::findVisibleNode(kLevelTips)) {
                    eng::Node* close = visibleChildNamed(tips, "btn_close");
                    if (close && t - homeTapAt_ > 1.0) {
                        tap(close);
                        homeTapAt_ = t;
                        lastProgressAt_ = t;
                    }
                    readySince_ = -1;
                    return;
                }
                if (!activityLevelReady()) {
                    readySince_ = -1;
                    return;
                }
                if (level_ == 0) {
                    level_ = GameData::getInstance()->getCurActivityLevel(0);
                    levelWon_ = false;
                }
                if (readySince_ < 0)
                    readySince_ = t;
                if (t - readySince_ >= kSettle)
                    startMove(t);
                return;
            }
            if (scenes->getCurrentType() == SCENE_HOME) {
                if (!tapsHomePlay_)
                    return;
                // The manager's current layer is not held: while the loading view switches, it can
                // name a screen already removed. The screens in the main scene are the live ones.
                HomeView* home = liveScreen<HomeView>();
                eng::ui::Button* play = home ? home->getPlayButton() : nullptr;
                // The loading view covers the screen until the switch is done; tap once it is gone.
                if (play && play->isRunning() && t - homeTapAt_ > 1.0) {
                    tap(play);
                    homeTapAt_ = t;
                    lastProgressAt_ = t;
                }
                return;
            }
            TouchBoard* tray = d->getTouchBoard();
            GameBoard* board = d->getGameBoard();
            const bool ready = tray && board && scenes->getCurrentType() == SCENE_GAME &&
                               tray->getNumberOfRunningActions() == 0 &&
                               GameData::getInstance()->canOperate();
            if (!ready) {
                readySince_ = -1;
                return;
            }
            if (readySince_ < 0)
                readySince_ = t;
            if (t - readySince_ >= kSettle)
                startMove(t);
            return;
        }
        case Phase::Holding:
            if (++frame_ >= kHoldFrames) {
                phase_ = Phase::Dragging;
                frame_ = 0;
            }
            return;
        case Phase::Dragging: {
            ++frame_;
            const float k = static_cast<float>(frame_) / kDragFrames;
            input.touchMoved(kFinger, from_ + (to_ - from_) * k);
            if (frame_ >= kDragFrames) {
                input.touchEnded(kFinger, to_);
                phase_ = Phase::Released;
                phaseAt_ = t;
            }
            return;
        }
        case Phase::Released: {
            if (t - phaseAt_ < 0.05)
                return;
            const std::vector<Cell*>* cells = trayCells();
            const bool taken = !cells || current_.slot >= static_cast<int>(cells->size()) ||
                               (*cells)[current_.slot] != pieceInSlot_;
            if (taken) {
                ++moves_;
                refusals_ = 0;
                turnTaps_ = 0;
                if (moves_ >= kMoveLimit) {
                    finish(false, "autoplay: the game did not end after " + std::to_string(kMoveLimit) +
                                      " moves (a piece configuration that deals only single squares never "
                                      "ends; check the pack with --validate-assets)");
                    return;
                }
            } else if (++refusals_ >= 3) {
                finish(false, "autoplay: the board refused the same drop three times (slot " +
                                  std::to_string(current_.slot) + " at " + std::to_string(current_.row) +
                                  ", " + std::to_string(current_.col) + ")");
                return;
            }
            phase_ = Phase::Waiting;
            readySince_ = -1;
            return;
        }
        case Phase::Over:
            return;
    }
}
