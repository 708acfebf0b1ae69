#include "engine/RenderQueue.h"

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace eng {

void RenderQueue::clear() {
    vertices_.clear();
    commands_.clear();
    openClips_.clear();
    inStencil_ = false;
}

void RenderQueue::addQuad(Texture2D* texture, const QuadVertex corners[4], ShaderKind shader,
                          BlendMode blend) {
    const uint32_t index = static_cast<uint32_t>(vertices_.size() / 4);
    vertices_.insert(vertices_.end(), corners, corners + 4);
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        if (last.kind == DrawCommand::Kind::Quads && last.texture == texture && last.shader == shader &&
            last.blend == blend && last.stencilPass == inStencil_) {
            ++last.quadCount;
            return;
        }
    }
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Quads;
    cmd.texture = texture;
    cmd.shader = shader;
    cmd.blend = blend;
    cmd.stencilPass = inStencil_;
    cmd.firstQuad = index;
    cmd.quadCount = 1;
    commands_.push_back(cmd);
}

void RenderQueue::addQuad(Texture2D* texture, const AffineTransform& nodeToWorld, const Rect& local,
                          const QuadSource& source, const Color4B& color, ShaderKind shader,
                          BlendMode blend) {
    const float tw = texture ? static_cast<float>(texture->getPixelsWide()) : 1.f;
    const float th = texture ? static_cast<float>(texture->getPixelsHigh()) : 1.f;
    const Rect& r = source.texRect;
    // Corner order bl, br, tl, tr; (fx, fy) are the upright picture's unit coordinates, y down.
    static const float kFx[4] = {0.f, 1.f, 0.f, 1.f};
    static const float kFy[4] = {1.f, 1.f, 0.f, 0.f};
    QuadVertex q[4];
    for (int i = 0; i < 4; ++i) {
        float fx = source.flipX ? 1.f - kFx[i] : kFx[i];
        float fy = source.flipY ? 1.f - kFy[i] : kFy[i];
        float px, py;
        if (source.rotated) {
            // Stored turned clockwise: the upright (fx, fy) sits at (1 - fy, fx) of a h-by-w area.
            px = r.origin.x + (1.f - fy) * r.size.height;
            py = r.origin.y + fx * r.size.width;
        } else {
            px = r.origin.x + fx * r.size.width;
            py = r.origin.y + fy * r.size.height;
        }
        Vec2 p(local.origin.x + kFx[i] * local.size.width,
               local.origin.y + (1.f - kFy[i]) * local.size.height);
        Vec2 w = nodeToWorld.apply(p);
        q[i].x = w.x;
        q[i].y = w.y;
        q[i].u = px / tw;
        q[i].v = py / th;
        q[i].r = color.r;
        q[i].g = color.g;
        q[i].b = color.b;
        q[i].a = color.a;
    }
    addQuad(texture, q, shader, blend);
}

void RenderQueue::addColorQuad(const AffineTransform& nodeToWorld, const Rect& local, const Color4B& color) {
    addQuad(nullptr, nodeToWorld, local, QuadSource{Rect(0, 0, 1, 1)}, color);
}

void RenderQueue::beginClip(float alphaThreshold, bool inverted) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::ClipBegin;
    cmd.alphaThreshold = alphaThreshold;
    cmd.inverted = inverted;
    openClips_.push_back({static_cast<uint32_t>(commands_.size()), false, inStencil_});
    commands_.push_back(cmd);
    inStencil_ = true;
}

void RenderQueue::beginClipContent() {
    if (openClips_.empty() || openClips_.back().content) {
        logWarning("RenderQueue: clip content without an open clip, ignored");
        return;
    }
    openClips_.back().content = true;
    DrawCommand cmd = commands_[openClips_.back().begin];
    cmd.kind = DrawCommand::Kind::ClipContent;
    cmd.clipBegin = openClips_.back().begin;
    commands_.push_back(cmd);
    inStencil_ = false;
}

void RenderQueue::endClip() {
    if (openClips_.empty()) {
        logWarning("RenderQueue: clip end without an open clip, ignored");
        return;
    }
    if (!openClips_.back().content)
        beginClipContent();
    DrawCommand cmd = commands_[openClips_.back().begin];
    cmd.kind = DrawCommand::Kind::ClipEnd;
    cmd.clipBegin = openClips_.back().begin;
    commands_.push_back(cmd);
    inStencil_ = openClips_.back().outerStencil;
    openClips_.pop_back();
}

size_t RenderQueue::getDrawCallCount() const {
    size_t calls = 0;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (c.kind == DrawCommand::Kind::Quads) {
            ++calls;
        } else if (c.kind == DrawCommand::Kind::ClipEnd) {
            // The stencil is drawn again to take the clip back out of the stencil buffer.
            for (size_t j = c.clipBegin + 1; j < commands_.size(); ++j) {
                if (commands_[j].kind == DrawCommand::Kind::ClipContent &&
                    commands_[j].clipBegin == c.clipBegin)
                    break;
                if (commands_[j].kind == DrawCommand::Kind::Quads && commands_[j].stencilPass)
                    ++calls;
            }
        }
    }
    return calls;
}

}  // namespace eng
