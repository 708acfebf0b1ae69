#pragma once
// Writes layout and animation files into the test's data directory and serves them as assets.

#include <string>

#include "engine/FileUtils.h"
#include "support/TestEnv.h"

namespace test {

class AssetFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::get().setAssetRoots({dataDir()});
    }
    void writeAsset(const std::string& name, const std::string& text) {
        ASSERT_TRUE(kit::writeFile(dataDir() + "/" + name, text)) << name;
    }
};

// A small layout: a panel with two buttons (one with a "sign"), a sprite and a label; a timeline
// with "get" (frames 0..20, "show_end" at 20) and "out" (20..40, "finish" at 40).
inline const char* kDialogLayout = R"({
  "version": 1,
  "root": {"kind": "Node", "name": "root", "size": [720, 1280], "children": [
    {"kind": "Panel", "name": "_root", "size": [600, 400], "position": [60, 440], "children": [
      {"kind": "Button", "name": "btn_ok", "tag": 7, "normal": "ok.png", "pressed": "ok_on.png",
       "position": [150, 80], "size": [200, 90], "children": [
        {"kind": "Sprite", "name": "sign", "frame": "sign.png"}]},
      {"kind": "Button", "name": "btn_close", "tag": 8, "normal": "close.png", "position": [450, 80],
       "size": [200, 90]},
      {"kind": "Text", "name": "num_curpage", "text": "1/3", "fontSize": 30, "percentPosition": [0.5, 0.9]},
      {"kind": "Node", "children": [{"kind": "Sprite", "name": "star", "frame": "star.png"}]}
    ]}
  ]},
  "timeline": {"fps": 60, "duration": 40,
    "animations": [{"name": "get", "start": 0, "end": 20}, {"name": "out", "start": 20, "end": 40}],
    "events": [{"frame": 20, "name": "show_end"}, {"frame": 40, "name": "finish"}],
    "tracks": [
      {"node": "_root", "property": "scale", "keys": [
        {"frame": 0, "value": [0.5, 0.5], "ease": "linear"}, {"frame": 20, "value": [1, 1]},
        {"frame": 40, "value": [0, 0]}]},
      {"node": "_root", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 10, "value": 255}]},
      {"node": "_root/btn_close", "property": "visible", "keys": [{"frame": 0, "value": false},
        {"frame": 15, "value": true}]}
    ]}
})";

}  // namespace test
