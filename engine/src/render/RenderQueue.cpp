#include "engine/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace eng {

void RenderQueue::clear() {
    vertices_.clear();
    commands_.clear();
    openClips_.clear();
    inStencil_ = false;
}

namespace {

// Corners bl, br, tl, tr. A quad whose texture rectangle has fully transparent margins is cut down
// to the part that shows: such pixels change nothing when blended, and on a software rasteriser
// fill is most of a frame's cost. Only quads that are parallelograms with an axis-aligned texture
// rectangle and one colour are cut; false when nothing of the quad would show.
bool trimToVisible(const Texture2D& tex, QuadVertex q[4]) {
    const QuadVertex &bl = q[0], &br = q[1], &tl = q[2], &tr = q[3];
    if (bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v || bl.u == br.u || bl.v == tl.v)
        return true;
    for (int k = 1; k < 4; ++k)
        if (q[k].r != q[0].r || q[k].g != q[0].g || q[k].b != q[0].b || q[k].a != q[0].a)
            return true;
    constexpr float kFlat = 0.01f;
    if (std::fabs(bl.x + tr.x - br.x - tl.x) > kFlat || std::fabs(bl.y + tr.y - br.y - tl.y) > kFlat)
        return true;
    const float w = static_cast<float>(tex.getPixelsWide()), h = static_cast<float>(tex.getPixelsHigh());
    const float u0 = std::min(tl.u, tr.u), u1 = std::max(tl.u, tr.u);
    const float v0 = std::min(tl.v, bl.v), v1 = std::max(tl.v, bl.v);
    constexpr float kEdge = 1e-3f;
    const int x0 = static_cast<int>(std::floor(u0 * w + kEdge)),
              x1 = static_cast<int>(std::ceil(u1 * w - kEdge));
    const int y0 = static_cast<int>(std::floor(v0 * h + kEdge)),
              y1 = static_cast<int>(std::ceil(v1 * h - kEdge));
    const Texture2D::TexelBox box = tex.visibleBox(x0, y0, x1, y1);
    if (box.empty())
        return false;
    if (box.x0 <= x0 && box.y0 <= y0 && box.x1 >= x1 && box.y1 >= y1)
        return true;
    // The kept texture rectangle, and where it lies along the quad's edges (s: tl to tr, t: tl to bl).
    const float ku0 = std::max(u0, box.x0 / w), ku1 = std::min(u1, box.x1 / w);
    const float kv0 = std::max(v0, box.y0 / h), kv1 = std::min(v1, box.y1 / h);
    const float du = tr.u - tl.u, dv = bl.v - tl.v;
    float sA = (ku0 - tl.u) / du, sB = (ku1 - tl.u) / du;
    float tA = (kv0 - tl.v) / dv, tB = (kv1 - tl.v) / dv;
    const float s0 = std::max(0.f, std::min(sA, sB)), s1 = std::min(1.f, std::max(sA, sB));
    const float t0 = std::max(0.f, std::min(tA, tB)), t1 = std::min(1.f, std::max(tA, tB));
    const QuadVertex origin = tl;
    const float ex = tr.x - tl.x, ey = tr.y - tl.y;  // along s
    const float fx = bl.x - tl.x, fy = bl.y - tl.y;  // along t
    auto at = [&](QuadVertex& out, float s, float t) {
        out.x = origin.x + s * ex + t * fx;
        out.y = origin.y + s * ey + t * fy;
        out.u = origin.u + s * du;
        out.v = origin.v + t * dv;
    };
    at(q[0], s0, t1);
    at(q[1], s1, t1);
    at(q[2], s0, t0);
    at(q[3], s1, t0);
    return true;
}

}  // namespace

void RenderQueue::addQuad(Texture2D* texture, const QuadVertex corners[4], ShaderKind shader,
                          BlendMode blend) {
    const uint32_t index = static_cast<uint32_t>(vertices_.size() / 4);
    // Corners all of alpha 0 (a particle at the end of its fade, a node faded out): every pixel of
    // the quad is drawn with alpha 0, which changes nothing in either blend mode, so it is dropped —
    // outside a clip's stencil, whose threshold may count whole quads.
    if (!inStencil_ && corners[0].a == 0 && corners[1].a == 0 && corners[2].a == 0 && corners[3].a == 0)
        return;
    // A clip's stencil keeps its whole quads when its threshold counts every pixel: not cut.
    if (texture && !inStencil_ && !texture->isOpaque()) {
        QuadVertex q[4] = {corners[0], corners[1], corners[2], corners[3]};
        if (!trimToVisible(*texture, q))
            return;
        vertices_.insert(vertices_.end(), q, q + 4);
    } else {
        vertices_.insert(vertices_.end(), corners, corners + 4);
    }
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
    cmd.textureOpaque = !texture || texture->isOpaque();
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
    int depth = 0;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (c.kind == DrawCommand::Kind::Quads) {
            ++calls;
        } else if (c.kind == DrawCommand::Kind::ClipBegin) {
            ++depth;
        } else if (c.kind == DrawCommand::Kind::ClipEnd && --depth > 0) {
            // A nested clip's stencil is drawn again to take it back out of the stencil buffer (the
            // outermost one is cleared instead).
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
