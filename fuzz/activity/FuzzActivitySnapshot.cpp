// Feeds arbitrary text to the snapshot reader. Beyond not crashing: the board never outgrows the
// board, the tray holds at most three slots with a colour for each type, at most three mark lists
// of at most nine marks, and a snapshot written back reads and writes the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "activity/ActivityConfigMgr.h"
#include "engine/Log.h"

namespace {

// Square entries are written as the picture followed by the kind digit; only those read back whole.
bool writable(const ActivityConfigInfo& s) {
    for (size_t i = 0; i < s.boardFileNums.size(); ++i)
        if (s.boardFileNums[i] < 0 || s.boardFileNums[i] > 99999999 || s.boardActivityTypes[i] < 0 ||
            s.boardActivityTypes[i] > 9)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto snap = ActivityConfigMgr::parseSnapshot(text);
    if (!snap)
        return text.empty() ? 0 : (std::abort(), 0);
    if (snap->boardFileNums.size() != snap->boardActivityTypes.size() || snap->boardFileNums.size() > 100 ||
        snap->trayTypes.size() != snap->trayFileNums.size() || snap->trayTypes.size() > 3 ||
        snap->trayTargets.size() != 3)
        std::abort();
    for (const auto& marks : snap->trayTargets)
        if (marks.size() > 9)
            std::abort();
    if (!writable(*snap))
        return 0;
    const int type = snap->levelType == 1 ? 1 : 2;
    const std::string once = ActivityConfigMgr::encodeSnapshot(*snap, type);
    const auto back = ActivityConfigMgr::parseSnapshot(once);
    if (!back || ActivityConfigMgr::encodeSnapshot(*back, type) != once)
        std::abort();
    return 0;
}
