/*
 * Provides the classic game's single generator instance and settles which configuration name it
 * plays. configNameFor tests the remote text in a fixed order (empty, not a plain name, no such
 * file), and each failed test logs one line and returns the shipped name. The name test comes
 * before the file lookup, so the lookup stays inside db/.
 */
#include "board/generator/CellTypeMgr.h"

#include "app/AssetCatalogue.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

CellTypeMgr* CellTypeMgr::getInstance() {
    static CellTypeMgr* instance = new CellTypeMgr();
    return instance;
}

namespace {
// A name that stays inside db/ and is a file name, not a path.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos)
        return false;
    // The unsigned type matters: as signed char, UTF-8 bytes above 0x7F would be negative and fail
    // the test against 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    return true;
}
}  // namespace

std::string CellTypeMgr::configNameFor(const std::string& remote) {
    const std::string fallback = AssetCatalogue::defaultPieceConfig();
    if (remote.empty()) {
        // An empty remote text means unset.
        eng::logInfo("CellTypeMgr: Types_cfg is unset; playing the shipped %s", configPath(fallback).c_str());
        return fallback;
    }
    if (!isPlainName(remote)) {
        eng::logWarning(
            "CellTypeMgr: Types_cfg \"%s\" is not a plain configuration name; playing the shipped %s",
            remote.c_str(), configPath(fallback).c_str());
        return fallback;
    }
    if (!eng::FileUtils::get().isFileExist(configPath(remote))) {
        eng::logWarning("CellTypeMgr: Types_cfg names %s, which does not exist; playing the shipped %s",
                        configPath(remote).c_str(), configPath(fallback).c_str());
        return fallback;
    }
    return remote;
}
