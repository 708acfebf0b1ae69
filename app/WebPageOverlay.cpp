/*
 * Shows a text page in a modal panel over the running scene and decides, for each page request,
 * between that panel and the system's browser. installHook registers the decision, show replaces
 * any open panel with a new one, and initWithPage splits the text into title and body and lays
 * them out. The open overlay is not stored anywhere: current finds it by its node name in the
 * running scene.
 */
#include "WebPageOverlay.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "platform/CPlatformDelegate.h"
#include "platform/StandInPages.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/GameFonts.h"

namespace {

constexpr const char* kPanel = "img/bg_dialog.png";
constexpr const char* kButton = "game/btn_violet.png";
constexpr const char* kButtonPressed = "game/btn_violet_pressed.png";
// The layout works from these sizes, not from the picture's, so the texts and button keep their
// places even if the panel picture is missing.
constexpr float kPanelWidth = 640.f;
constexpr float kPanelHeight = 780.f;
constexpr float kTextWidth = 540.f;
constexpr float kTextHeight = 560.f;

}  // namespace

// The new object starts with one reference. On success the autorelease pool takes it over, so the
// caller must add the overlay to a parent to keep it; on failure it is released here.
WebPageOverlay* WebPageOverlay::create(const std::string& url, const std::string& text) {
    auto* overlay = new WebPageOverlay();
    if (overlay->initWithPage(url, text)) {
        overlay->autorelease();
        return overlay;
    }
    overlay->release();
    return nullptr;
}

// Looks only among the scene's direct children, where show puts the overlay. The cast gives null
// if another kind of node has the name.
WebPageOverlay* WebPageOverlay::current() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<WebPageOverlay*>(scene->getChildByName(kName)) : nullptr;
}

WebPageOverlay* WebPageOverlay::show(const std::string& url, const std::string& text) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) {
        eng::logWarning("web page overlay: no running scene to show %s over", url.c_str());
        return nullptr;
    }
    // The old page goes first, so that two nodes never share the name current searches for.
    if (WebPageOverlay* open = current())
        open->removeFromParentAndCleanup(true);
    WebPageOverlay* overlay = create(url, text);
    if (!overlay)
        return nullptr;
    scene->addChild(overlay, kZOrder);
    return overlay;
}

void WebPageOverlay::installHook(bool headless) {
    // file is empty for an address on the web. For a page of the pack, url is also the name
    // FileUtils reads the text by.
    StandInPages::setOpenHook([headless](const std::string& url, const std::string& file) {
        // Read on every request, so a changed setting works without installing the hook again.
        const bool browser = CPlatformDelegate::getRemoteStringValue(kModeKey) == "browser";
        // This comes before the headless test, so scripts can still look at a pack page as long as
        // the mode is not "browser".
        if (!file.empty() && !browser) {
            show(url, eng::FileUtils::get().getString(url));
            return;
        }
        if (headless) {
            eng::logInfo("web page overlay: headless, no browser started for %s", url.c_str());
            return;
        }
        // Without a browser a page of the pack still shows here.
        if (!StandInPages::launchBrowser(file.empty() ? url : file) && !file.empty())
            show(url, eng::FileUtils::get().getString(url));
    });
}

void WebPageOverlay::uninstallHook() {
    StandInPages::setOpenHook(nullptr);
}

// Builds the whole page. A picture, label or button that cannot be created is left out, and only a
// failing Layer::init makes this return false.
bool WebPageOverlay::initWithPage(const std::string& url, const std::string& text) {
    if (!eng::Layer::init())
        return false;
    url_ = url;
    setName(kName);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    setContentSize(win);
    if (eng::LayerColor* dim = eng::LayerColor::create(eng::Color4B(0, 0, 0, 190), win.width, win.height))
        addChild(dim, -1);
    eng::Node* panel = eng::Sprite::create(kPanel);
    if (panel) {
        panel->setPosition(win.width / 2.f, win.height / 2.f);
        addChild(panel);
    }
    // The panel's lower left corner, from which the texts and button are placed: in a 720 x 1280
    // window it is (40, 250).
    const eng::Vec2 origin(win.width / 2.f - kPanelWidth / 2.f, win.height / 2.f - kPanelHeight / 2.f);

    // The first line is the page's title; an empty or unreadable page still shows and closes.
    std::string body = text;
    const size_t nl = body.find('\n');
    // "Terms\n\nText" gives the title "Terms" and, once the blank lines are dropped, the body
    // "Text". Without a line break the whole text becomes the title and the body is empty.
    title_ = body.substr(0, nl);
    body = nl == std::string::npos ? std::string() : body.substr(nl + 1);
    while (!body.empty() && (body[0] == '\n' || body[0] == '\r')) body.erase(0, 1);
    // The address stands in for a missing title, so the panel still says which page was asked for.
    if (title_.empty()) {
        eng::logWarning("web page overlay: %s is empty", url.c_str());
        title_ = url;
    }
    const std::string& font = MultiLanguageManager::getInstance()->getLanguageFont();
    if (eng::Label* t =
            eng::Label::createWithTTF(title_, GameFonts::kDisplay, 38.f, eng::Size(kTextWidth, 0.f),
                                      eng::TextHAlign::Center, eng::TextVAlign::Center)) {
        t->setName("web_page_title");
        t->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        t->setTextColor(eng::Color4B(255, 214, 90, 255));
        t->setPosition(origin.x + kPanelWidth / 2.f, origin.y + kPanelHeight - 66.f);
        addChild(t, 2);
    }
    // The largest size at which the whole text fits the panel.
    eng::Label* words = nullptr;
    // Tries 24 down to 14 in whole steps, wrapping at the fixed width and letting the height grow.
    // Labels that are too tall are never added to a parent. If even 14 does not fit, that last
    // label is used as it is.
    for (float size = 24.f; size >= 14.f; size -= 1.f) {
        words = eng::Label::createWithTTF(body, font, size, eng::Size(kTextWidth, 0.f), eng::TextHAlign::Left,
                                          eng::TextVAlign::Top);
        if (!words || words->getContentSize().height <= kTextHeight)
            break;
    }
    if (words) {
        words->setName("web_page_text");
        words->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        words->setTextColor(eng::Color4B(240, 236, 255, 255));
        // The top edge is anchored 116 below the panel's top, at 664 of 780. A text of the full
        // 560 therefore ends at 104, above the button's centre at 70.
        words->setPosition(origin.x + kPanelWidth / 2.f, origin.y + kPanelHeight - 116.f);
        addChild(words, 2);
    }
    eng::ui::Button* closeButton =
        eng::ui::Button::create(kButton, kButtonPressed, "", eng::ui::PictureSource::File);
    if (closeButton) {
        closeButton->setName(kCloseName);
        closeButton->setTitleText("Close");
        closeButton->setTitleFontName(GameFonts::kDisplay);
        closeButton->setTitleFontSize(36.f);
        closeButton->setPosition(eng::Vec2(origin.x + kPanelWidth / 2.f, origin.y + 70.f));
        // Capturing this without a reference works because the button is a child of the overlay.
        closeButton->addClickEventListener([this](eng::Ref*) { close(); });
        addChild(closeButton, 3);
    }
    return true;
}

// Does nothing once the overlay has no parent, so the button and the back key may both ask for it.
void WebPageOverlay::close() {
    if (!getParent())
        return;
    // The scene may hold the last reference; this one keeps the object alive until the function
    // returns.
    eng::RefPtr<WebPageOverlay> keep(this);
    removeFromParentAndCleanup(true);
}
