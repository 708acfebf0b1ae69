#include "engine/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace eng {

namespace {

// Shared by all three programs. a_pos is in design units; the projection alone takes it to clip
// space.
const char* const kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_pos, 0.0, 1.0);
}
)";

const char* const kNormalFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_texture, v_uv) * v_color; }
)";

// The weights add up to 1, so white stays white, while pure red (1, 0, 0) becomes a grey of 0.299.
// Alpha is kept.
const char* const kGreyFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_uv) * v_color;
    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(l, l, l, c.a);
}
)";

// Shapes a clip: pixels at or below the threshold leave the stencil untouched.
const char* const kStencilFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_threshold;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_uv) * v_color;
    if (c.a <= u_threshold) discard;
    gl_FragColor = c;
}
)";

// Fixed attribute slots, the same in every program, so the vertex pointers stay valid when
// drawBatch() switches programs.
enum Attrib : GLuint { kPos = 0, kUv = 1, kColor = 2 };

// The early flush (see Renderer::draw): after this many framebuffers of fill, when at least this
// many quads are still to be set up. Measured on a six-line clear's frames (docs/BENCHMARKS.md).
constexpr double kEarlyFlushFill = 1.5;
constexpr size_t kEarlyFlushQuadsLeft = 256;

// Set by a successful init() and cleared by shutdown() or the destructor; null means that there is
// no renderer to draw with.
Renderer* g_current = nullptr;
std::mutex g_releasedMutex;
std::vector<unsigned> g_released;

// Returns 0 on failure, after logging the compiler's message; GL never uses 0 as a shader name.
unsigned compile(GLenum type, const char* src, const char* name) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        logError("Renderer: the %s shader does not compile: %s", name, info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // GL objects are freed by shutdown() while the context is current; here it may be gone.
    if (g_current == this)
        g_current = nullptr;
}

Renderer* Renderer::current() {
    return g_current;
}

// Makes no GL call, so it can run where no context is current. The texture itself lives on until
// the next deleteReleasedTextures().
void Renderer::releaseTextureName(unsigned name) {
    std::lock_guard<std::mutex> lock(g_releasedMutex);
    g_released.push_back(name);
}

void Renderer::deleteReleasedTextures() {
    std::vector<unsigned> names;
    {
        std::lock_guard<std::mutex> lock(g_releasedMutex);
        // Swapping empties the shared list under the lock, and the GL call then runs without
        // holding it.
        names.swap(g_released);
    }
    if (!names.empty())
        glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

// Fills `p` only after a successful link; on failure it stays as it was and every GL object made
// here is deleted.
bool Renderer::buildProgram(Program& p, const char* fragment, const char* name) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name);
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Attribute slots take effect at link time, so they have to be bound before glLinkProgram().
    glBindAttribLocation(prog, kPos, "a_pos");
    glBindAttribLocation(prog, kUv, "a_uv");
    glBindAttribLocation(prog, kColor, "a_color");
    glLinkProgram(prog);
    // The linked program no longer needs the shader objects; GL frees them once they are not
    // attached to any program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(prog, sizeof info, nullptr, info);
        logError("Renderer: the %s program does not link: %s", name, info);
        glDeleteProgram(prog);
        return false;
    }
    p.id = prog;
    p.uProjection = glGetUniformLocation(prog, "u_projection");
    p.uTexture = glGetUniformLocation(prog, "u_texture");
    // Only the stencil shader has this uniform; for the other programs the location is -1.
    p.uThreshold = glGetUniformLocation(prog, "u_threshold");
    return true;
}

bool Renderer::init() {
    if (ready_)
        return true;
    if (!buildProgram(normal_, kNormalFragment, "normal") || !buildProgram(grey_, kGreyFragment, "grey") ||
        !buildProgram(stencil_, kStencilFragment, "stencil")) {
        shutdown();
        return false;
    }
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits_);
    // Mesa's software rasterisers bin the whole frame before filling any of it (see draw()).
    const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    earlyFlush_ =
        rendererName && (std::strstr(rendererName, "llvmpipe") || std::strstr(rendererName, "softpipe"));
    Texture2D::setGLReleaseHook(&Renderer::releaseTextureName);
    ready_ = true;
    g_current = this;
    return true;
}

