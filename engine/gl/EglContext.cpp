/*
 * Builds a GLES2 context that needs no window surface and owns it until destruction. Creation
 * checks each EGL capability before the step that relies on it, and a failed step logs one line
 * and yields null. On success the context is already current on the calling thread, so GL calls
 * can follow at once.
 */
#include "engine/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

#include "engine/base/Log.h"

namespace ember {

namespace {

// Matches whole names in a space-separated list: a hit counts only with a space or the list's edge
// on both sides, so a name that is merely the start of a longer one is passed over. A null list,
// which eglQueryString returns on failure, holds nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::createSurfaceless() {
    // Without a display this asks for the client extensions, which have to be known before a
    // platform display can be opened.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        logLine("ember: EGL has no surfaceless platform; drawing is off");
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        logLine("ember: EGL cannot open a platform display; drawing is off");
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        logFormat("ember: EGL surfaceless display does not start (error 0x%x); drawing is off", eglGetError());
        return nullptr;
    }
    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    // The bound API decides which kind of context eglCreateContext makes, so GLES is bound before
    // that call.
    if (!hasExtension(displayExtensions, "EGL_KHR_surfaceless_context") || !eglBindAPI(EGL_OPENGL_ES_API)) {
        logLine("ember: EGL cannot make a surfaceless GLES context; drawing is off");
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &configs);
    // Having no matching config is acceptable if the display can create a context without one;
    // EGL_NO_CONFIG_KHR is then passed below.
    if (configs == 0 && !hasExtension(displayExtensions, "EGL_KHR_no_config_context")) {
        logLine("ember: EGL offers no GLES2 configuration; drawing is off");
        return nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context =
        eglCreateContext(display, configs ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        logFormat("ember: EGL GLES2 context cannot be made (error 0x%x); drawing is off", eglGetError());
        return nullptr;
    }
    // From here on the destructor releases the context, also when makeCurrent fails below.
    std::unique_ptr<EglContext> result(new EglContext());
    result->display_ = display;
    result->context_ = context;
    if (!result->makeCurrent()) {
        logFormat("ember: EGL context cannot be made current (error 0x%x); drawing is off", eglGetError());
        return nullptr;
    }
    return result;
}

EglContext::~EglContext() {
    if (!display_) return;
    // A context that is still current is only marked for deletion by eglDestroyContext, so it is
    // released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display is shared by every context of the process (EGL hands out one per platform),
    // and terminating it would pull the rug from under any other; it is left initialised.
}

bool EglContext::makeCurrent() {
    // With no surface there is no default framebuffer to draw to; a framebuffer object must be
    // bound before drawing.
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

std::string EglContext::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace ember
