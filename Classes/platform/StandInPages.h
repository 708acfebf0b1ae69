#pragma once
// The desktop stand-ins' web pages: what the game's openWebUrl does on the desktop. The home
// screen's terms-of-use and privacy links name either an address ("https://...") or a page of the
// pack ("pages/terms_of_use.txt"), which is what the settings give when unset.
//
// A pack page must be a plain relative path of the pack (no "..", no leading "/", no "\", no
// control characters); anything else is refused with a log line. The desktop app installs the hook
// that shows a page: in its own overlay, or in the system's browser. Headless runs and phone builds
// install none, so a page is logged and nothing else happens.
//
// Main thread only.

#include <functional>
#include <string>

class StandInPages {
public:
    // How the app shows a page: the address as the game asked for it, and for a pack page its file.
    using OpenHook = std::function<void(const std::string& url, const std::string& packFile)>;

    // Logs the request and hands it to the hook, if one is installed.
    static void open(const std::string& url);
    static void setOpenHook(OpenHook hook);
    static bool hasOpenHook();

    // True for "http://" and "https://" addresses.
    static bool isWebAddress(const std::string& url);
    // The full path of a pack page; empty (with the reason) for an unsafe path or a missing page.
    static std::string packFile(const std::string& url, std::string& why);

    // Starts the system's browser ("xdg-open") on one target, passed as one argument and never
    // through a shell; the child is reaped in the background. False when it could not be started.
    static bool launchBrowser(const std::string& target);

    StandInPages() = delete;
};