// Also copes with a half-finished init(): each object is deleted only if its name is not 0, and a
// second call finds nothing left.
void Renderer::shutdown() {
    for (Program* p : {&normal_, &grey_, &stencil_}) {
        if (p->id)
            glDeleteProgram(p->id);
        *p = Program();
    }
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (ibo_)
        glDeleteBuffers(1, &ibo_);
    if (white_)
        glDeleteTextures(1, &white_);
    vbo_ = ibo_ = white_ = 0;
    // The sizes go back to 0 with the buffers; otherwise draw() after a new init() would take the
    // new, empty buffers for already large enough.
    iboQuads_ = 0;
    vboBytes_ = 0;
    deleteReleasedTextures();
    ready_ = false;
    if (g_current == this)
        g_current = nullptr;
}

// A null root leaves the queue empty, which draw() turns into a plain clear.
void Renderer::buildQueue(Node* root, RenderQueue& queue) {
    queue.clear();
    if (root)
        root->visit(queue, AffineTransform::IDENTITY);
}

unsigned Renderer::textureName(Texture2D* tex) {
    if (!tex)
        return white_;
    // Name 0 marks a picture not uploaded yet. The name is stored on the texture below, so later
    // batches skip the upload.
    if (tex->getGLName() != 0)
        return tex->getGLName();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex->getPixelsWide(), tex->getPixelsHigh(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, tex->getPixels().data());
    // Pictures of any size: no mipmaps, edges clamped (what ES 2 allows for non-power-of-two sizes).
    GLint filter = tex->isPlaceholder() ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    tex->setGLName(name);
    return name;
}

Renderer::Target Renderer::targetFor(int framebufferWidth, int framebufferHeight) {
    Director* d = Director::getInstance();
    Target t;
    t.width = framebufferWidth;
    t.height = framebufferHeight;
    t.viewport = d->getViewportInFrame();
    // The frame may be a different size from the framebuffer (a high-density window): scale to it.
    const Size& frame = d->getFrameSize();
    if (frame.width > 0.f && frame.height > 0.f) {
        float sx = static_cast<float>(framebufferWidth) / frame.width;
        float sy = static_cast<float>(framebufferHeight) / frame.height;
        t.viewport = Rect(t.viewport.origin.x * sx, t.viewport.origin.y * sy, t.viewport.size.width * sx,
                          t.viewport.size.height * sy);
    }
    t.designSize = d->getDesignResolutionSize();
    return t;
}

void Renderer::render(Node* root, int framebufferWidth, int framebufferHeight) {
    buildQueue(root, queue_);
    draw(queue_, targetFor(framebufferWidth, framebufferHeight));
}

void Renderer::draw(const RenderQueue& queue, const Target& target) {
    draw(queue, target.width, target.height, target.viewport, target.designSize);
}

