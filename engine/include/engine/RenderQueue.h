#pragma once
// The draw list of one frame. visit() flattens the tree into textured quads in world (design)
// coordinates; consecutive quads that share texture, shader, blend mode and pass are merged into
// one batch, which the renderer draws with one call. Clipping nodes bracket their stencil quads
// and their content with clip commands. A quad of a picture with fully transparent margins is cut
// down to the part that shows (outside a clip's stencil), so the rasteriser fills no more than it
// must.
//
// Textures are held by raw pointer: a queue is built and drawn inside one frame, while the nodes
// that own the textures are alive.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Texture2D;

enum class ShaderKind : uint8_t { Normal, Grey };
enum class BlendMode : uint8_t { Alpha, Additive };

struct QuadVertex {
    float x = 0.f, y = 0.f;  // world (design) coordinates, y up
    float u = 0.f, v = 0.f;  // texture coordinates, v down from the top row
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct DrawCommand {
    enum class Kind : uint8_t { Quads, ClipBegin, ClipContent, ClipEnd };
    Kind kind = Kind::Quads;
    Texture2D* texture = nullptr;  // null: plain colour
    ShaderKind shader = ShaderKind::Normal;
    BlendMode blend = BlendMode::Alpha;
    bool stencilPass = false;  // quads that shape a clip instead of showing
    // Every pixel of the texture is opaque (worked out while the list is built, so drawing it, on
    // whichever thread, only reads the list).
    bool textureOpaque = true;
    uint32_t firstQuad = 0, quadCount = 0;
    // Clip commands: the threshold and inversion of the clip, and for ClipEnd the index of its ClipBegin.
    float alphaThreshold = 1.f;
    bool inverted = false;
    uint32_t clipBegin = 0;
};

// Where a quad's corners come from: a rectangle of a texture in pixels (origin top-left).
struct QuadSource {
    Rect texRect;          // in texture pixels
    bool rotated = false;  // stored turned 90° clockwise in the texture
    bool flipX = false, flipY = false;
};

class RenderQueue {
public:
    void clear();

    // Four corners: bottom-left, bottom-right, top-left, top-right.
    void addQuad(Texture2D* texture, const QuadVertex corners[4], ShaderKind shader = ShaderKind::Normal,
                 BlendMode blend = BlendMode::Alpha);
    // The rectangle `local` of a node (node coordinates) showing `source` of `texture`, tinted.
    void addQuad(Texture2D* texture, const AffineTransform& nodeToWorld, const Rect& local,
                 const QuadSource& source, const Color4B& color, ShaderKind shader = ShaderKind::Normal,
                 BlendMode blend = BlendMode::Alpha);
    // A plain rectangle of colour.
    void addColorQuad(const AffineTransform& nodeToWorld, const Rect& local, const Color4B& color);

    // Quads added between beginClip and beginClipContent shape the clip; the quads up to endClip show
    // only inside it (outside, when inverted). Clips nest.
    void beginClip(float alphaThreshold, bool inverted);
    void beginClipContent();
    void endClip();
    int getClipDepth() const { return static_cast<int>(openClips_.size()); }

    const std::vector<QuadVertex>& getVertices() const { return vertices_; }
    const std::vector<DrawCommand>& getCommands() const { return commands_; }
    size_t getQuadCount() const { return vertices_.size() / 4; }
    // Draw calls the renderer will issue: one per batch, plus the replay of each nested clip's
    // stencil.
    size_t getDrawCallCount() const;

private:
    std::vector<QuadVertex> vertices_;
    std::vector<DrawCommand> commands_;
    struct OpenClip {
        uint32_t begin;
        bool content;
        bool outerStencil;  // the clip was opened inside another clip's stencil pass
    };
    std::vector<OpenClip> openClips_;
    bool inStencil_ = false;
};

}  // namespace eng
