#include "game/NewGameOverLayer.h"

#include <string>

#include "app/SceneManager.h"
#include "data/GameData.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "platform/CPlatformDelegate.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/GameFonts.h"

namespace {
constexpr const char* kDigits = "img/num_score.png";
constexpr const char* kFont = GameFonts::kDisplay;

eng::Label* text(const std::string& s, float size, const eng::Color4B& colour) {
    eng::Label* l = eng::Label::createWithTTF(s, kFont, size);
    if (l) {
        l->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        l->setTextColor(colour);
        l->enableShadow(eng::Color4B(0, 0, 0, 110), eng::Size(2, -2));
    }
    return l;
}
}  // namespace

NewGameOverLayer* NewGameOverLayer::create() {
    auto* layer = new NewGameOverLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool NewGameOverLayer::init() {
    if (!BasicLayer::init())
        return false;
    GameData* data = GameData::getInstance();
    data->setGameOverTimes(data->getGameOverTimes() + 1);
    data->setGamePlayedTimes(data->getGamePlayedTimes() + 1);
    data->setIsRotatePackOpen(data->getGamePlayedTimes() >=
                              CPlatformDelegate::getRemoteIntValue("Rotate_Gift_Unlock"));
    return true;
}

void NewGameOverLayer::initView() {
    setKeyboardEnabled(true);
    const float W = winWidth_, H = winHeight_;
    if (auto* dim = eng::LayerColor::create(eng::Color4B(10, 12, 36, 228), W, H))
        addChild(dim, 0);
    GameData* data = GameData::getInstance();
    const int score = data->getCurScoreNum();
    const int best = data->getBestScoreNum();

    if (eng::Sprite* cup =
            eng::Sprite::createWithSpriteFrameName(isNewRecord ? "over/new_best_cup.png" : "over/cup.png")) {
        cup->setPosition(W / 2, H * 0.70f);
        addChild(cup, 1);
    }
    if (eng::Label* title =
            text(isNewRecord ? "New best!" : "Game over", 64, eng::Color4B(255, 220, 120, 255))) {
        title->setPosition(W / 2, H * 0.84f);
        addChild(title, 2);
    }
    if (eng::Label* caption = text("SCORE", 34, eng::Color4B(190, 205, 255, 255))) {
        caption->setPosition(W / 2, H * 0.56f);
        addChild(caption, 2);
    }
    if (eng::Label* num = eng::Label::createWithCharMap(kDigits, 28, 41, '0')) {
        num->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        num->setString(std::to_string(score));
        num->setScale(2.0f);
        num->setPosition(W / 2, H * 0.50f);
        addChild(num, 2);
    }
    if (eng::Label* bestText = text("BEST  " + std::to_string(best), 38, eng::Color4B(255, 236, 170, 255))) {
        bestText->setPosition(W / 2, H * 0.42f);
        addChild(bestText, 2);
    }

    playButton =
        eng::ui::Button::create("new_common/challenge_btn.png", "new_common/challenge_btn_pressed.png");
    if (playButton) {
        playButton->setTitleText("Play again");
        playButton->setTitleFontName(GameFonts::kDisplay);
        playButton->setTitleFontSize(40);
        playButton->setPosition(eng::Vec2(W / 2, H * 0.30f));
        playButton->addClickEventListener([this](eng::Ref*) { onPlayAgainClicked(); });
        addChild(playButton, 3);
    }
    homeButton = eng::ui::Button::create("game/btn_violet.png", "game/btn_violet_pressed.png");
    if (homeButton) {
        homeButton->setPosition(eng::Vec2(W / 2, H * 0.30f - 150));
        homeButton->addClickEventListener([this](eng::Ref*) { onHomeClicked(); });
        if (eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("game/btn_home.png")) {
            const eng::Size bs = homeButton->getContentSize();
            icon->setPosition(bs.width / 2, bs.height / 2);
            homeButton->addChild(icon, 1);
        }
        addChild(homeButton, 3);
    }
}

void NewGameOverLayer::onPlayAgainClicked() {
    if (leaving)
        return;
    leaving = true;
    // The switch to the game is immediate and removes this screen while its button is handling
    // the click.
    eng::RefPtr<NewGameOverLayer> keep(this);
    Audio::getInstance()->playEffect("audio/click.mp3");
    GameData* data = GameData::getInstance();
    data->setReviveBeforeScore(0);
    data->setReviveLaterAddScore(0);
    // The saved game was discarded when the game ended, so the game screen starts a new one.
    SceneManager::getInstance()->replaceScene("GameLayer");
}

void NewGameOverLayer::onHomeClicked() {
    if (leaving)
        return;
    leaving = true;
    Audio::getInstance()->playEffect("audio/click.mp3");
    SceneManager::getInstance()->replaceScene("HomeLayer");
}
