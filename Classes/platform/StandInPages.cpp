/*
 * Decides whether a requested web page may be shown and hands it to the installed hook. open
 * passes http and https addresses on as they are and turns other text into a pack file through
 * packFile; a refused path or a missing hook ends in a log line. launchBrowser stands apart from
 * that path and starts the system browser as a child process.
 */
#include "platform/StandInPages.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

extern char** environ;

namespace {
StandInPages::OpenHook g_hook;
}  // namespace

bool StandInPages::isWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

std::string StandInPages::packFile(const std::string& url, std::string& why) {
    why.clear();
    if (url.empty()) {
        why = "the address is empty";
        return "";
    }
    if (url[0] == '/' || url.find('\\') != std::string::npos || url.find(':') != std::string::npos) {
        why = "not a path inside the pack";
        return "";
    }
    // The bytes are read as unsigned, so UTF-8 bytes from 0x80 up do not turn negative and count
    // as control characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) {
            why = "the path holds a control character";
            return "";
        }
    // No part of the path may climb out of the pack.
    size_t from = 0;
    // The bound includes the end of the text so that a closing slash yields one more, empty part:
    // for "pages/" the last round starts at 6, finds "" and refuses the path.
    while (from <= url.size()) {
        const size_t to = url.find('/', from);
        const std::string part = url.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (part == ".." || part == "." || part.empty()) {
            why = "the path has an empty, \".\" or \"..\" part";
            return "";
        }
        if (to == std::string::npos)
            break;
        from = to + 1;
    }
    const std::string full = eng::FileUtils::get().fullPathForFilename(url);
    if (full.empty())
        why = "the pack has no such page";
    return full;
}

void StandInPages::open(const std::string& url) {
    std::string file;
    if (!isWebAddress(url)) {
        std::string why;
        file = packFile(url, why);
        if (file.empty()) {
            eng::logWarning("platform stand-in: web page '%s' not shown: %s", url.c_str(), why.c_str());
            return;
        }
    }
    if (!g_hook) {
        eng::logInfo("platform stand-in: web page %s (no window to show it in)", url.c_str());
        return;
    }
    eng::logInfo("platform stand-in: web page %s", url.c_str());
    OpenHook hook = g_hook;  // the hook may replace itself
    hook(url, file);
}

void StandInPages::setOpenHook(OpenHook hook) {
    g_hook = std::move(hook);
}

bool StandInPages::hasOpenHook() {
    return static_cast<bool>(g_hook);
}

bool StandInPages::launchBrowser(const std::string& target) {
    std::vector<char> program(std::begin("xdg-open"), std::end("xdg-open"));
    std::vector<char> argument(target.begin(), target.end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself. Success means only that the launcher started,
    // not that a page opened.
    const int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (err != 0) {
        eng::logWarning("platform stand-in: the system browser could not be started for %s", target.c_str());
        return false;
    }
    // The browser lives on its own; only its launcher's exit is collected.
    std::thread([pid]() {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated; giving up there would leave the
        // finished child as a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
