/*
 * Brings up an OpenGL 3.3 core context with no EGL surface and draws into a framebuffer object of
 * its own. Creation goes from the shared display through configuration and context to the buffers,
 * and a failed EGL step yields nullptr with an error text. The context takes a generation number
 * from GraphicsContext, and the destructor restores the previous one after freeing the buffers.
 * Buffer calls act on whichever context is current, so makeCurrent comes before them.
 */
#include "engine/render/HeadlessContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/GraphicsContext.h"

namespace engine {

namespace {

// One display for the whole run: Mesa does not like being initialised and torn down repeatedly.
EGLDisplay sharedDisplay(std::string& error) {
    // These statics keep the outcome of the first attempt: later calls return the same display or
    // the same error without trying again.
    static EGLDisplay display = EGL_NO_DISPLAY;
    static bool tried = false;
    static std::string failure;
    if (!tried) {
        tried = true;
        // The platform is a client extension, so it is asked for without a display, before one
        // exists.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            failure = "EGL has no surfaceless platform (install libegl-mesa0 and libgl1-mesa-dri)";
        } else {
            EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor))
                failure = "cannot initialise the EGL surfaceless display";
            else display = d;
        }
    }
    error = failure;
    return display;
}

}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height, std::string& error) {
    EGLDisplay display = sharedDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL cannot bind the OpenGL API";
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, hence the count test as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        error = "EGL offers no off-screen OpenGL configuration";
        return nullptr;
    }
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = "EGL cannot create an OpenGL 3.3 core context";
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // No HeadlessContext owns the context yet, so this path destroys it by hand.
        eglDestroyContext(display, context);
        error = "EGL cannot make the off-screen context current";
        return nullptr;
    }
    std::unique_ptr<HeadlessContext> out(new HeadlessContext());
    out->display_ = display;
    out->context_ = context;
    out->width_ = std::max(width, 1);
    out->height_ = std::max(height, 1);
    // Begun only once the context is current, so the failures above leave the previous generation
    // in place.
    out->previousGeneration_ = GraphicsContext::begin();
    out->makeBuffers();
    error.clear();
    return out;
}

HeadlessContext::~HeadlessContext() {
    // Object names belong to a context: deleting these while another is current would hit that
    // one's objects.
    makeCurrent();
    freeBuffers();
    GraphicsContext::end(previousGeneration_);
    // Unbinding first lets eglDestroyContext free the context at once; one that is still current
    // lives on until it is released.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

// Expects this context to be current and width_ and height_ to be set; leaves the new framebuffer
// bound.
void HeadlessContext::makeBuffers() {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void HeadlessContext::freeBuffers() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
}

void HeadlessContext::makeCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

void HeadlessContext::releaseCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

// With no window there is nothing to swap; flushing hands the queued commands to the driver.
void HeadlessContext::present() { glFlush(); }

void HeadlessContext::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size returns without touching the current context. Otherwise this context is
    // left current, the old picture is lost and the framebuffer name may change, so a value of
    // framebuffer() read earlier no longer holds.
    if (width == width_ && height == height_) return;
    makeCurrent();
    freeBuffers();
    width_ = width;
    height_ = height;
    makeBuffers();
}

}  // namespace engine
