/*
 * Builds the common part of a confirmation dialog in steps that depend on each other. The dialog
 * takes over touches, lay binds its layout and hands back the panel and title nodes, and
 * addQuestion looks up the text box in that bound layout, so it has to come after lay. Nothing is
 * kept here between calls.
 */
#include "dialogs/ConfirmationLayout.h"

#include "dialogs/DialogTexts.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ui/Base/BasicLayer.h"

namespace ConfirmationLayout {

void swallowTouchesUnder(eng::Node* dialog) {
    eng::TouchListener* swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch; a listener that declines it would swallow nothing.
    swallow->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(swallow, dialog);
}

bool lay(BasicLayer* dialog, const char* layout, float winW, float winH, Panel& out) {
    if (!dialog->bindCsb(layout))
        return false;
    eng::Node* root = dialog->getRootNode();
    out.dialogBg = dialog->getNodeByPath("dialog_bg");
    out.titleBg = dialog->getNodeByPath("dialog_bg/title_bg");
    // Positions are relative to the parent, so the root's own offset is taken off. With the root
    // at 0 and a height of 1280 this gives 691.2 - 30 = 661.2, against a middle of 640.
    if (out.dialogBg) {
        // A little above the middle of the window, whatever its height.
        out.dialogBg->setPosition(winW * 0.5f - root->getPositionX(),
                                  winH * 0.54f - 30.f - root->getPositionY());
    }
    if (out.titleBg) {
        if (eng::Sprite* title = DialogTexts::languageSprite("label_tips_title_")) {
            title->setName("title");
            const eng::Size s = out.titleBg->getContentSize();
            title->setPosition(s.width / 2, s.height / 2);
            out.titleBg->addChild(title);
        }
    }
    return true;
}

eng::Label* addQuestion(BasicLayer* dialog, const std::string& text, float fontSize, float lineSpacing) {
    eng::Node* box = dialog->getNodeByPath("dialog_bg/content");
    if (!box)
        return nullptr;
    const eng::Size size = box->getContentSize();
    eng::Label* label = eng::Label::createWithTTF(text, DialogTexts::font(), fontSize, size,
                                                  eng::TextHAlign::Center, eng::TextVAlign::Center);
    if (!label)
        return nullptr;
    // A negative value, as kFontLineSpacing is, leaves the label's spacing untouched; 0 is a real
    // value and is applied.
    if (lineSpacing >= 0.f)
        label->setLineSpacing(lineSpacing);
    label->setTextColor(eng::Color4B(140, 35, 5, 255));
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(size.width / 2, size.height / 2);
    box->addChild(label);
    return label;
}

}  // namespace ConfirmationLayout
