#pragma once
// The desktop's web pages: a page of the pack (the terms of use, the privacy policy) shown over the
// running scene, as a phone's browser would show the game's page. Node "web_page_overlay": a dim
// cover, a panel with the page's first line as its title and the rest as wrapped text, and the
// close button "btn_web_page_close". The button and the back key close it; every touch on it is
// swallowed.
//
// installHook() makes it the stand-ins' page hook (StandInPages): a pack page opens here, or in the
// system's browser when the setting "standin.web_pages" is "browser" (here after all when no browser
// starts); an address on the web goes to the browser. Headless runs never start a browser: they log
// the page and, for a pack page, still open the overlay (scripts can look at it). Main thread.

#include <string>

#include "ModalOverlay.h"

class WebPageOverlay : public ModalOverlay {
public:
    static constexpr const char* kName = "web_page_overlay";
    static constexpr const char* kCloseName = "btn_web_page_close";
    static constexpr const char* kModeKey = "standin.web_pages";
    static constexpr int kZOrder = 200000;

    // Opens the page text over the running scene, replacing an overlay already open.
    static WebPageOverlay* show(const std::string& url, const std::string& text);
    static WebPageOverlay* current();
    static void installHook(bool headless);
    static void uninstallHook();

    static WebPageOverlay* create(const std::string& url, const std::string& text);
    bool initWithPage(const std::string& url, const std::string& text);
    void close() override;

    const std::string& getUrl() const { return url_; }
    const std::string& getTitle() const { return title_; }

    WebPageOverlay() = default;

protected:
    ~WebPageOverlay() override = default;

private:
    std::string url_;
    std::string title_;
};
