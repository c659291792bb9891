#include "engine/gl/SimulatedSwapChain.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"

namespace ember {
namespace {

// The whole of `from` into `to`'s colour texture (same size); the frame drawn into is bound after.
void copyPicture(uint32_t from, uint32_t toTexture, int w, int h, uint32_t bindAfter) {
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    glBindTexture(GL_TEXTURE_2D, toTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, bindAfter);
}

}  // namespace

std::unique_ptr<SimulatedSwapChain> SimulatedSwapChain::create(Framebuffer& frame, int buffers) {
    if (buffers < 1 || buffers > kMaxBuffers) {
        logFormat("ember: a swap chain of %d buffers is not simulated (1 to %d)", buffers, kMaxBuffers);
        return nullptr;
    }
    std::unique_ptr<SimulatedSwapChain> chain(new SimulatedSwapChain(frame));
    chain->drawnAt_.assign(static_cast<size_t>(buffers), 0);
    // One buffer lives in the frame itself; more each keep a copy while the frame holds another.
    for (int i = 0; buffers > 1 && i < buffers; ++i) {
        auto copy = Framebuffer::create(frame.width(), frame.height());
        if (!copy) return nullptr;
        chain->copies_.push_back(std::move(copy));
    }
    return chain;
}

int SimulatedSwapChain::age() const {
    const uint64_t at = drawnAt_[inFrame_];
    return at == 0 ? 0 : static_cast<int>(presents_ - at + 1);
}

void SimulatedSwapChain::present() {
    drawnAt_[inFrame_] = ++presents_;
    shown_ = inFrame_;
    if (copies_.empty()) return;  // one buffer: the frame keeps the picture
    const int w = frame_.width(), h = frame_.height();
    copyPicture(frame_.name(), copies_[inFrame_]->texture(), w, h, frame_.name());
    inFrame_ = (inFrame_ + 1) % copies_.size();
    if (drawnAt_[inFrame_] != 0) {
        copyPicture(copies_[inFrame_]->name(), frame_.texture(), w, h, frame_.name());
        return;
    }
    // A buffer never drawn holds whatever the driver left there: a colour no picture has, so
    // that a frame drawing on it as if it held a picture shows.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<uint8_t> SimulatedSwapChain::shownPixels() const {
    if (presents_ == 0) return {};
    const Framebuffer& shown = copies_.empty() ? frame_ : *copies_[shown_];
    std::vector<uint8_t> pixels = readPixelsTopDown(shown.name(), shown.width(), shown.height());
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.name());
    return pixels;
}

void SimulatedSwapChain::forget() {
    for (auto& copy : copies_) copy->forget();
}

}  // namespace ember
