#include "game/NewGameTopLayer.h"

#include <string>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/SceneManager.h"
#include "data/GameData.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "game/GameLayerData.h"
#include "ui/widgets/Audio.h"

namespace {
constexpr const char* kDigits = "img/num_score.png";
constexpr int kDigitW = 28, kDigitH = 41;
}  // namespace

NewGameTopLayer* NewGameTopLayer::create(const eng::Size& size) {
    auto* bar = new NewGameTopLayer();
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->setContentSize(size);
    bar->initView();
    bar->autorelease();
    return bar;
}

NewGameTopLayer::~NewGameTopLayer() {
    GameNotify::forgetAll(this);
}

bool NewGameTopLayer::init() {
    if (!eng::Node::init())
        return false;
    GameData* data = GameData::getInstance();
    gameMode = data->getGameMode();
    curScoreNum = gameMode == GameMode::Classic ? GameLayerData::getIntance()->getSavedGameScore() : 0;
    data->setCurScoreNum(curScoreNum);
    bestAtStart = curBestScoreNum = data->getBestScoreNum();
    score = curScoreNum;
    // A restored game already above the best has its record and never announces it again.
    isNewRecord = bestAtStart < curScoreNum;
    GameNotify::observe(this, GameEvents::kScore, [this](eng::Ref* p) { onScoreUpdated(p); });
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRevive, [this](eng::Ref* p) { onGameReviveNotified(p); });
    GameNotify::observe(this, GameEvents::kRestartGame, [this](eng::Ref* p) { onGameRestart(p); });
    return true;
}

void NewGameTopLayer::initView() {
    const eng::Size s = getContentSize();
    if (eng::Sprite* bg = eng::Sprite::create("img/board/top_bg.png")) {
        bg->setPosition(s.width / 2, s.height / 2);
        addChild(bg, 0);
    } else {
        eng::logWarning("NewGameTopLayer: no img/board/top_bg.png; the bar has no background");
    }
    // Best on the left with its cup, score on the right, both panels centred in their half.
    auto panel = [this, s](const char* frame, float x) -> eng::Node* {
        eng::Sprite* p = eng::Sprite::createWithSpriteFrameName(frame);
        if (!p)
            return nullptr;
        p->setPosition(x, s.height / 2 - 8);
        addChild(p, 1);
        return p;
    };
    eng::Node* bestPanel = panel("game/best_bg.png", s.width * 0.27f);
    eng::Node* scorePanel = panel("game/score_bg.png", s.width * 0.62f);
    if (bestPanel) {
        if (eng::Sprite* cup = eng::Sprite::createWithSpriteFrameName("game/cup.png")) {
            cup->setPosition(30, bestPanel->getContentSize().height / 2);
            bestPanel->addChild(cup);
        }
    }
    bestLabel = eng::Label::createWithCharMap(kDigits, kDigitW, kDigitH, '0');
    scoreLabel = eng::Label::createWithCharMap(kDigits, kDigitW, kDigitH, '0');
    if (bestLabel) {
        bestLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        bestLabel->setScale(0.8f);
        if (bestPanel) {
            const eng::Size ps = bestPanel->getContentSize();
            bestLabel->setPosition(ps.width / 2 + 24, ps.height / 2);
            bestPanel->addChild(bestLabel);
        } else {
            bestLabel->setPosition(s.width * 0.27f, s.height / 2);
            addChild(bestLabel, 2);
        }
        bestLabel->setString(std::to_string(curBestScoreNum));
    }
    if (scoreLabel) {
        scoreLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        if (scorePanel) {
            const eng::Size ps = scorePanel->getContentSize();
            scoreLabel->setPosition(ps.width / 2, ps.height / 2);
            scorePanel->addChild(scoreLabel);
        } else {
            scoreLabel->setPosition(s.width * 0.62f, s.height / 2);
            addChild(scoreLabel, 2);
        }
        scoreLabel->setString(std::to_string(curScoreNum));
    }
}

void NewGameTopLayer::onScoreUpdated(eng::Ref* payload) {
    // Held to the score range, so a stray payload cannot overflow the roll-up arithmetic below.
    const int points = GameData::addScore(GameNotify::intOf(payload, 0), 0);
    GameData* data = GameData::getInstance();
    score = GameData::addScore(score, points);
    if (gameMode == GameMode::Classic && GameLayerData::getIntance()->getIsToturialGuided() && !isNewRecord &&
        bestAtStart > 0 && score > bestAtStart) {
        isNewRecord = true;
        Audio::getInstance()->playEffect("audio/newRecord.mp3");
        GameNotify::post(GameEvents::kNewBest);
    }
    scoreStep = points > 60 ? (points + 59) / 60 : 1;
    const int best = data->getBestScoreNum();
    bestStep = score > best ? (score - best + 59) / 60 : 0;
    // The store holds the score before the board writes the saved game of this move.
    data->setCurScoreNum(score);
    if (score > best)
        data->setBestScoreNum(score);
    schedule([this](float dt) { onScoreUpdating(dt); }, 0.016f, "score_roll");
}

void NewGameTopLayer::onScoreUpdating(float) {
    if (curScoreNum < score) {
        curScoreNum += scoreStep;
        if (bestStep > 0)
            curBestScoreNum += bestStep;
        if (curScoreNum >= score) {
            curScoreNum = score;
            if (bestStep > 0)
                curBestScoreNum = score;
        }
    }
    if (scoreLabel)
        scoreLabel->setString(std::to_string(curScoreNum));
    if (bestLabel && gameMode == GameMode::Classic && bestStep > 0)
        bestLabel->setString(std::to_string(curBestScoreNum));
    if (curScoreNum >= score)
        unschedule("score_roll");
}

void NewGameTopLayer::onGameRestart(eng::Ref*) {
    if (isGameOver)
        return;
    GameLayerData* layerData = GameLayerData::getIntance();
    layerData->cleanGameInfo();
    GameData* data = GameData::getInstance();
    data->setReviveBeforeScore(0);
    data->setReviveLaterAddScore(0);
    if (!layerData->getIsToturialGuided()) {
        layerData->setIsToturialGuided(true);
        GameNotify::post(GameEvents::kToturialFinish);
    }
    SceneManager::getInstance()->replaceScene("GameLayer");
}

void NewGameTopLayer::onExit() {
    unscheduleAllCallbacks();
    eng::Node::onExit();
}
