// A GLES2 context with no window: EGL on Mesa's surfaceless platform (no X server, no GPU needed;
// llvmpipe draws). Frames go into an off-screen framebuffer (see Framebuffer.h).
#pragma once
#include <memory>
#include <string>

namespace ember {

class EglContext {
public:
    // Null, with one log line saying why, when EGL or a GLES2 context cannot be had.
    static std::unique_ptr<EglContext> createSurfaceless();
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool makeCurrent();
    // "llvmpipe (LLVM …)" and the like, for the log.
    std::string rendererName() const;

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace ember
