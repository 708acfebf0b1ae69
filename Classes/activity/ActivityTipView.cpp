/*
 * Shows the activity's rules as a dialog: create loads the demonstration's files, init names the
 * dialog, and initView fills the nodes of the layout. Each node is looked up and tested by itself,
 * so a layout that lacks one still shows the others.
 */
#include "activity/ActivityTipView.h"

#include "data/GameData.h"
#include "dialogs/ConfirmationLayout.h"
#include "dialogs/DialogNames.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Text.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {
constexpr float kTextWidth = 540.f;
}

ActivityTipView* ActivityTipView::create() {
    ResourceHandler* res = ResourceHandler::getInstance();
    res->toloadImage(kArmaturePicture);
    res->toloadArmature(kArmatureFile);
    return eng::makeAutoreleased<ActivityTipView>();
}

bool ActivityTipView::init() {
    if (!BasicDialog::init())
        return false;
    setName(DialogNames::kActivityTip);
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

void ActivityTipView::initView() {
    BasicDialog::initView();  // the dim mask
    // Without the layout none of the nodes below can be found, so only the mask is set up.
    if (!bindCsb(kLayout))
        return;
    if (eng::Node* root = getNodeByPath("root")) {
        root->setScale(1.f);
        // A small pop: the scale set above gives it a known start, then it grows to 1.05 and
        // settles back at 1.
        root->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.05f), eng::ScaleTo::create(0.1f, 1.f)));
    }
    // With no frame for the language, the layout's own title picture stays.
    if (auto* title = dynamic_cast<eng::Sprite*>(getNodeByPath("root/title")))
        if (eng::SpriteFrame* f = getLanguageFrame("label_tips_"))
            title->setSpriteFrame(f);
    if (eng::Node* holder = getNodeByPath("root/ani_node")) {
        demo_ = eng::Armature::create(kArmature);
        if (demo_) {
            holder->addChild(demo_);
            demo_->play(kMotion, 1);
        } else {
            eng::logWarning("ActivityTipView: no armature %s; the rules show no demonstration",
                            kArmatureFile);
        }
    }
    if (auto* text = dynamic_cast<eng::ui::Text*>(getNodeByPath("root/describe_txt"))) {
        text->setTextAreaWidth(kTextWidth);
        text->setString(getLocalString("activity_tip"));
    }
}

void ActivityTipView::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (node && node->getTag() == kTagClose)
        onBtnClose();
}

void ActivityTipView::onBtnClose() {
    close();
}

// Counted here and not in onBtnClose, so that a close which bypasses the button is counted too.
void ActivityTipView::onOutAnimalFinish() {
    BasicDialog::onOutAnimalFinish();
    if (GameData::getInstance()->isGameMode(GameMode::Activity))
        CPlatformDelegate::doEventByName("activity_level_guide_close");
}
