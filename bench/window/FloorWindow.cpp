// The floor the game's window is measured against: what SDL2 and the GL driver cost before any
// game code. It opens a window the way the game's window host does (SDL2, hidden until its first
// picture, a GLES 2 context over EGL), clears it once to a grey that is not the root's black,
// swaps, and waits for events until it is closed. It takes the game's options that window_probe
// passes: --frame WxH (window units, default 405x719) and --frame-stats FILE, to which it appends
// a line a second in the game's format (seconds since start, frames run, drawn, swapped); every
// other argument is ignored. With --textured (the textured floor) its one picture is a texture of
// the window's size drawn blended over the grey as one full-window quad: what the software driver
// costs to draw any textured picture (a shader compiled, a texture uploaded, every pixel sampled).
//
//   floor_window [--textured] [--frame WxH] [--frame-stats FILE] [ignored game options...]
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

GLuint compile(GLenum kind, const char* text) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// One quad over the whole viewport, sampling a texture of the viewport's size, alpha-blended.
void drawTexturedQuad(int width, int height) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, "attribute vec2 p; varying vec2 uv;"
                                                      "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, "precision mediump float; uniform sampler2D t; varying vec2 uv;"
                                                        "void main() { gl_FragColor = texture2D(t, uv); }"));
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    std::vector<unsigned char> texels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* t = &texels[(static_cast<size_t>(y) * width + x) * 4];
            t[0] = static_cast<unsigned char>(x * 255 / std::max(width - 1, 1));
            t[1] = static_cast<unsigned char>(y * 255 / std::max(height - 1, 1));
            t[2] = 128;
            t[3] = 200;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    static const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glEnableVertexAttribArray(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    int width = 405, height = 719;
    std::string statsPath;
    bool textured = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--textured") == 0) textured = true;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frame") == 0) {
            if (std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "floor_window: --frame takes WxH\n");
                return 2;
            }
            ++i;
        } else if (std::strcmp(argv[i], "--frame-stats") == 0) {
            statsPath = argv[++i];
        }
    }

    // The same hints and attributes as the game's window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_window: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                              SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "floor_window: no GLES2 window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);

    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    glViewport(0, 0, pw, ph);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (textured) drawTexturedQuad(pw, ph);
    glFinish();
    SDL_ShowWindow(window);
    SDL_GL_SwapWindow(window);

    std::FILE* stats = statsPath.empty() ? nullptr : std::fopen(statsPath.c_str(), "a");
    const double start = nowSeconds();
    double statsDue = start;
    unsigned long pictures = 1;  // frames run, drawn and swapped are one and the same here
    for (bool open = true; open;) {
        if (stats && nowSeconds() >= statsDue) {
            std::fprintf(stats, "%.3f %lu %lu %lu\n", nowSeconds() - start, pictures, pictures, pictures);
            std::fflush(stats);
            statsDue += 1;
        }
        const double left = stats ? statsDue - nowSeconds() : -1;
        SDL_Event e;
        const int got = stats ? SDL_WaitEventTimeout(&e, std::max(0, static_cast<int>(std::ceil(left * 1000))))
                              : SDL_WaitEvent(&e);
        if (got && e.type == SDL_QUIT) open = false;
        // An uncovered window shows its one picture again, as a window that keeps it would.
        if (got && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            glClear(GL_COLOR_BUFFER_BIT);
            if (textured) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            SDL_GL_SwapWindow(window);
            ++pictures;
        }
    }
    if (stats) std::fclose(stats);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
