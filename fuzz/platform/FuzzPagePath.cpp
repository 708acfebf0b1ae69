// Feeds arbitrary text as a page address, as the remote settings of the home screen's links may
// give one. The pack holds one page, "pages/a.txt" (and a file beside the pack): whatever the text
// holds, it is taken as a page exactly when it names that page plainly, never by a detour ("./",
// "//", "..", an absolute path), and a refused text always says why.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileUtils.h"
#include "platform/StandInPages.h"

namespace {
std::string g_base;

void removePack() {
    std::error_code ec;
    std::filesystem::remove_all(g_base, ec);
}

const std::string& pack() {
    static const std::string root = [] {
        char dir[] = "/tmp/corvanta-fuzz-pages-XXXXXX";
        if (!mkdtemp(dir))
            std::abort();
        const std::string base = dir;
        g_base = base;
        std::atexit(removePack);
        std::string r = base + "/pack";
        std::error_code ec;
        std::filesystem::create_directories(r + "/pages", ec);
        std::ofstream(r + "/pages/a.txt") << "Title\n\nText.\n";
        std::ofstream(base + "/outside.txt") << "not a page\n";
        eng::FileUtils::get().setAssetRoots({r});
        return r;
    }();
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = pack();
    const std::string url(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::string file = StandInPages::packFile(url, why);
    if (file.empty() == why.empty())
        std::abort();
    if (!file.empty() && (url != "pages/a.txt" || file.compare(0, root.size(), root) != 0))
        std::abort();
    if (url == "pages/a.txt" && file.empty())
        std::abort();
    return 0;
}
