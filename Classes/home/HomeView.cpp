#include "home/HomeView.h"

#include <string>

#include "app/SceneManager.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "game/GameLayerData.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ScreenBackground.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/GameFonts.h"

namespace {
constexpr const char* kFont = GameFonts::kDisplay;
}

HomeView* HomeView::create() {
    auto* v = new HomeView();
    if (!v->init()) {
        v->release();
        return nullptr;
    }
    v->autorelease();
    return v;
}

void HomeView::initData() {
    setKeyboardEnabled(true);
}

void HomeView::initView() {
    const float W = winWidth_, H = winHeight_;
    addScreenBackground(this, eng::Size(W, H), 10);
    if (eng::Sprite* logo = eng::Sprite::createWithSpriteFrameName("img/load/logo.png")) {
        logo->setPosition(W / 2, H * 0.66f);
        addChild(logo, 1);
    }
    const int best = GameData::getInstance()->getBestScoreNum();
    if (best > 0) {
        const std::string text = getLocalString("home_best") + "  " + std::to_string(best);
        if (eng::Label* l =
                eng::Label::createWithTTF(text, MultiLanguageManager::getInstance()->getLanguageFont(), 40)) {
            l->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            l->setTextColor(eng::Color4B(255, 232, 160, 255));
            l->enableShadow(eng::Color4B(0, 0, 0, 110), eng::Size(2, -2));
            l->setPosition(W / 2, H * 0.50f);
            addChild(l, 2);
        }
    }
    GameLayerData* saved = GameLayerData::getIntance();
    // The label follows the stored game, not what was read at start-up: a game left for home with
    // the back key was saved move by move since then.
    saved->loadGameInfo();
    playButton =
        eng::ui::Button::create("new_common/challenge_btn.png", "new_common/challenge_btn_pressed.png");
    if (playButton) {
        playButton->setTitleText(getLocalString(saved->hasGameSaveStatus() ? "home_continue" : "home_play"));
        playButton->setTitleFontName(GameFonts::kDisplay);
        playButton->setTitleFontSize(48);
        playButton->setName("btn_play");
        playButton->setPosition(eng::Vec2(W / 2, H * 0.38f));
        playButton->addClickEventListener([this](eng::Ref*) { onPlayClicked(); });
        addChild(playButton, 2);
        // A gentle breathing invites the first tap.
        playButton->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(0.6f, 1.04f), eng::ScaleTo::create(0.6f, 1.f))));
    }
    if (saved->getIsLoadingReplace())
        saved->setIsLoadingReplace(false);
}

void HomeView::onPlayClicked() {
    if (leaving)
        return;
    leaving = true;
    Audio::getInstance()->playEffect("audio/click.mp3");
    // The store may hold a newer saved game than the one read at start-up (a game left for home).
    GameLayerData::getIntance()->loadGameInfo();
    GameData::getInstance()->setGameMode(GameMode::Classic);
    SceneManager::getInstance()->replaceScene("GameLayer");
    CPlatformDelegate::doEventByName("home_classicmode_click");
}

void HomeView::onkeyBack() {
    // The rating prompt is not one of the manager's dialogs: the key takes it away itself.
    eng::Node* rate = getChildByName(DialogNames::kRate);
    if (!rate && getParent())
        rate = getParent()->getChildByName(DialogNames::kRate);
    if (rate) {
        rate->removeFromParent();
        CPlatformDelegate::doEventByName("quit_ignore");
        return;
    }
    DialogMgr* dialogs = DialogMgr::getInstance();
    if (dialogs->closeTop())
        return;
    // A dialog still popping in (or going) refuses to close; a quick second press must not stack a
    // second question over the first.
    if (getParent() && getParent()->getChildByName(DialogNames::kQuit))
        return;
    dialogs->clear();
    dialogs->show(DialogNames::kQuit);
}
