#pragma once
// The classic game's piece generator ("db/<Types_cfg>.json").

#include "board/generator/BaseCellTypeMgr.h"

class CellTypeMgr : public BaseCellTypeMgr {
public:
    static CellTypeMgr* getInstance();

    // The configuration name to use for the remote "Types_cfg" text: the text itself when it is the
    // plain name of a configuration that exists ("db/<name>.json"; no "/", "\\", "..", control
    // characters or empty text), else the shipped default, with one log line saying why.
    static std::string configNameFor(const std::string& remote);
    // "db/<name>.json".
    static std::string configPath(const std::string& name) { return "db/" + name + ".json"; }

private:
    CellTypeMgr() : BaseCellTypeMgr("CellTypeMgr") {}
};
