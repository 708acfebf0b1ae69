/*
 * Draws a modal score panel over the running scene and takes it down again. show() drives it: it
 * finds the running scene, removes an overlay already open, creates a new one and adds it on top.
 * Everything visible is built once, inside initWithBoard(), from the entries read at that moment,
 * so changed scores appear only after another show(). The hook functions connect or disconnect
 * StandInBoard's show requests, and close() detaches the overlay from its scene.
 */
#include "LeaderboardOverlay.h"

#include <cstdio>
#include <vector>

#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "platform/StandInBoard.h"
#include "ui/widgets/GameFonts.h"

namespace {

constexpr const char* kFont = GameFonts::kDisplay;
constexpr const char* kPanel = "img/bg_dialog.png";
constexpr const char* kButton = "game/btn_violet.png";
constexpr const char* kButtonPressed = "game/btn_violet_pressed.png";
constexpr float kPanelWidth = 640.f;
constexpr float kPanelHeight = 780.f;
constexpr float kRowHeight = 48.f;

// The anchor follows the alignment, so the x a caller later sets is the text's left edge, centre
// or right edge. Null when the label cannot be made; callers then leave that text out.
eng::Label* text(const std::string& s, float size, eng::TextHAlign align, const eng::Color4B& color) {
    eng::Label* label =
        eng::Label::createWithTTF(s, kFont, size, eng::Size(), align, eng::TextVAlign::Center);
    if (!label)
        return nullptr;
    label->setTextColor(color);
    const float ax = align == eng::TextHAlign::Left ? 0.f : align == eng::TextHAlign::Right ? 1.f : 0.5f;
    label->setAnchorPoint(eng::Vec2(ax, 0.5f));
    return label;
}

// A comma goes before a digit when the digits left, counting it, are a multiple of three: in
// 1234567 that is at i = 1 (six left) and i = 4 (three left), giving 1,234,567. The i > 0 test
// keeps 123 from becoming ",123", and the sign is added last so it is never counted as a digit.
std::string grouped(int score) {
    std::string digits = std::to_string(score < 0 ? -score : score);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return (score < 0 ? "-" : "") + out;
}

}  // namespace

// On success the creation reference passes to autorelease, so a caller must add the overlay to a
// parent or retain it to keep it. On failure it is released here.
LeaderboardOverlay* LeaderboardOverlay::create(const std::string& board) {
    LeaderboardOverlay* overlay = new LeaderboardOverlay();
    if (overlay->initWithBoard(board)) {
        overlay->autorelease();
        return overlay;
    }
    overlay->release();
    return nullptr;
}

// Looks only among the scene's direct children, which is where show() puts the overlay; the cast
// gives null if a node of another type carries the name.
LeaderboardOverlay* LeaderboardOverlay::current() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<LeaderboardOverlay*>(scene->getChildByName(kName)) : nullptr;
}

LeaderboardOverlay* LeaderboardOverlay::show(const std::string& board) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) {
        eng::logWarning("leaderboard overlay: no running scene to show %s over", board.c_str());
        return nullptr;
    }
    // The old overlay goes before the new one is built, so current() has one to find. If create()
    // then fails, no overlay is left open.
    if (LeaderboardOverlay* open = current())
        open->removeFromParentAndCleanup(true);
    LeaderboardOverlay* overlay = create(board);
    if (!overlay)
        return nullptr;
    scene->addChild(overlay, kZOrder);
    eng::logInfo("leaderboard overlay: %s, %d entries", board.c_str(), overlay->getRowCount());
    return overlay;
}

void LeaderboardOverlay::installHook() {
    StandInBoard::setShowHook([](const std::string& board) { show(board); });
}

void LeaderboardOverlay::uninstallHook() {
    StandInBoard::setShowHook(nullptr);
}

