/*
 * Makes a desktop OpenGL context current without any window surface, and builds framebuffers from
 * renderbuffers to give such a context something to draw into. Create takes the EGL steps in order
 * and reports the first that fails. A context must be current before a Framebuffer is made,
 * checked or destroyed, since GL calls act on whichever context is current.
 */
#include "engine/gl/Offscreen.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace engine::gl {

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return nullptr;
    };
    if (!epoxy_has_egl()) return fail("no EGL library");
    EGLDisplay display = EGL_NO_DISPLAY;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions && epoxy_extension_in_string(clientExtensions, "EGL_MESA_platform_surfaceless"))
        display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail("EGL does not initialise");
    // The bound API decides which kind of context eglCreateContext makes. EGL starts out with
    // OpenGL ES, so this has to come before the creation.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        return fail("EGL has no desktop OpenGL");
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config is named, as the context is not paired with an EGL surface; the pixel formats come
    // from the framebuffer's own storage.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        return fail("no OpenGL 3.3 core context");
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        eglTerminate(display);
        return fail("the context cannot be made current without a surface");
    }
    std::unique_ptr<OffscreenContext> out(new OffscreenContext());
    out->display_ = display;
    out->context_ = context;
    return out;
}

OffscreenContext* OffscreenContext::Shared(std::string* why) {
    static std::string reason;
    // The static runs Create once, so a failure is kept as well: later calls return null with the
    // same stored reason. Releasing the pointer means the destructor does not run for this
    // context.
    static OffscreenContext* shared = Create(&reason).release();
    if (!shared && why) *why = reason;
    if (shared) shared->MakeCurrent();
    return shared;
}

OffscreenContext::~OffscreenContext() {
    // Unbind first: a context that is still current is only marked for destruction.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

void OffscreenContext::MakeCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

// Leaves the new framebuffer bound and does not test it; Complete gives the verdict, and binds it
// as well.
Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

Framebuffer::~Framebuffer() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

bool Framebuffer::Complete() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

} // namespace engine::gl
