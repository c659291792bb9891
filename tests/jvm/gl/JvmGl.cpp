// Test-only: a GL thread for the JVM test. Makes an EGL pbuffer context current on the calling
// Java thread (Mesa's surfaceless platform, no display needed), as a phone's surface view does
// for its renderer thread, and reads the frame back. Not linked against the game library.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <vector>

namespace {

EGLDisplay g_display = EGL_NO_DISPLAY;
EGLContext g_context = EGL_NO_CONTEXT;
EGLSurface g_surface = EGL_NO_SURFACE;
int g_width = 0, g_height = 0;

EGLDisplay display() {
    if (g_display != EGL_NO_DISPLAY) return g_display;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay d = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                      : EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) return EGL_NO_DISPLAY;
    g_display = d;
    return d;
}

}  // namespace

#define GL_HELPER(ret, name) extern "C" JNIEXPORT ret JNICALL Java_jp_vellumo_android_mine_JvmGl_##name

GL_HELPER(jboolean, create)(JNIEnv*, jclass, jint width, jint height) {
    EGLDisplay d = display();
    if (d == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_ES_API)) return JNI_FALSE;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(d, configAttribs, &config, 1, &count) || count < 1) return JNI_FALSE;
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    g_surface = eglCreatePbufferSurface(d, config, surfaceAttribs);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    g_context = eglCreateContext(d, config, EGL_NO_CONTEXT, contextAttribs);
    if (g_surface == EGL_NO_SURFACE || g_context == EGL_NO_CONTEXT) return JNI_FALSE;
    if (!eglMakeCurrent(d, g_surface, g_surface, g_context)) return JNI_FALSE;
    g_width = width;
    g_height = height;
    glViewport(0, 0, width, height);
    return JNI_TRUE;
}

// The context and its surface go, with every GL object in them (a lost surface).
GL_HELPER(void, destroy)(JNIEnv*, jclass) {
    if (g_display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(g_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (g_context != EGL_NO_CONTEXT) eglDestroyContext(g_display, g_context);
    if (g_surface != EGL_NO_SURFACE) eglDestroySurface(g_display, g_surface);
    g_context = EGL_NO_CONTEXT;
    g_surface = EGL_NO_SURFACE;
}

GL_HELPER(void, finish)(JNIEnv*, jclass) { glFinish(); }

// The frame as packed 0xAARRGGBB, top row first.
GL_HELPER(jintArray, readPixels)(JNIEnv* env, jclass) {
    std::vector<unsigned char> rgba(static_cast<size_t>(g_width) * g_height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g_width, g_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<jint> argb(static_cast<size_t>(g_width) * g_height);
    for (int y = 0; y < g_height; ++y)
        for (int x = 0; x < g_width; ++x) {
            const unsigned char* p = &rgba[(static_cast<size_t>(g_height - 1 - y) * g_width + x) * 4];
            argb[static_cast<size_t>(y) * g_width + x] =
                static_cast<jint>(static_cast<unsigned>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2]);
        }
    jintArray out = env->NewIntArray(static_cast<jsize>(argb.size()));
    env->SetIntArrayRegion(out, 0, static_cast<jsize>(argb.size()), argb.data());
    return out;
}
