// Feeds arbitrary text to the piece generator's configuration reader and to its shape check, then
// draws from whatever it accepted: no input may crash the reader, the check or a draw, and a text
// the check passes must give the draws levels and groups to draw from.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/generator/BaseCellTypeMgr.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {
class FuzzMgr : public BaseCellTypeMgr {
public:
    FuzzMgr() : BaseCellTypeMgr("FuzzMgr") {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::Random::get().seed(1);
    FuzzMgr mgr;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const bool usable = BaseCellTypeMgr::checkConfiguration(text, why);
    mgr.initWithData(text);
    if (usable && (mgr.getLevels().empty() || mgr.getIdGroups().empty()))
        __builtin_trap();
    for (int score : {0, 150, 1000, 100000}) {
        mgr.getCanRandomIds(score);
        mgr.setAdsLoadState(score > 500);
        for (int left = 0; left <= 2; ++left) mgr.getForceRandomIds(score, score / 2, left);
    }
    return 0;
}
