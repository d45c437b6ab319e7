/*
 * Measures a render pass between two glFinish calls and adds its time and its count of samples to
 * the frame's figures. One query object serves the passes in turn, so only one pass can be open at
 * a time; RenderPass::Count marks that none is.
 */
#include "engine/render/PassTimer.h"

#include <epoxy/gl.h>

namespace engine {

PassTimer::~PassTimer() {
    if (query_) glDeleteQueries(1, &query_);
}

void PassTimer::startFrame() { figures_ = {}; }

void PassTimer::begin(RenderPass pass) {
    if (!enabled_) return;
    // GL allows one active sample query per target, so a pass that is still open is closed and
    // booked first.
    if (current_ != RenderPass::Count) end();
    if (!query_) glGenQueries(1, &query_);
    glFinish();
    current_ = pass;
    started_ = std::chrono::steady_clock::now();
    glBeginQuery(GL_SAMPLES_PASSED, query_);
}

void PassTimer::end() {
    if (!enabled_ || current_ == RenderPass::Count) return;
    glEndQuery(GL_SAMPLES_PASSED);
    glFinish();
    const auto i = size_t(current_);
    figures_.milliseconds[i] +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
    GLuint64 samples = 0;
    // Asked for after the clock was read, so fetching the count is not part of the pass's time.
    glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &samples);
    figures_.fragments[i] += samples;
    current_ = RenderPass::Count;
}

const char* PassTimer::name(RenderPass pass) {
    switch (pass) {
        case RenderPass::Shadow: return "shadow map";
        case RenderPass::Opaque: return "opaque";
        case RenderPass::Sky: return "sky";
        case RenderPass::Particles: return "particles";
        case RenderPass::Transparent: return "transparent";
        case RenderPass::Post: return "post effects";
        case RenderPass::Resolve: return "resolve and scale";
        case RenderPass::Interface: return "interface";
        case RenderPass::Present: return "present";
        case RenderPass::Count: break;
    }
    return "?";
}

}  // namespace engine
