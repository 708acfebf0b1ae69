/*
 * Draws a node subtree into a picture of fixed size and keeps it as a texture. render() turns the
 * nodes into a draw list, has drawInto() draw it to a temporary framebuffer and read the pixels
 * back to memory, then makes a fresh texture from them; createSprite() wraps the latest one.
 */
#include "engine/RenderTexture.h"

#include <GLES2/gl2.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RenderQueue.h"
#include "engine/RenderThread.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace eng {

// Accepts 1 to 4096 on each side: 4096x4096 passes, 4097x1 gives null.
RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        logWarning("RenderTexture: bad size %dx%d", width, height);
        return nullptr;
    }
    RenderTexture* rt = makeAutoreleased<RenderTexture>();
    rt->width_ = width;
    rt->height_ = height;
    return rt;
}

RenderTexture::~RenderTexture() {
    if (texture_)
        texture_->release();
}

// A failure returns false and leaves the previous picture in texture_, which is replaced only once
// the new one exists.
bool RenderTexture::render(Node* node, const Color4B& clear) {
    Renderer* renderer = Renderer::current();
    if (!renderer || !renderer->isReady()) {
        logWarning("RenderTexture: no renderer, nothing drawn");
        return false;
    }
    // The list is built here, on the game's thread; the GL work runs where the context is current.
    RenderQueue queue;
    Renderer::buildQueue(node, queue);
    bool ok = false;
    std::vector<uint8_t> pixels;
    // The locals can be captured by reference because runWithContext() returns only after the job
    // has run.
    RenderThread::runWithContext([&] { ok = drawInto(*renderer, queue, clear, pixels); });
    if (!ok)
        return false;

    Texture2D* tex = Texture2D::newWithPixels(width_, height_, std::move(pixels), "<render target>");
    if (!tex)
        return false;
    // The reference from newWithPixels() is stored without a retain and given up here on the next
    // render, or in the destructor.
    if (texture_)
        texture_->release();
    texture_ = tex;
    return true;
}

// Must run where the GL context is current; render() gets it there through runWithContext().
bool RenderTexture::drawInto(Renderer& renderer, const RenderQueue& queue, const Color4B& clear,
                             std::vector<uint8_t>& pixels) const {
    // The caller's framebuffer and viewport are put back afterwards.
    GLint previousFbo = 0, previousViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    glGetIntegerv(GL_VIEWPORT, previousViewport);

    GLuint fbo = 0, color = 0, stencil = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    // Clipping nodes inside the subtree need a stencil of their own.
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);

    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // The clear colour is the renderer's own state, so this picture's colour must not stay
        // behind for later draws.
        Color4B saved = renderer.getClearColor();
        renderer.setClearColor(clear);
        const Size size(static_cast<float>(width_), static_cast<float>(height_));
        renderer.draw(queue, width_, height_, Rect(0, 0, size.width, size.height), size);
        renderer.setClearColor(saved);
        // Read while the temporary framebuffer is still bound, before its texture is deleted
        // below.
        ok = Renderer::readPixels(width_, height_, pixels);
    } else {
        logWarning("RenderTexture: the %dx%d framebuffer is incomplete", width_, height_);
    }
    // Rebinding comes before the deletes, since deleting a bound framebuffer drops the binding to
    // 0.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    glDeleteRenderbuffers(1, &stencil);
    glDeleteTextures(1, &color);
    glDeleteFramebuffers(1, &fbo);
    return ok;
}

// Null until a render() has succeeded. A later render() stores a new texture here rather than
// redrawing the old one.
Sprite* RenderTexture::createSprite() const {
    return texture_ ? Sprite::createWithTexture(texture_) : nullptr;
}

}  // namespace eng
