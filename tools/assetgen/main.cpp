// assetgen: draws the game's pictures, sheets, fonts and sounds into an asset folder.
//   assetgen --out DIR [--fonts DIR] [--display-font FILE] [--soundfont FILE.sf2] [--preview FILE.png]
// The output is the same bytes on every run; a manifest of what was written goes to
// DIR/asset_manifest.txt (one path a line) for the checks that walk the pack.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "Catalogue.h"
#include "Fonts.h"
#include "Pack.h"
#include "Sounds.h"

int main(int argc, char** argv) {
    std::string out, fontDir = assetgen::Fonts::kDefaultDir, preview;
    std::string displayFont = assetgen::Fonts::kDefaultDisplay,
                soundFont = assetgen::FontSynth::kDefaultSoundFont;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--fonts" && i + 1 < argc) {
            fontDir = argv[++i];
        } else if (a == "--display-font" && i + 1 < argc) {
            displayFont = argv[++i];
        } else if (a == "--soundfont" && i + 1 < argc) {
            soundFont = argv[++i];
        } else if (a == "--preview" && i + 1 < argc) {
            preview = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: assetgen --out DIR [--fonts DIR] [--display-font FILE] [--soundfont "
                         "FILE.sf2] [--preview FILE.png]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr,
                     "usage: assetgen --out DIR [--fonts DIR] [--display-font FILE] [--soundfont FILE.sf2] "
                     "[--preview FILE.png]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    assetgen::Fonts fonts(fontDir, displayFont);
    assetgen::Pack pack(out);
    assetgen::buildPictures(pack, fonts);
    assetgen::buildTexts(pack, fonts);
    assetgen::buildSheets(pack);
    fonts.shipDisplay(pack);
    assetgen::makeSounds(pack, soundFont);
    std::string manifest;
    for (const auto& path : pack.written()) manifest += path + "\n";
    pack.writeText("asset_manifest.txt", manifest);
    if (!preview.empty() && !assetgen::writePreview(pack, preview)) {
        std::fprintf(stderr, "assetgen: cannot write the preview %s\n", preview.c_str());
        return 1;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu files, %.1f KiB in %.0f ms%s\n", pack.fileCount(), pack.byteCount() / 1024.0,
                ms, fonts.fromFiles() ? "" : " (fallback font)");
    return pack.errors() == 0 ? 0 : 1;
}
