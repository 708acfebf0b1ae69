// GameBoard: the first-run lesson's prepared boards, their blinking target squares and the skip
// button. The drop's cell check and the resolution of a lesson move live with the drop itself.
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/SceneManager.h"
#include "board/Cell.h"
#include "board/GameBoard.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "board/TouchBoard.h"
#include "board/TutorialSteps.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "game/NewGameTopLayer.h"
#include "platform/CPlatformDelegate.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/MySprite.h"

namespace {

constexpr const char* kSkipBtn = "skipBtn";
// The skip button's picture, named for input scripts (`press btn_skip`); a tap on its centre is a
// tap on the button.
constexpr const char* kSkipPicture = "btn_skip";
constexpr uint8_t kTargetOpacity = 100;
constexpr uint8_t kTargetFaded = 20;

}  // namespace

void GameBoard::createBoardInTutorial() {
    const TutorialSteps::Step& st = TutorialSteps::step(GameLayerData::getIntance()->getTutorialStep());
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const int k = r * kSide + c;
            const int colour = st.colours[k];
            if (colour < 1)
                continue;
            Grid* g = Cell::createGird(colour);
            if (!g)
                continue;
            g->setPosition(getPositionByRowCol(r, c));
            g->changeStarGridStatus(st.stars[k] == 1);
            g->setRow(r);
            g->setCol(c);
            addChild(g, 1);
            setGird(r, c, g);
        }
    }
    removeTutorialTargets();
    for (const Pos& p : st.targets) {
        Grid* g = Cell::createGird(st.targetColour);
        if (!g)
            continue;
        g->setPosition(getPositionByRowCol(p.row, p.col));
        g->changeStarGridStatus(false);
        addChild(g, 1);
        guideCells.push_back(g);
        g->setOpacity(kTargetOpacity);
        g->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::FadeTo::create(0.5f, kTargetFaded), eng::FadeTo::create(0.5f, kTargetOpacity))));
    }
}

void GameBoard::removeTutorialTargets() {
    // They came from the pool; handing them back also takes them off the board.
    std::vector<Grid*> targets;
    targets.swap(guideCells);
    for (Grid* g : targets)
        if (g)
            GameCache::getInstance()->pushGrid(g);
}

void GameBoard::createNextTutorialStep(float) {
    createBoardInTutorial();
    if (TouchBoard* tray = GameLayerData::getIntance()->getTouchBoard())
        tray->createNextCellsByTutorial();
}

void GameBoard::addSkipButton() {
    eng::Sprite* picture = createLanguageSprite("label_giveup_title_");
    eng::Size size = picture->getContentSize();
    if (size.width < 1.f || size.height < 1.f) {
        eng::logWarning(
            "GameBoard: no language picture label_giveup_title_; the skip button keeps its "
            "place without it");
        size = eng::Size(160.f, 64.f);
    }
    MySprite* button = MySprite::createEmpty(
        size, [this](eng::Ref* sender) { onSkipClicked(sender); }, CLICK_EFFECT_SCALE);
    if (!button)
        return;
    button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    picture->setPosition(size.width / 2, size.height / 2);
    picture->setName(kSkipPicture);
    button->addChild(picture);
    button->setName(kSkipBtn);
    button->setPosition(size.width / 2 + 16.f, 626.f);
    addChild(button, 10);
}

void GameBoard::onSkipClicked(eng::Ref*) {
    GameLayerData* layerData = GameLayerData::getIntance();
    if (layerData->getIsToturialGuided())
        return;
    CPlatformDelegate::doEventByName("game_course_skip");
    GameLayer* screen = layerData->getGameLayer();
    if (NewGameTopLayer* bar = screen ? screen->getNewGameTopLayer() : nullptr) {
        bar->onGameRestart(nullptr);
        return;
    }
    // A board shown without its score bar still lets the player out of the lesson.
    eng::logWarning("GameBoard: no score bar to restart the game; the lesson ends without it");
    layerData->setIsToturialGuided(true);
    GameNotify::post(GameEvents::kToturialFinish);
    SceneManager::getInstance()->replaceScene("GameLayer");
}