void Renderer::draw(const RenderQueue& queue, int fbWidth, int fbHeight, const Rect& viewport,
                    const Size& designSize) {
    lastDrawCalls_ = 0;
    lastQuads_ = queue.getQuadCount();
    if (!ready_)
        return;
    deleteReleasedTextures();

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glViewport(0, 0, fbWidth, fbHeight);
    glClearColor(clear_.r / 255.f, clear_.g / 255.f, clear_.b / 255.f, clear_.a / 255.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (designSize.width <= 0.f || designSize.height <= 0.f)
        return;

    // GL's viewport origin is the bottom-left corner.
    glViewport(static_cast<GLint>(viewport.origin.x),
               static_cast<GLint>(static_cast<float>(fbHeight) - viewport.origin.y - viewport.size.height),
               static_cast<GLsizei>(viewport.size.width), static_cast<GLsizei>(viewport.size.height));
    std::fill(std::begin(projection_), std::end(projection_), 0.f);
    projection_[0] = 2.f / designSize.width;
    projection_[5] = 2.f / designSize.height;
    projection_[10] = -1.f;
    projection_[12] = -1.f;
    projection_[13] = -1.f;
    projection_[15] = 1.f;

    const std::vector<QuadVertex>& verts = queue.getVertices();
    if (verts.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The storage grows to the largest frame and is then refilled in place.
    const size_t bytes = verts.size() * sizeof(QuadVertex);
    if (bytes > vboBytes_) {
        vboBytes_ = std::max(bytes, vboBytes_ * 3 / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    // One index list for the largest batch drawn with 16-bit indices.
    const size_t wantQuads = std::min<size_t>(queue.getQuadCount(), 16383);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (wantQuads > iboQuads_) {
        std::vector<uint16_t> idx(wantQuads * 6);
        for (size_t q = 0; q < wantQuads; ++q) {
            uint16_t b = static_cast<uint16_t>(q * 4);
            uint16_t* o = &idx[q * 6];
            o[0] = b;
            o[1] = static_cast<uint16_t>(b + 1);
            o[2] = static_cast<uint16_t>(b + 2);
            o[3] = static_cast<uint16_t>(b + 2);
            o[4] = static_cast<uint16_t>(b + 1);
            o[5] = static_cast<uint16_t>(b + 3);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)),
                     idx.data(), GL_STATIC_DRAW);
        iboQuads_ = wantQuads;
    }
    glEnableVertexAttribArray(kPos);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    current_ = nullptr;

    const std::vector<DrawCommand>& cmds = queue.getCommands();
    // A clip's content is drawn with the scissor on its stencil's bounds (the outer clip's, when
    // inverted): on a software rasteriser the pixels a stencil rejects still cost their fill. Its
    // stencil is drawn with the scissor on its content's bounds: outside them the stencil decides
    // nothing (a light sweeping over a board's squares shapes its clip with every square, but only
    // those under the light matter), and a clip whose content lies wholly outside draws no stencil.
    struct Box {
        int x0, y0, x1, y1;  // framebuffer pixels, GL's origin
    };
    const float vpX = viewport.origin.x;
    const float vpY = static_cast<float>(fbHeight) - viewport.origin.y - viewport.size.height;
    const float sx = viewport.size.width / designSize.width, sy = viewport.size.height / designSize.height;
    const Box whole{0, 0, fbWidth, fbHeight};
    // Bounds of the stencil quads (or of the showing ones) between two commands.
    auto quadsBox = [&](size_t begin, size_t end, bool stencil) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (size_t j = begin + 1; j < end; ++j) {
            const DrawCommand& s = cmds[j];
            if (s.kind != DrawCommand::Kind::Quads || s.stencilPass != stencil)
                continue;
            for (size_t v = s.firstQuad * 4u; v < (s.firstQuad + s.quadCount) * 4u; ++v) {
                x0 = std::min(x0, verts[v].x);
                x1 = std::max(x1, verts[v].x);
                y0 = std::min(y0, verts[v].y);
                y1 = std::max(y1, verts[v].y);
            }
        }
        if (x1 < x0)
            return Box{0, 0, 0, 0};
        // One pixel of margin each way: the rasteriser's own rounding decides the edge pixels.
        return Box{
            static_cast<int>(std::floor(vpX + x0 * sx)) - 1, static_cast<int>(std::floor(vpY + y0 * sy)) - 1,
            static_cast<int>(std::ceil(vpX + x1 * sx)) + 1, static_cast<int>(std::ceil(vpY + y1 * sy)) + 1};
    };
    auto meet = [](const Box& a, const Box& b) {
        Box r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
        if (r.x1 < r.x0)
            r.x1 = r.x0;
        if (r.y1 < r.y0)
            r.y1 = r.y0;
        return r;
    };
    auto scissor = [&](const Box& b) {
        if (b.x0 <= 0 && b.y0 <= 0 && b.x1 >= fbWidth && b.y1 >= fbHeight) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    };
    auto empty = [](const Box& b) { return b.x1 <= b.x0 || b.y1 <= b.y0; };
    struct Level {
        int contentRef;
        float threshold;
        Box stencil;  // bounds of the clip's stencil quads
        Box content;  // where its content may draw
        Box reach;    // where its stencil was drawn
    };
    std::vector<Level> clips;
    // Where each clip ends. A clip opened inside another's stencil pass (no use of it is known) turns
    // the stencil's scissor off for the frame.
    clipEnds_.assign(cmds.size(), 0);
    clipContents_.assign(cmds.size(), 0);
    bool plainClips = true;
    {
        int shaping = 0;
        for (size_t i = 0; i < cmds.size(); ++i) {
            if (cmds[i].kind == DrawCommand::Kind::ClipBegin) {
                plainClips = plainClips && shaping == 0;
                ++shaping;
            } else if (cmds[i].kind == DrawCommand::Kind::ClipContent) {
                --shaping;
                clipContents_[cmds[i].clipBegin] = static_cast<uint32_t>(i);
            } else if (cmds[i].kind == DrawCommand::Kind::ClipEnd) {
                clipEnds_[cmds[i].clipBegin] = static_cast<uint32_t>(i);
            }
        }
    }
    // On a software rasteriser the frame's pixels are filled only once it is handed to the rasteriser
    // threads, while setting up the quads before that takes this thread a good part of a busy
    // frame. One early flush, once the first batches (the backdrop, the board) hold enough fill,
    // lets the threads fill those while the rest (the particles) is set up.
    bool flushPending = earlyFlush_;
    double filled = 0.0;  // pixels of the quads drawn so far (their bounding boxes)
    lastEarlyFlushes_ = 0;
    std::vector<Box> reaches;  // of the clips whose stencil is being drawn
    int ref = 0;               // stencil value inside every open clip
    const bool haveStencil = stencilBits_ > 0;
    float threshold = 1.f;
    for (size_t i = 0; i < cmds.size(); ++i) {
        const DrawCommand& c = cmds[i];
        switch (c.kind) {
            case DrawCommand::Kind::Quads:
                // Nothing of the clip's content can show: neither its stencil nor its content is drawn.
                if (haveStencil && (c.stencilPass ? !reaches.empty() && empty(reaches.back())
                                                  : !clips.empty() && empty(clips.back().reach)))
                    break;
                drawBatch(queue, c, threshold);
                if (flushPending && clips.empty() && reaches.empty()) {
                    for (uint32_t q = c.firstQuad; q < c.firstQuad + c.quadCount; ++q) {
                        const QuadVertex* v = &verts[q * 4u];
                        const float w = std::max({v[0].x, v[1].x, v[2].x, v[3].x}) -
                                        std::min({v[0].x, v[1].x, v[2].x, v[3].x});
                        const float h = std::max({v[0].y, v[1].y, v[2].y, v[3].y}) -
                                        std::min({v[0].y, v[1].y, v[2].y, v[3].y});
                        filled += static_cast<double>(w * sx) * (h * sy);
                    }
                    if (filled >= kEarlyFlushFill * fbWidth * fbHeight) {
                        // Enough fill queued to keep the rasteriser threads busy while the rest is
                        // set up: they start on it now instead of at the frame's end.
                        flushPending = false;
                        if (queue.getQuadCount() - (c.firstQuad + c.quadCount) >= kEarlyFlushQuadsLeft) {
                            glFlush();
                            ++lastEarlyFlushes_;
                        }
                    }
                }
                break;
            case DrawCommand::Kind::ClipBegin: {
                threshold = c.alphaThreshold;
                if (!haveStencil)
                    break;
                Box reach = clips.empty() ? whole : clips.back().content;
                // Where the content can show: inside its own bounds and, unless inverted, the shape's.
                if (plainClips && clipContents_[i] > i && clipEnds_[i] > clipContents_[i]) {
                    reach = meet(reach, quadsBox(clipContents_[i], clipEnds_[i], false));
                    if (!c.inverted)
                        reach = meet(reach, quadsBox(i, clipContents_[i], true));
                }
                reaches.push_back(reach);
                scissor(reach);
                glEnable(GL_STENCIL_TEST);
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glStencilFunc(GL_EQUAL, ref, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
                break;
            }
            case DrawCommand::Kind::ClipContent: {
                if (!haveStencil)
                    break;
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                const Box outer = clips.empty() ? whole : clips.back().content;
                const Box shape = quadsBox(c.clipBegin, i, true);
                Box reach = outer;
                if (!reaches.empty()) {
                    reach = reaches.back();
                    reaches.pop_back();
                }
                clips.push_back({c.inverted ? ref : ref + 1, c.alphaThreshold, shape,
                                 c.inverted ? outer : meet(outer, shape), reach});
                ref = clips.back().contentRef;
                scissor(clips.back().content);
                glStencilFunc(GL_EQUAL, ref, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                break;
            }
            case DrawCommand::Kind::ClipEnd: {
                if (!haveStencil || clips.empty())
                    break;
                Level level = clips.back();
                clips.pop_back();
                int outer = clips.empty() ? 0 : clips.back().contentRef;
                if (clips.empty()) {
                    // The outermost clip: every stencil value it set lies in its shape's bounds and
                    // goes back to 0, which a scissored clear does without drawing the shape again.
                    glDisable(GL_STENCIL_TEST);
                    const Box drawn = meet(meet(level.stencil, whole), level.reach);
                    scissor(drawn);
                    if (!empty(drawn))
                        glClear(GL_STENCIL_BUFFER_BIT);
                    glDisable(GL_SCISSOR_TEST);
                    ref = 0;
                    break;
                }
                // Take this clip's shape back out of the stencil: draw it again, decrementing.
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glStencilFunc(GL_EQUAL, outer + 1, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
                scissor(level.reach);
                for (size_t j = c.clipBegin + 1; j < i && !empty(level.reach); ++j) {
                    const DrawCommand& s = cmds[j];
                    if (s.kind == DrawCommand::Kind::ClipContent && s.clipBegin == c.clipBegin)
                        break;
                    if (s.kind == DrawCommand::Kind::Quads && s.stencilPass)
                        drawBatch(queue, s, level.threshold);
                }
                scissor(clips.back().content);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                ref = outer;
                {
                    glStencilFunc(GL_EQUAL, ref, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                    threshold = clips.back().threshold;
                }
                break;
            }
        }
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisableVertexAttribArray(kPos);
    glDisableVertexAttribArray(kUv);
    glDisableVertexAttribArray(kColor);
}

void Renderer::drawBatch(const RenderQueue& queue, const DrawCommand& cmd, float threshold) {
    const Program* prog = cmd.stencilPass ? &stencil_ : cmd.shader == ShaderKind::Grey ? &grey_ : &normal_;
    if (prog != current_) {
        glUseProgram(prog->id);
        glUniformMatrix4fv(prog->uProjection, 1, GL_FALSE, projection_);
        glUniform1i(prog->uTexture, 0);
        current_ = prog;
    }
    // A threshold of 1 or more means the stencil's whole quads count.
    if (prog == &stencil_)
        glUniform1f(prog->uThreshold, threshold >= 1.f ? -1.f : threshold);
    glBindTexture(GL_TEXTURE_2D, textureName(cmd.texture));
    // Opaque quads over anything look the same unblended, and filling without blending is much
    // cheaper on a software rasteriser.
    bool opaque = cmd.blend == BlendMode::Alpha && !cmd.stencilPass && cmd.textureOpaque;
    if (opaque) {
        const std::vector<QuadVertex>& verts = queue.getVertices();
        for (size_t i = cmd.firstQuad * 4u, end = (cmd.firstQuad + cmd.quadCount) * 4u; i < end && opaque;
             ++i)
            opaque = verts[i].a == 255;
    }
    if (opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (cmd.blend == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    uint32_t first = cmd.firstQuad, left = cmd.quadCount;
    while (left > 0) {
        uint32_t n = std::min<uint32_t>(left, static_cast<uint32_t>(iboQuads_));
        // Attributes start at the batch's first vertex, so the shared index list fits every batch.
        const char* base =
            reinterpret_cast<const char*>(static_cast<uintptr_t>(first) * 4 * sizeof(QuadVertex));
        glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                              base + offsetof(QuadVertex, x));
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), base + offsetof(QuadVertex, u));
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                              base + offsetof(QuadVertex, r));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++lastDrawCalls_;
        first += n;
        left -= n;
    }
}

// Reads the framebuffer bound at the time of the call, from its bottom-left corner. On failure
// `rgba` is left untouched.
bool Renderer::readPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    // GL's rows start at the bottom; pictures start at the top.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // With a height of 3, output row 0 is copied from raw row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < height; ++y)
        std::copy(raw.begin() + row * (height - 1 - y), raw.begin() + row * (height - y),
                  rgba.begin() + row * y);
    return true;
}

}  // namespace eng
