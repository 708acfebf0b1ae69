/*
 * Lays text out as a list of textured rectangles and queues them for drawing. The text comes from
 * one of three sources: a string rasterised to a texture, a bitmap font's pages, or a picture cut
 * into a grid of equal cells. Setters that affect geometry store their value and call relayout,
 * which rebuilds the list, the line count and the node's content size; colour and shadow are read
 * only in draw and need no new layout. Glyph rectangles are in node space with y going up, while
 * their texture rectangles count down from the top.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Log.h"
#include "engine/RenderQueue.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "render/BMFontData.h"
#include "render/TextRaster.h"

namespace eng {

namespace {
enum class Kind { TTF, BMFont, CharMap };
constexpr float kFallbackBitmapSize = 24.f;  // a missing bitmap font is drawn in TrueType at this size
}  // namespace

// Holds the settings of all three kinds side by side; kind decides which of them the layout reads.
// The Label owns it through a plain pointer and deletes it in its destructor.
struct Label::Impl {
    Kind kind = Kind::TTF;
    // TrueType
    std::string fontPath, resolvedFont;
    float fontSize = 24.f;
    RefPtr<Texture2D> textTexture;
    // Bitmap font
    std::string fntPath;
    // The label's own share keeps the font and its page textures alive as long as the label needs
    // them, whatever happens to the cache.
    std::shared_ptr<BMFontData> bmfont;
    // Character map
    RefPtr<Texture2D> mapTexture;
    int itemWidth = 0, itemHeight = 0, startChar = 0;

    Size dimensions;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    float lineSpacing = 0.f;
    float maxLineWidth = 0.f;
    Color4B textColor{255, 255, 255, 255};
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 128};
    Size shadowOffset{2.f, -2.f};
    bool fontOk = true;

    std::vector<LabelGlyph> glyphs;
    int lines = 0;
};

Label::Label() : impl_(new Impl) {}

Label::~Label() {
    delete impl_;
}

bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                            const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    Label* l = makeAutoreleased<Label>();
    l->initWithTTF(text, fontPath, fontSize, dimensions, hAlign, vAlign);
    return l;
}

// Can be called again on a live label: it replaces font, text, box and alignment but leaves line
// spacing, maximum line width and shadow as they were. It returns true even if the font could not
// be used; hasFont gives that result.
bool Label::initWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                        const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    Impl& m = *impl_;
    m.kind = Kind::TTF;
    m.fontPath = fontPath;
    m.resolvedFont = TextRasterizer::resolveFont(fontPath);
    // A zero or negative size becomes 1, so the rasteriser is not asked for an empty font.
    m.fontSize = fontSize > 0.f ? fontSize : 1.f;
    m.dimensions = dimensions;
    m.hAlign = hAlign;
    m.vAlign = vAlign;
    text_ = text;
    relayout();
    return true;
}

void Label::setTextLanguage(const std::string& tag) {
    TextRasterizer::setLanguage(tag);
}

const std::string& Label::getTextLanguage() {
    return TextRasterizer::language();
}

Label* Label::createWithBMFont(const std::string& fntPath, const std::string& text, TextHAlign hAlign,
                               float maxLineWidth) {
    Label* l = makeAutoreleased<Label>();
    Impl& m = *l->impl_;
    m.fntPath = fntPath;
    m.bmfont = BMFontData::load(fntPath);
    m.hAlign = hAlign;
    m.maxLineWidth = maxLineWidth;
    if (m.bmfont) {
        m.kind = Kind::BMFont;
    } else {
        // The text still shows, in the system font; the font's fault was logged when it was read.
        m.kind = Kind::TTF;
        m.resolvedFont = TextRasterizer::resolveFont("");
        // From here on the label behaves as TrueType in every respect: setFontSize works on it and
        // draw applies the text colour.
        m.fontSize = kFallbackBitmapSize;
    }
    l->text_ = text;
    l->relayout();
    return l;
}

// Only prepares the map. The text stays empty and nothing is laid out until setString or another
// setter calls relayout.
Label* Label::createWithCharMap(const std::string& picturePath, int itemWidth, int itemHeight,
                                int startChar) {
    Label* l = makeAutoreleased<Label>();
    Impl& m = *l->impl_;
    m.kind = Kind::CharMap;
    m.mapTexture = TextureCache::get().addImage(picturePath);
    if (itemWidth <= 0 || itemHeight <= 0) {
        logWarning("Label: character map '%s' has a bad glyph size %dx%d", picturePath.c_str(), itemWidth,
                   itemHeight);
        // This flag makes layoutBitmap return before it divides the picture's size by the cell
        // size, which could be zero here.
        m.fontOk = false;
    }
    m.itemWidth = itemWidth;
    m.itemHeight = itemHeight;
    m.startChar = startChar;
    return l;
}

void Label::setString(const std::string& text) {
    // Equal text is skipped only if glyphs exist. A label with an empty list is laid out again,
    // which is cheap and covers one that has had no layout yet.
    if (text == text_ && !impl_->glyphs.empty())
        return;
    text_ = text;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    impl_->textColor = color;
}

const Color4B& Label::getTextColor() const {
    return impl_->textColor;
}

void Label::setDimensions(float width, float height) {
    impl_->dimensions = Size(width, height);
    relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    impl_->hAlign = h;
    impl_->vAlign = v;
    relayout();
}

void Label::setLineSpacing(float spacing) {
    impl_->lineSpacing = spacing;
    relayout();
}

// For bitmap fonts and character maps this is just the default of 24, since setFontSize ignores
// those kinds.
float Label::getFontSize() const {
    return impl_->fontSize;
}

float Label::getLineSpacing() const {
    return impl_->lineSpacing;
}

void Label::enableShadow(const Color4B& color, const Size& offset) {
    impl_->shadow = true;
    impl_->shadowColor = color;
    impl_->shadowOffset = offset;
}

void Label::disableShadow() {
    impl_->shadow = false;
}

// Wraps bitmap font text, and TrueType text whose box has no fixed width. Character maps break
// only at newlines.
void Label::setMaxLineWidth(float width) {
    impl_->maxLineWidth = width;
    relayout();
}

void Label::setFontSize(float size) {
    if (impl_->kind != Kind::TTF || size <= 0.f)
        return;
    impl_->fontSize = size;
    relayout();
}

// The reference stays valid for the label's life, but each relayout replaces the contents, so
// don't keep pointers to single glyphs.
const std::vector<LabelGlyph>& Label::getGlyphs() const {
    return impl_->glyphs;
}

int Label::getLineCount() const {
    return impl_->lines;
}

// For TrueType this is the result of the last rasterising, and for a character map whether the
// cell size was usable. A label that fell back from a missing bitmap font reports on the fallback
// font.
bool Label::hasFont() const {
    return impl_->fontOk;
}

// The list is emptied first because both layouts only append and may return early, and an early
// return must not leave glyphs of the old text behind.
void Label::relayout() {
    impl_->glyphs.clear();
    impl_->lines = 0;
    if (impl_->kind == Kind::TTF)
        layoutTTF();
    else
        layoutBitmap();
}

void Label::layoutTTF() {
    Impl& m = *impl_;
    // A fixed box width takes precedence over the maximum line width as the wrapping limit.
    float wrap = m.dimensions.width > 0.f ? m.dimensions.width : m.maxLineWidth;
    TextRaster raster;
    m.fontOk = TextRasterizer::rasterize(text_, m.resolvedFont, static_cast<int>(std::lround(m.fontSize)),
                                         wrap, m.lineSpacing, m.hAlign, raster);
    // The glyph list is already empty at this point, so no entry refers to the old texture when it
    // is let go.
    m.textTexture = nullptr;
    Size box(m.dimensions.width > 0.f ? m.dimensions.width : static_cast<float>(raster.width),
             m.dimensions.height > 0.f ? m.dimensions.height : static_cast<float>(raster.height));
    // Set before the early return, so text without pixels still gives the node its fixed box size.
    Node::setContentSize(box);
    m.lines = static_cast<int>(raster.lines.size());
    if (raster.width == 0 || raster.height == 0)
        return;
    m.textTexture =
        Texture2D::createWithPixels(raster.width, raster.height, std::move(raster.rgba), "<label>");
    // With a box 100 high and a block of 40, blockBottom is 60 for top, 0 for bottom and 30 for
    // centre.
    const float h = static_cast<float>(raster.height);
    // The text block sits in the box by the vertical alignment; lines keep their place in the block.
    float blockBottom = m.vAlign == TextVAlign::Top      ? box.height - h
                        : m.vAlign == TextVAlign::Bottom ? 0.f
                                                         : (box.height - h) * 0.5f;
    float blockLeft = 0.f;
    // With a box 100 wide and a raster of 140, extra is 40: left alignment starts at 0, right at
    // -40 and centre at -20.
    if (raster.width > box.width) {
        // An unwrapped line longer than a fixed box overflows by the alignment.
        float extra = static_cast<float>(raster.width) - box.width;
        blockLeft = m.hAlign == TextHAlign::Left    ? 0.f
                    : m.hAlign == TextHAlign::Right ? -extra
                                                    : -extra * 0.5f;
    }
    // One quad per line, as wide as the whole raster, since the rasteriser was given the
    // horizontal alignment. The line's y counts down from the raster's top and is flipped for the
    // node: with blockBottom 60 and h 40, a line at y 0 with height 20 gets local y 80, so its top
    // edge is at 100.
    for (const Rect& line : raster.lines) {
        LabelGlyph g;
        g.texture = m.textTexture.get();
        g.texRect = Rect(0, line.origin.y, static_cast<float>(raster.width), line.size.height);
        g.local = Rect(blockLeft, blockBottom + h - line.origin.y - line.size.height,
                       static_cast<float>(raster.width), line.size.height);
        m.glyphs.push_back(g);
    }
}

// Works in two passes. The first walks a pen along the code points and collects glyphs with their
// line number and the width of each line; the second, once the box is known, shifts each glyph by
// the alignment and turns y upward. They can't be merged, because aligning a line needs its final
// width.
void Label::layoutBitmap() {
    Impl& m = *impl_;
    std::vector<int> cps = decodeUtf8(text_);
    struct Placed {
        LabelGlyph g;
        int line;
    };
    std::vector<Placed> placed;
    // Starts with one line, so an empty text still counts as one line high. The vector must grow
    // together with the line counter, which indexes it.
    std::vector<float> lineWidths(1, 0.f);
    float lineHeight = 0.f;
    float pen = 0.f;
    int line = 0;
    int prev = -1;

    if (m.kind == Kind::CharMap) {
        if (!m.fontOk || !m.mapTexture) {
            Node::setContentSize(Size());
            return;
        }
        lineHeight = static_cast<float>(m.itemHeight) + m.lineSpacing;
        // Whole cells only: a strip at the right or bottom edge narrower than a cell is ignored.
        const int cols = m.mapTexture->getPixelsWide() / m.itemWidth;
        const int rows = m.mapTexture->getPixelsHigh() / m.itemHeight;
        for (int cp : cps) {
            if (cp == '\n') {
                lineWidths.push_back(0.f);
                ++line;
                pen = 0.f;
                continue;
            }
            // With startChar 48 and 10 columns, code point 65 gives k = 17, which is column 7 of
            // row 1. If the picture is smaller than one cell, cols * rows is 0, so the range check
            // also keeps the modulo from dividing by zero.
            int k = cp - m.startChar;
            // A character the map does not hold leaves its cell empty.
            if (k >= 0 && k < cols * rows) {
                LabelGlyph g;
                g.texture = m.mapTexture.get();
                g.codepoint = cp;
                g.texRect = Rect(static_cast<float>((k % cols) * m.itemWidth),
                                 static_cast<float>((k / cols) * m.itemHeight),
                                 static_cast<float>(m.itemWidth), static_cast<float>(m.itemHeight));
                g.local = Rect(pen, 0.f, static_cast<float>(m.itemWidth), static_cast<float>(m.itemHeight));
                placed.push_back({g, line});
            }
            pen += static_cast<float>(m.itemWidth);
            lineWidths[line] = pen;
        }
    } else {
        const BMFontData& f = *m.bmfont;
        lineHeight = static_cast<float>(f.lineHeight) + m.lineSpacing;
        // Word-wise wrapping at the maximum line width: a word that crosses it starts the next line.
        size_t wordStart = 0;  // index into placed where the current word begins
        float wordPen = 0.f;
        for (int cp : cps) {
            if (cp == '\n') {
                lineWidths.push_back(0.f);
                ++line;
                pen = 0.f;
                // Forgetting the previous character keeps kerning from reaching across the line
                // break.
                prev = -1;
                wordStart = placed.size();
                wordPen = 0.f;
                continue;
            }
            // A character the font lacks is shown as its question mark; if that is missing too,
            // the character is skipped without moving the pen or changing prev.
            const BMGlyph* g = f.glyph(cp);
            if (!g)
                g = f.glyph('?');
            if (!g)
                continue;
            if (prev >= 0)
                pen += static_cast<float>(f.kerningFor(prev, cp));
            if (cp == ' ') {
                wordStart = placed.size() + 1;
                wordPen = pen + static_cast<float>(g->xadvance);
            }
            float right = pen + static_cast<float>(g->xoffset + g->width);
            // A space never causes a break, and neither does a glyph at the start of a line, so a
            // glyph wider than the limit stays where it is and no empty line is made for it.
            if (m.maxLineWidth > 0.f && right > m.maxLineWidth && cp != ' ' && pen > 0.f) {
                // Move the word so far to a new line.
                float shift = wordPen;
                if (wordStart >= placed.size() || shift <= 0.f) {
                    wordStart = placed.size();
                    shift = pen;
                }
                lineWidths[line] = shift;
                lineWidths.push_back(0.f);
                ++line;
                for (size_t i = wordStart; i < placed.size(); ++i) {
                    placed[i].line = line;
                    placed[i].g.local.origin.x -= shift;
                }
                pen -= shift;
                wordPen = 0.f;
                wordStart = placed.size();
            }
            if (g->width > 0 && g->height > 0 && cp != ' ') {
                LabelGlyph lg;
                lg.codepoint = cp;
                // A page number past the loaded pages gives no texture. The glyph is then left
                // out, but the pen still advances, so the rest of the line keeps its place.
                lg.texture = g->page < static_cast<int>(f.pages.size()) ? f.pages[g->page].get() : nullptr;
                lg.texRect = Rect(static_cast<float>(g->x), static_cast<float>(g->y),
                                  static_cast<float>(g->width), static_cast<float>(g->height));
                // y measured down from the line's top for now; turned y-up below.
                lg.local = Rect(pen + static_cast<float>(g->xoffset), static_cast<float>(g->yoffset),
                                static_cast<float>(g->width), static_cast<float>(g->height));
                if (lg.texture)
                    placed.push_back({lg, line});
            }
            pen += static_cast<float>(g->xadvance);
            // The width is the pen position after the advance, not the glyph's right edge, so it
            // includes the last character's side spacing.
            lineWidths[line] = pen;
            prev = cp;
        }
    }

    m.lines = static_cast<int>(lineWidths.size());
    float maxW = 0.f;
    for (float w : lineWidths) maxW = std::max(maxW, w);
    // Each box side is taken from the fixed dimensions if positive, otherwise from the text
    // itself.
    Size box(m.dimensions.width > 0.f ? m.dimensions.width : maxW,
             m.dimensions.height > 0.f ? m.dimensions.height : lineHeight * static_cast<float>(m.lines));
    Node::setContentSize(box);
    const float blockH = lineHeight * static_cast<float>(m.lines);
    // The y of the block's upper edge. With a box 100 high and a block of 40 it is 100 for top, 40
    // for bottom and 70 for centre.
    float top = m.vAlign == TextVAlign::Top      ? box.height
                : m.vAlign == TextVAlign::Bottom ? blockH
                                                 : (box.height + blockH) * 0.5f;
    for (Placed& p : placed) {
        float lw = lineWidths[p.line];
        // A line of 60 in a box of 100 moves by 0, 40 or 20 for left, right or centre. A line
        // wider than the box gets a negative shift for right and centre and sticks out on the
        // left.
        float dx = m.hAlign == TextHAlign::Left    ? 0.f
                   : m.hAlign == TextHAlign::Right ? box.width - lw
                                                   : (box.width - lw) * 0.5f;
        float lineTop = top - lineHeight * static_cast<float>(p.line);
        LabelGlyph g = p.g;
        float downFromTop = m.kind == Kind::CharMap ? 0.f : g.local.origin.y;
        g.local.origin.x += dx;
        g.local.origin.y = lineTop - downFromTop - g.local.size.height;
        m.glyphs.push_back(g);
    }
}

void Label::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (impl_->glyphs.empty())
        return;
    const Impl& m = *impl_;
    const Color3B& dc = getDisplayedColor();
    const uint8_t op = getDisplayedOpacity();
    // TrueType text takes its text colour; bitmap glyphs keep their own colours, tinted by the node.
    Color4B base = m.kind == Kind::TTF ? m.textColor : Color4B(255, 255, 255, 255);
    // Channels are multiplied as fractions of 255 and rounded down: 200 under a node tint of 128
    // gives 100.
    Color4B color(static_cast<uint8_t>(base.r * dc.r / 255), static_cast<uint8_t>(base.g * dc.g / 255),
                  static_cast<uint8_t>(base.b * dc.b / 255), static_cast<uint8_t>(base.a * op / 255));
    // All shadow quads are queued before the first text quad, so no letter's shadow is queued
    // after its neighbour. The shadow's alpha is scaled by the final text alpha, so it fades with
    // the node: 128 at a text alpha of 128 becomes 64.
    if (m.shadow) {
        Color4B sc(m.shadowColor.r, m.shadowColor.g, m.shadowColor.b,
                   static_cast<uint8_t>(m.shadowColor.a * color.a / 255));
        for (const LabelGlyph& g : m.glyphs) {
            Rect r = g.local;
            r.origin.x += m.shadowOffset.width;
            r.origin.y += m.shadowOffset.height;
            queue.addQuad(g.texture, nodeToWorld, r, QuadSource{g.texRect}, sc);
        }
    }
    for (const LabelGlyph& g : m.glyphs)
        queue.addQuad(g.texture, nodeToWorld, g.local, QuadSource{g.texRect}, color);
}

}  // namespace eng
