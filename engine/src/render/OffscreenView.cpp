/*
 * Gives the process one GL ES 2 context that needs no window, plus a framebuffer object to draw
 * into and read back. The first shared() call opens the EGL display, picks a configuration and
 * makes the context; the outcome is kept, so after a failure later callers get null and can ask
 * for the reason. resize() must succeed before there is anything to read, since it builds the
 * framebuffer that makeCurrent() and readPixels() bind.
 */
#include "engine/OffscreenView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/Log.h"
#include "engine/Renderer.h"

// Clang spells "built with AddressSanitizer" as a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANTA_ASAN_BUILD 1
#endif
#endif

namespace eng {

namespace {
// Filled when open() fails; shared() logs it and unavailableReason() hands it out.
std::string g_reason;
bool g_tried = false;
std::unique_ptr<OffscreenView> g_view;

// Matches whole space-separated names: a hit counts when it starts the list or follows a space,
// and ends at a space or the terminator. Looking for "EGL_EXT" in "EGL_EXT_x EGL_EXT", the hit at
// 0 is followed by '_' and rejected, and the one at 10 is accepted. A null list holds nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}
}  // namespace

OffscreenView* OffscreenView::shared() {
    if (!g_tried) {
        // Set before the attempt, so a failed open() is not repeated on the next call.
        g_tried = true;
        std::unique_ptr<OffscreenView> v(new OffscreenView());
        if (v->open(g_reason)) {
            g_view = std::move(v);
        } else {
            logWarning("OffscreenView: no EGL context (%s); running without drawing", g_reason.c_str());
        }
    }
    return g_view.get();
}

const std::string& OffscreenView::unavailableReason() {
    return g_reason;
}

bool OffscreenView::open(std::string& why) {
#if defined(__SANITIZE_ADDRESS__) || defined(CORVANTA_ASAN_BUILD)
    // The leak checker stops every thread at exit and intermittently crashes on the software
    // rasteriser's worker threads; one rasterising thread is plenty for sanitised test frames.
    setenv("LP_NUM_THREADS", "0", 0);
#endif
    // Client extensions are queried without a display; an EGL that lacks them returns null, which
    // hasExtension() takes as no match.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay dpy = EGL_NO_DISPLAY;
    bool surfaceless = false;
    if (hasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // Stays false when the entry point is missing or yields no display, so the default display
        // tried next is paired with a pbuffer.
        surfaceless = dpy != EGL_NO_DISPLAY;
    }
    if (dpy == EGL_NO_DISPLAY)
        dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        why = "no EGL display";
        return false;
    }
    display_ = dpy;
    eglBindAPI(EGL_OPENGL_ES_API);
    // The surface type is given even when it is 0: left out, EGL would ask for window-capable
    // configurations, which a surfaceless display may not offer.
    const EGLint attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                            surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, hence the check of the count.
    if (!eglChooseConfig(dpy, attrs, &config, 1, &count) || count < 1) {
        why = "no GL ES 2 configuration";
        return false;
    }
    const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttrs);
    if (ctx == EGL_NO_CONTEXT) {
        why = "eglCreateContext failed";
        return false;
    }
    context_ = ctx;
    EGLSurface surf = EGL_NO_SURFACE;
    if (!surfaceless) {
        // Without the surfaceless platform a tiny pbuffer stands in; drawing goes to the framebuffer object.
        const EGLint pb[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surf = eglCreatePbufferSurface(dpy, config, pb);
        surface_ = surf;
    }
    // On the surfaceless path surf is still EGL_NO_SURFACE, so a driver that cannot bind a context
    // without a surface shows up here.
    if (!eglMakeCurrent(dpy, surf, surf, ctx)) {
        why = "eglMakeCurrent failed";
        return false;
    }
    return true;
}

// Binds the context to the calling thread. EGL lets a context be current on one thread at a time,
// so releaseCurrent() must run on the old thread before another takes over. The framebuffer is
// bound again because other drawing may have changed that binding.
void OffscreenView::makeCurrent() {
    auto surf = static_cast<EGLSurface>(surface_);
    eglMakeCurrent(static_cast<EGLDisplay>(display_), surf, surf, static_cast<EGLContext>(context_));
    if (fbo_)
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void OffscreenView::releaseCurrent() {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Needs the context current. Zeroing the names makes a second call do nothing and lets resize()
// and readPixels() see that no framebuffer exists.
void OffscreenView::destroyFramebuffer() {
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (color_)
        glDeleteTextures(1, &color_);
    if (depthStencil_)
        glDeleteRenderbuffers(1, &depthStencil_);
    if (stencilOnly_)
        glDeleteRenderbuffers(1, &stencilOnly_);
    fbo_ = color_ = depthStencil_ = stencilOnly_ = 0;
}

// On success the context is current and the framebuffer bound. A non-positive size is refused
// before anything changes, so an existing framebuffer stays; an unchanged size keeps it with its
// contents.
bool OffscreenView::resize(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    makeCurrent();
    if (fbo_ && width == width_ && height == height_)
        return true;
    destroyFramebuffer();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    const char* exts = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (hasExtension(exts, "GL_OES_packed_depth_stencil")) {
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        // Core GL ES 2 has no combined attachment point, so the one renderbuffer is attached as
        // depth and again as stencil.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    } else {
        glGenRenderbuffers(1, &stencilOnly_);
        glBindRenderbuffer(GL_RENDERBUFFER, stencilOnly_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilOnly_);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logWarning("OffscreenView: the %dx%d framebuffer is incomplete (0x%x)", width, height, status);
        destroyFramebuffer();
        // With the size and fbo_ both zeroed, asking for the same size again rebuilds instead of
        // taking the early return.
        width_ = height_ = 0;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

// Unlike resize(), this does not make the context current: the caller must have done so on this
// thread. Returns false while no framebuffer exists.
bool OffscreenView::readPixels(std::vector<uint8_t>& rgba) const {
    if (!fbo_)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return Renderer::readPixels(width_, height_, rgba);
}

OffscreenView::~OffscreenView() {
    // The one view lives until the process ends; the display is not terminated, because unloading
    // the driver at exit would orphan its allocations (leak checkers then report them as ours).
    if (display_)
        eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace eng
