#include "dialogs/TipsDialog.h"

#include "data/GameData.h"
#include "dialogs/DialogTexts.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {
constexpr const char* kQuitFrame = "quit/btn_quit.png";
}  // namespace

TipsDialog::TipsDialog() {
    GameData::getInstance()->setIsWaitQuiting(true);
}

TipsDialog::~TipsDialog() {
    GameData::getInstance()->setIsWaitQuiting(false);
}

TipsDialog* TipsDialog::create() {
    return eng::makeAutoreleased<TipsDialog>();
}

bool TipsDialog::init() {
    if (!BasicDialog::init())
        return false;
    // Nothing under the dialog hears a touch while it is up; its own buttons are drawn above it
    // and hear first.
    eng::TouchListener* swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(swallow, this);
    return true;
}

void TipsDialog::initView() {
    BasicDialog::initView();  // the dim mask
    if (!bindCsb(kLayout))
        return;  // logged by bindCsb; the mask alone still leaves with the back key
    eng::Node* root = getRootNode();
    dialogBg = getNodeByPath("dialog_bg");
    titleBg = getNodeByPath("dialog_bg/title_bg");
    if (dialogBg) {
        // A little above the middle of the window, whatever its height.
        dialogBg->setPosition(winWidth_ * 0.5f - root->getPositionX(),
                              winHeight_ * 0.54f - 30.f - root->getPositionY());
    }
    if (titleBg) {
        if (eng::Sprite* title = DialogTexts::languageSprite("label_tips_title_")) {
            title->setName("title");
            title->setPosition(titleBg->getContentSize().width / 2, titleBg->getContentSize().height / 2);
            titleBg->addChild(title);
        }
    }
    if (eng::Node* box = getNodeByPath("dialog_bg/content")) {
        const eng::Size size = box->getContentSize();
        contentLabel = eng::Label::createWithTTF(content, DialogTexts::font(), 35.f, size,
                                                 eng::TextHAlign::Center, eng::TextVAlign::Center);
        if (contentLabel) {
            contentLabel->setLineSpacing(5.f);
            contentLabel->setTextColor(eng::Color4B(140, 35, 5, 255));
            contentLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            contentLabel->setPosition(size.width / 2, size.height / 2);
            box->addChild(contentLabel);
        }
    }
    // Without the quit picture there is no confirm button: the player can only play on (or use
    // the back key).
    if (!eng::SpriteFrameCache::get().getSpriteFrameByName(kQuitFrame)) {
        if (eng::Node* quit = getNodeByPath("dialog_bg/btn_quit")) {
            eng::logWarning("TipsDialog: no frame %s; the dialog has no confirm button", kQuitFrame);
            quit->setVisible(false);
        }
    }
}

void TipsDialog::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    if (node->getName() == "btn_quit")
        onOkClick();
    else if (node->getName() == "btn_playon")
        onCancelClick();
}

void TipsDialog::onOkClick() {
    eng::RefPtr<TipsDialog> keep(this);  // the callback may switch screens and drop the dialog
    if (okCallback)
        okCallback();
    close();
}

void TipsDialog::onCancelClick() {
    eng::RefPtr<TipsDialog> keep(this);
    if (cancelCallback)
        cancelCallback();
    close();
}
