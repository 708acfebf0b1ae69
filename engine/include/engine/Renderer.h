#pragma once
// Draws a scene with OpenGL ES 2.0: the tree is flattened into a RenderQueue, and each batch of
// quads is one draw call. Two looks (normal, grey), two blend modes (alpha, additive), and the
// stencil buffer for clipping nodes. Needs a current GL ES 2 context (a window's, or the offscreen
// view's); textures are uploaded on first use and their GPU names given back when they die.

#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/RenderQueue.h"

namespace eng {

class Node;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders in the current context. False (and a log line) when that fails.
    bool init();
    // The renderer most recently made ready (render targets draw with it); null when none is.
    static Renderer* current();
    bool isReady() const { return ready_; }
    // Frees the GL objects; the context must still be current.
    void shutdown();

    // Flattens `root` (normally the running scene) into `queue`, in design coordinates.
    static void buildQueue(Node* root, RenderQueue& queue);
    // Where a frame goes: the framebuffer's size in pixels, and the letterboxed viewport in it
    // (origin top-left) that shows the design area.
    struct Target {
        int width = 0, height = 0;
        Rect viewport;
        Size designSize;
    };
    // The director's current viewport scaled to a framebuffer of this size (read on the game's
    // thread, where the director lives).
    static Target targetFor(int framebufferWidth, int framebufferHeight);
    // Clears the bound framebuffer (framebufferWidth x framebufferHeight pixels), then draws `root`
    // into the director's letterboxed viewport.
    void render(Node* root, int framebufferWidth, int framebufferHeight);
    // Draws a built queue; `viewport` is in framebuffer pixels with the origin top-left and shows
    // the design area `designSize`.
    void draw(const RenderQueue& queue, int framebufferWidth, int framebufferHeight, const Rect& viewport,
              const Size& designSize);
    void draw(const RenderQueue& queue, const Target& target);
    // The bound framebuffer's pixels, RGBA8, rows from the top.
    static bool readPixels(int width, int height, std::vector<uint8_t>& rgba);

    void setClearColor(const Color4B& c) { clear_ = c; }
    const Color4B& getClearColor() const { return clear_; }
    size_t getLastDrawCalls() const { return lastDrawCalls_; }
    size_t getLastQuadCount() const { return lastQuads_; }
    const RenderQueue& getLastQueue() const { return queue_; }
    int getStencilBits() const { return stencilBits_; }
    // Flushes the last frame made part-way through to start the rasterising early (0 or 1; only on
    // Mesa's software rasterisers).
    int getLastEarlyFlushes() const { return lastEarlyFlushes_; }
    // Whether draw() may flush part-way (on by default on a software rasteriser; tests set it).
    void setEarlyFlush(bool on) { earlyFlush_ = on; }
    bool getEarlyFlush() const { return earlyFlush_; }

private:
    struct Program {
        unsigned id = 0;
        int uProjection = -1, uTexture = -1, uThreshold = -1;
    };
    bool buildProgram(Program& p, const char* fragment, const char* name);
    unsigned textureName(class Texture2D* tex);
    void drawBatch(const RenderQueue& queue, const DrawCommand& cmd, float threshold);
    static void releaseTextureName(unsigned name);
    void deleteReleasedTextures();

    bool ready_ = false;
    Program normal_, grey_, stencil_;
    const Program* current_ = nullptr;
    unsigned vbo_ = 0, ibo_ = 0, white_ = 0;
    size_t iboQuads_ = 0;
    size_t vboBytes_ = 0;  // storage of vbo_; a frame that fits refills it without re-allocating
    int stencilBits_ = 0;
    bool earlyFlush_ = false;
    int lastEarlyFlushes_ = 0;
    float projection_[16] = {};
    Color4B clear_{0, 0, 0, 255};
    size_t lastDrawCalls_ = 0, lastQuads_ = 0;
    RenderQueue queue_;
    // Per command of the frame drawn: where a clip begun there ends, and where its content starts.
    std::vector<uint32_t> clipEnds_, clipContents_;
};

}  // namespace eng
