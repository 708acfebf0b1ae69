/*
 * Turns the manager's cup map into a paged grid of cells. The view step collects the widgets
 * already placed on each layout page into pages_, and updateView then tops each page up to twelve
 * cells, lays them out, hides them all and fills them from the map. That redraw runs when the view
 * is built, when the current page changes and when the manager's notification arrives, so it has
 * to be repeatable: cells are reused and only the missing ones are cloned. The page number picture
 * is kept in step separately by showPageNumber.
 */
#include "challenge/CupDisplayDialog.h"

#include <cstdio>
#include <string>

#include "app/GameNotify.h"
#include "app/SceneManager.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameConfig.h"
#include "data/NumberText.h"
#include "dialogs/ConfirmationLayout.h"
#include "dialogs/DialogNames.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"
#include "ui/Base/Toast.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {
constexpr int kFirstYear = 2021;

// Pictures are looked up in the sprite frame cache first, so a year or month without artwork is
// skipped.
bool hasFrame(const std::string& name) {
    return eng::SpriteFrameCache::get().getSpriteFrameByName(name) != nullptr;
}

}  // namespace

CupDisplayDialog* CupDisplayDialog::create() {
    return eng::makeAutoreleased<CupDisplayDialog>();
}

bool CupDisplayDialog::init() {
    if (!BasicDialog::init())
        return false;
    setName(DialogNames::kCupDisplay);
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

CupDisplayDialog::~CupDisplayDialog() {
    // The observer's lambda captures this, so the registration must not outlive the dialog.
    GameNotify::forgetAll(this);
}

// For example 1080x1920 gives 242, 1080x2160 gives 264 and 1080x2340 gives 286. Exact float
// comparison works here because whole pixel counts of this size are represented exactly. A width
// of zero or less takes the smallest step.
float CupDisplayDialog::rowStepFor(float width, float height) {
    if (width <= 0.f)
        return 242.f;
    if (height == 2.f * width)
        return 264.f;
    return height > 2.f * width ? 286.f : 242.f;
}

int CupDisplayDialog::getPageYear(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[page].year : 0;
}

void CupDisplayDialog::initData() {
    setKeyboardEnabled(true);
    DailyChallengeMgr::getInstance()->loadRemoteAchievementInfos();
}

void CupDisplayDialog::initView() {
    if (!bindCsb(kLayout))
        return;
    const eng::Size frame = eng::Director::getInstance()->getFrameSize();
    rowStep_ = rowStepFor(frame.width, frame.height);
    pageView_ = dynamic_cast<eng::ui::PageView*>(getNodeByPath("_root/PageView"));
    if (!pageView_) {
        eng::logWarning("CupDisplayDialog: %s has no \"_root/PageView\"; the hall shows no cups", kLayout);
        return;
    }
    pageView_->setInertiaScrollEnabled(false);
    pageView_->addEventListener([this](eng::Ref*, eng::ui::ScrollEvent) {
        const int page = static_cast<int>(pageView_->getCurrentPageIndex());
        // Scroll events also arrive while the page stays the same; this check keeps them from
        // rebuilding the grid each time.
        if (page == curPage_)
            return;
        curPage_ = page;
        updateView();
        showPageNumber(page);
    });
    for (size_t p = 0; p < pageView_->getPageCount(); ++p) {
        Page page;
        // The year comes only from the page's position: page 0 is 2021, page 2 is 2023. Adding a
        // page to the layout therefore adds a year.
        page.year = kFirstYear + static_cast<int>(p);
        eng::ui::Widget* holder = pageView_->getPage(p);
        for (eng::Node* child : holder->getChildren())
            if (auto* w = dynamic_cast<eng::ui::Widget*>(child)) {
                eng::logTrace("load: %s/%s", holder->getName().c_str(), w->getName().c_str());
                page.items.push_back(w);
            }
        pages_.push_back(std::move(page));
    }
    curPage_ = static_cast<int>(pageView_->getCurrentPageIndex());
    updateView();
    showPageNumber(curPage_);
    // The grid above was drawn from the cups the manager already holds; the service's answer
    // redraws it through onUpdateAchievementInfos.
    showToast(getLocalString("wait_network_tip"));
}

void CupDisplayDialog::initListeners() {
    GameNotify::observe(this, "update_achievement_infos",
                        [this](eng::Ref* p) { onUpdateAchievementInfos(p); });
}

void CupDisplayDialog::onUpdateAchievementInfos(eng::Ref*) {
    eng::logTrace("CupDisplayDialog::onUpdateAchievementInfos");
    updateView();
}

// Clones the page's first widget count times and appends the copies to both the node tree and
// items. A zero or negative count adds nothing, and a page without any widget is left alone
// because there is nothing to clone.
void CupDisplayDialog::addItems(int page, int count) {
    if (page < 0 || page >= static_cast<int>(pages_.size()) || pages_[page].items.empty())
        return;
    Page& p = pages_[page];
    eng::ui::Widget* templ = p.items.front();
    for (int i = 0; i < count; ++i) {
        eng::ui::Widget* item = templ->clone();
        if (!item)
            return;
        // The copy starts with a default cup and base; setCupInfo replaces them before the cell is
        // shown.
        if (auto* icon = dynamic_cast<eng::ui::ImageView*>(item->getChildByName("icon")))
            icon->loadTexture("img/challenge/cup/cup2021/cup10.png");
        if (auto* bot = dynamic_cast<eng::ui::ImageView*>(item->getChildByName("img_bot")))
            bot->loadTexture("img/challenge/cup/cup_bot.png");
        templ->getParent()->addChild(item);
        p.items.push_back(item);
    }
}

void CupDisplayDialog::clearCups() {
    for (Page& p : pages_)
        for (eng::ui::Widget* w : p.items) w->setVisible(false);
}

void CupDisplayDialog::updateView() {
    const std::map<int, AchievementInfo> cups = DailyChallengeMgr::getInstance()->getAchievementInfos();
    for (size_t page = 0; page < pages_.size(); ++page) {
        Page& p = pages_[page];
        if (p.items.empty())
            continue;
        // A page laid out with 9 widgets gets 3 clones on the first redraw and none later, as 12 -
        // 12 is 0.
        addItems(static_cast<int>(page), kCupsPerPage - static_cast<int>(p.items.size()));
        // Cell 0 is the anchor and keeps its own position, so repeated redraws don't drift. Cell 4
        // lands in column 1, row 1: one kColumnStep to the right and one rowStep_ down.
        const eng::Vec2 origin = p.items.front()->getPosition();
        for (size_t i = 0; i < p.items.size(); ++i)
            p.items[i]->setPosition(origin.x + static_cast<float>(i % 3) * kColumnStep,
                                    origin.y - static_cast<float>(i / 3) * rowStep_);
    }
    // Everything is hidden first, so slots that get no cup in this redraw don't keep showing an
    // earlier one.
    clearCups();
    for (Page& p : pages_) {
        size_t slot = 0;
        // Pass 0 places the unlocked cups and pass 1 the locked ones, with slot running on between
        // them. With only March and May unlocked they take slots 0 and 1, then January, February
        // and April take 2, 3 and 4.
        for (int pass = 0; pass < 2; ++pass)
            for (int month = 1; month <= 12; ++month) {
                // Map keys are year * 100 + month, so March 2021 is 202103. A month absent from
                // the map uses up no slot.
                auto it = cups.find(p.year * 100 + month);
                if (it == cups.end())
                    continue;
                const bool unlocked = it->second.unlocked;
                if ((pass == 0) != unlocked || slot >= p.items.size())
                    continue;
                setCupInfo(p.items[slot++], p.year, month, unlocked);
            }
    }
    if (eng::Node* bg = getNodeByPath("_root/bg"))
        bg->setScale(GameConfig::getInstance()->getBgScale());
    // The top and bottom pieces are placed half the window height either side of _root's origin,
    // so they follow the screen's height.
    if (eng::Node* top = getNodeByPath("_root/spr_top"))
        top->setPositionY(winHeight_ / 2);
    if (eng::Node* bottom = getNodeByPath("_root/spr_bottom"))
        bottom->setPositionY(-winHeight_ / 2);
    if (auto* title = dynamic_cast<eng::Sprite*>(getNodeByPath("_root/title")))
        if (eng::SpriteFrame* f = getLanguageFrame("title_trophyhall_"))
            title->setSpriteFrame(f);
    if (pageView_)
        curPage_ = static_cast<int>(pageView_->getCurrentPageIndex());
}

// Fills one cell and makes it visible as the last step. Without a cup picture it returns early,
// leaving the cell hidden as clearCups left it.
void CupDisplayDialog::setCupInfo(eng::Node* node, int year, int month, bool unlocked) {
    if (!node)
        return;
    const std::string picture = numberText("img/challenge/cup/cup%d/cup%d.png", year, month);
    if (!hasFrame(picture))
        return;
    if (auto* icon = dynamic_cast<eng::ui::ImageView*>(node->getChildByName("icon"))) {
        icon->loadTexture(picture);
        // Locked cups use the same picture, darkened by a tint; white restores the full colours
        // when a reused cell becomes unlocked.
        icon->setColor(unlocked ? eng::Color3B(255, 255, 255) : eng::Color3B(77, 77, 77));
    }
    if (auto* bot = dynamic_cast<eng::ui::ImageView*>(node->getChildByName("img_bot")))
        bot->loadTexture(std::string("img/challenge/cup/cup_bot") + (unlocked ? "" : "_grey") + ".png");
    if (eng::Node* date = node->getChildByName("date")) {
        // The layout's date node serves only as a placeholder giving the position and z-order for
        // the bitmap font label.
        date->setVisible(false);
        // Cells are reused, so the previous label is removed first; otherwise each redraw would
        // stack another one on top.
        if (eng::Node* old = node->getChildByName("date_label"))
            old->removeFromParent();
        eng::Label* label = eng::Label::createWithBMFont(
            unlocked ? "img/num_year.fnt" : "img/num_year_no.fnt", numberText("%04d-%02d", year, month));
        if (label) {
            label->setName("date_label");
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            label->setPosition(date->getPosition());
            node->addChild(label, date->getLocalZOrder());
        }
    }
    // The name is set again on every redraw because an unlock can move a month to a different
    // slot.
    node->setName(numberText("cup_%04d_%02d", year, month));
    node->setVisible(true);
}

void CupDisplayDialog::showPageNumber(int page) {
    if (auto* num = dynamic_cast<eng::Sprite*>(getNodeByPath("_root/num_curpage"))) {
        char buf[64];
        // Pictures count from 1, so page 0 shows page_num_1. If the frame is not in the cache, the
        // previous number stays.
        std::snprintf(buf, sizeof buf, "img/challenge/cup/page_num_%d.png", page + 1);
        if (hasFrame(buf))
            num->setSpriteFrame(buf);
    }
}

void CupDisplayDialog::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    switch (node->getTag()) {
        case kTagClose:
            onkeyBack();
            break;
        case kTagAchievements:
            DailyChallengeMgr::getInstance()->showStoreAchievent();
            break;
        case kTagLeft:
            // The arrows stop at the first and last page instead of wrapping round.
            if (pageView_ && pageView_->getCurrentPageIndex() > 0) {
                pageView_->scrollToPage(pageView_->getCurrentPageIndex() - 1);
                showPageNumber(static_cast<int>(pageView_->getCurrentPageIndex()) - 1);
            }
            break;
        case kTagRight:
            if (pageView_ && pageView_->getCurrentPageIndex() + 1 < pageView_->getPageCount()) {
                pageView_->scrollToPage(pageView_->getCurrentPageIndex() + 1);
                showPageNumber(static_cast<int>(pageView_->getCurrentPageIndex()) + 1);
            }
            break;
        default:
            break;
    }
}

void CupDisplayDialog::onkeyBack() {
    // Shown as a screen it goes back to the screen before; shown as a dialog it only closes.
    if (!close())
        SceneManager::getInstance()->goBack();
}
