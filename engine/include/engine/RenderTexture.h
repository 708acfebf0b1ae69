#pragma once
// A render target: draws a node's subtree into an offscreen picture of its own size, which a
// sprite can then show (snapshots, effects baked once). The pixels are read back into an ordinary
// texture, so the result also works for pixel checks. Needs a ready renderer (Renderer::current());
// the drawing runs where the GL context is current (the render thread, when one is running).

#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

class Node;
class RenderQueue;
class Renderer;
class Sprite;
class Texture2D;

class RenderTexture : public Ref {
public:
    static RenderTexture* create(int width, int height);
    bool init() { return true; }

    // Draws `node` as if it were the root, its coordinates mapping 1:1 to the picture's pixels
    // (y up). False (and a log line) without a renderer or framebuffer.
    bool render(Node* node, const Color4B& clear = Color4B(0, 0, 0, 0));
    // The last result; null before the first render.
    Texture2D* getTexture() const { return texture_; }
    // A sprite of the last result.
    Sprite* createSprite() const;
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    RenderTexture() = default;

protected:
    ~RenderTexture() override;

private:
    bool drawInto(Renderer& renderer, const RenderQueue& queue, const Color4B& clear,
                  std::vector<uint8_t>& pixels) const;

    int width_ = 0, height_ = 0;
    Texture2D* texture_ = nullptr;  // retained
};

}  // namespace eng
