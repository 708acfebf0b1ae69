// TouchBoard: the first-run lesson's piece and its animated hand.
#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/TouchBoard.h"
#include "board/TutorialSteps.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "game/GameLayerData.h"

namespace {

constexpr const char* kHandPicture = "game/hand.png";
constexpr const char* kHandSchedule = "tutorialHand";
constexpr int kHandZOrder = 101;
// The fingertip sits a little below the point it shows.
const eng::Vec2 kFingerOffset(0.f, -20.f);

}  // namespace

bool TouchBoard::checkTutorialCellAvailable(Cell* piece) const {
    return piece && piece->getType() ==
                        TutorialSteps::step(GameLayerData::getIntance()->getTutorialStep()).expectedType;
}

void TouchBoard::createNextCellsByTutorial() {
    const int step = GameLayerData::getIntance()->getTutorialStep();
    const TutorialSteps::Step& st = TutorialSteps::step(step);
    Cell* piece = Cell::create(st.trayType, st.pieceColour, ROTATE_DIRECTION_0, false);
    if (!piece)
        return;
    const int slot = getTutorialSlot();
    // Placed at the slot's point at half size and tagged with the slot, as every dealt piece.
    setCellAt(slot, piece);
    nextCellsFileNum[slot] = piece->getFileNum();
    nextCellsType[slot] = piece->getType();
    if (step >= 1)
        showTutorialHand(0.f);
    piece->setIsPlaceaAvailable(checkTutorialCellAvailable(piece));
}

void TouchBoard::removeTutorialHand() {
    if (!tutorialHand)
        return;
    tutorialHand->stopAllActions();
    tutorialHand->removeFromParent();
    tutorialHand = nullptr;
}

void TouchBoard::scheduleTutorialHand(float delay) {
    unschedule(kHandSchedule);
    scheduleOnce([this](float dt) { showTutorialHand(dt); }, delay, kHandSchedule);
}

void TouchBoard::showTutorialHand(float) {
    if (touching)
        return;
    removeTutorialHand();
    GameLayerData* layerData = GameLayerData::getIntance();
    const int slot = getTutorialSlot();
    Cell* piece = slot < static_cast<int>(nextCellsVec.size()) ? nextCellsVec[slot] : nullptr;
    eng::Node* screen = getParent();
    if (layerData->getIsToturialGuided() || !piece || !screen)
        return;

    eng::Sprite* hand = eng::Sprite::create(kHandPicture);
    hand->setAnchorPoint(eng::Vec2(0.38f, 1.f));
    screen->addChild(hand, kHandZOrder);
    tutorialHand = hand;

    const int step = layerData->getTutorialStep();
    const TutorialSteps::Step& st = TutorialSteps::step(step);
    const eng::Vec2 atPiece = screen->convertToNodeSpace(convertToWorldSpace(piece->getPosition()));
    GameBoard* board = layerData->getGameBoard();
    const bool drag = step < TutorialSteps::kStepCount - 1 || piece->getType() == st.expectedType;
    if (drag && board) {
        // From the piece to the head square's target cell and back, pressing on the way there.
        const eng::Vec2 from = atPiece + kFingerOffset;
        const eng::Vec2 to = screen->convertToNodeSpace(
            board->convertToWorldSpace(GameBoard::getPositionByRowCol(st.headTarget.row, st.headTarget.col)));
        hand->setPosition(from);
        hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(0.2f, 0.8f), eng::MoveTo::create(1.f, to), eng::DelayTime::create(0.1f),
            eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.f), eng::MoveTo::create(0.2f, from)),
            eng::DelayTime::create(1.f))));
        return;
    }
    // Tapping: on the rotate button until rotate mode is on, then on the piece to turn it.
    const eng::Vec2 at = rotateEnable ? atPiece : screen->convertToNodeSpace(getRotateButtonGlobalPos());
    hand->setPosition(at + kFingerOffset);
    hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0.5f, 0.8f), eng::ScaleTo::create(0.5f, 1.f), eng::DelayTime::create(0.2f))));
}