bool LeaderboardOverlay::initWithBoard(const std::string& board) {
    if (!eng::Layer::init())
        return false;
    board_ = board;
    // current() finds the overlay by this name.
    setName(kName);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    setContentSize(win);

    // Stacking inside the overlay: the cover at -1, the panel with no order given, the player's
    // mark at 1, text at 2 and the button at 3.
    if (eng::LayerColor* dim = eng::LayerColor::create(eng::Color4B(0, 0, 0, 190), win.width, win.height))
        addChild(dim, -1);

    // The panel: the dialog picture, or a plain block when the pack lacks it.
    eng::Node* panel = eng::Sprite::create(kPanel);
    if (!panel) {
        eng::logWarning("leaderboard overlay: %s is missing, drawing a plain panel", kPanel);
        panel = eng::LayerColor::create(eng::Color4B(50, 44, 140, 255), kPanelWidth, kPanelHeight);
        if (!panel)
            return false;
        // The plain block is placed by its lower left corner, the picture in the other branch by
        // its centre.
        panel->setPosition((win.width - kPanelWidth) / 2.f, (win.height - kPanelHeight) / 2.f);
    } else {
        panel->setPosition(win.width / 2.f, win.height / 2.f);
    }
    panel->setName("leaderboard_panel");
    addChild(panel);
    // Lower left corner of a panel of the constant size, used for both kinds of panel; the
    // picture's own size is not consulted. A 720 by 1280 window gives (40, 250).
    const eng::Vec2 origin(win.width / 2.f - kPanelWidth / 2.f, win.height / 2.f - kPanelHeight / 2.f);
    const eng::Color4B white(255, 255, 255, 255);
    const eng::Color4B gold(255, 214, 90, 255);

    if (eng::Label* title = text("Leaderboard", 44.f, eng::TextHAlign::Center, gold)) {
        title->setPosition(origin.x + kPanelWidth / 2.f, origin.y + kPanelHeight - 60.f);
        title->setName("leaderboard_title");
        addChild(title, 2);
    }
    if (eng::Label* sub = text(board, 24.f, eng::TextHAlign::Center, eng::Color4B(210, 210, 255, 255))) {
        sub->setPosition(origin.x + kPanelWidth / 2.f, origin.y + kPanelHeight - 108.f);
        sub->setName("leaderboard_board");
        addChild(sub, 2);
    }

    const std::vector<StandInBoard::Entry> entries = StandInBoard::entries(board);
    const float left = origin.x + 50.f, right = origin.x + kPanelWidth - 50.f;
    // Centre line of the first row. Ten rows of 48 put the last one 602 below the panel's top, 178
    // above its bottom, clear of the button centred at 80.
    float y = origin.y + kPanelHeight - 170.f;
    // The best kMaxRows; a player ranked below them takes the last row, under the real rank.
    std::vector<size_t> order;
    for (size_t k = 0; k < entries.size() && order.size() < static_cast<size_t>(kMaxRows); ++k)
        order.push_back(k);
    // Runs only when entries remain beyond a full list, so back() has an element. With 25 entries
    // and the player at index 14, the tenth row shows that entry as "15.".
    for (size_t k = order.size(); k < entries.size(); ++k)
        if (entries[k].player)
            order.back() = k;
    int shown = 0;
    for (size_t k : order) {
        const StandInBoard::Entry& e = entries[k];
        const int rank = static_cast<int>(k) + 1;
        // Node names count rows on screen, while the rank comes from the index in entries: the
        // tenth row is leaderboard_row_9 even when it reads "15.".
        const std::string prefix = "leaderboard_row_" + std::to_string(shown);
        if (e.player) {
            if (eng::LayerColor* mark = eng::LayerColor::create(eng::Color4B(255, 196, 40, 210),
                                                                right - left + 30.f, kRowHeight - 6.f)) {
                // The mark reaches 15 beyond the text on each side and is centred on the row's
                // line, 21 above and 21 below.
                mark->setPosition(left - 15.f, y - (kRowHeight - 6.f) / 2.f);
                mark->setName("leaderboard_player_row");
                addChild(mark, 1);
            }
        }
        // The player's row: dark text on the gold mark.
        const eng::Color4B colour = e.player ? eng::Color4B(70, 34, 0, 255) : white;
        char rankText[16];
        std::snprintf(rankText, sizeof rankText, "%d.", rank);
        if (eng::Label* l = text(rankText, 30.f, eng::TextHAlign::Left, colour)) {
            l->setPosition(left, y);
            l->setName(prefix + "_rank");
            addChild(l, 2);
        }
        if (eng::Label* l = text(e.name, 30.f, eng::TextHAlign::Left, colour)) {
            l->setPosition(left + 80.f, y);
            l->setName(prefix + "_name");
            addChild(l, 2);
        }
        if (eng::Label* l = text(grouped(e.score), 30.f, eng::TextHAlign::Right, colour)) {
            l->setPosition(right, y);
            l->setName(prefix + "_score");
            addChild(l, 2);
        }
        y -= kRowHeight;
        ++shown;
    }
    rows_ = shown;
    if (entries.empty()) {
        if (eng::Label* l = text("No scores yet", 30.f, eng::TextHAlign::Center, white)) {
            l->setPosition(origin.x + kPanelWidth / 2.f, origin.y + kPanelHeight / 2.f);
            addChild(l, 2);
        }
    }

    eng::ui::Button* closeButton =
        eng::ui::Button::create(kButton, kButtonPressed, "", eng::ui::PictureSource::File);
    if (closeButton) {
        closeButton->setName(kCloseName);
        closeButton->setTitleText("Close");
        closeButton->setTitleFontName(kFont);
        closeButton->setTitleFontSize(36.f);
        closeButton->setPosition(eng::Vec2(origin.x + kPanelWidth / 2.f, origin.y + 80.f));
        closeButton->addClickEventListener([this](eng::Ref*) { close(); });
        addChild(closeButton, 3);
    } else {
        eng::logWarning("leaderboard overlay: no close button picture; the back key closes it");
    }
    return true;
}

void LeaderboardOverlay::close() {
    // A second call, once the overlay is detached, does nothing.
    if (!getParent())
        return;
    eng::logTrace("leaderboard overlay: closed %s", board_.c_str());
    // Removal can drop the scene's reference, the last one, while a button or key callback is
    // still running inside this object; keep holds it until the function returns.
    eng::RefPtr<LeaderboardOverlay> keep(this);
    removeFromParentAndCleanup(true);
}
