#pragma once
// The asset pack being written: pictures by path (kept so sheets and the preview can reuse them),
// raw files, sprite sheets packed from pictures already drawn, character maps and bitmap fonts.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Draw.h"
#include "Picture.h"

namespace assetgen {

class Pack {
public:
    explicit Pack(std::string outDir) : outDir_(std::move(outDir)) {}

    // Keeps the picture under `path` and writes it as PNG (or JPEG for ".jpg").
    Picture& add(const std::string& path, std::unique_ptr<Picture> picture);
    // Keeps the picture for sheets and the preview without writing it as a file of its own.
    Picture& keep(const std::string& path, std::unique_ptr<Picture> picture);
    const Picture* find(const std::string& path) const;
    void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
    void writeText(const std::string& path, const std::string& text);

    // Packs the named pictures into one texture (the plist path with ".png") and writes the sheet
    // description at `plistPath`. Missing names are reported and skipped.
    void sheet(const std::string& plistPath, const std::vector<std::string>& frames);
    // A character map: `chars` drawn left to right in cells of glyphW x glyphH. `shown`, when given,
    // is what each cell draws instead (the game writes "/" in front of added points, and that cell
    // shows a plus sign).
    void charMap(const std::string& path, const std::string& chars, int glyphW, int glyphH, TextStyle style,
                 const std::string& shown = "");
    // An AngelCode BMFont (text format) at `fntPath` with its page picture beside it.
    void bitmapFont(const std::string& fntPath, const std::string& chars, TextStyle style);

    int errors() const { return errors_; }
    size_t fileCount() const { return files_; }
    size_t byteCount() const { return bytes_; }
    // Every path written, in order.
    const std::vector<std::string>& written() const { return written_; }
    const std::map<std::string, std::unique_ptr<Picture>>& pictures() const { return pictures_; }

private:
    std::string outDir_;
    std::map<std::string, std::unique_ptr<Picture>> pictures_;
    int errors_ = 0;
    size_t files_ = 0;
    size_t bytes_ = 0;
    std::vector<std::string> written_;
};

// Shelf packing of rectangles into a texture `maxWidth` wide; returns the texture height.
struct PackRect {
    std::string name;
    int w = 0, h = 0;
    int x = 0, y = 0;
};
int shelfPack(std::vector<PackRect>& rects, int maxWidth, int padding);

}  // namespace assetgen
