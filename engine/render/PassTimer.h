#pragma once
// Times the passes of a drawn frame and counts the fragments each one writes, for the benchmark's
// breakdown. Switched on, every pass is bracketed by glFinish so the driver's threads finish its
// work inside it: the frame as a whole gets slower, so the frame-time figures of such a run are
// not the game's own. Switched off it costs nothing.
#include <array>
#include <chrono>
#include <cstdint>

namespace engine {

enum class RenderPass { Shadow, Opaque, Sky, Particles, Transparent, Post, Resolve, Interface, Present, Count };

struct PassFigures {
    static constexpr int kCount = int(RenderPass::Count);
    std::array<double, kCount> milliseconds{};
    std::array<uint64_t, kCount> fragments{};  // samples that passed the depth test
};

class PassTimer {
public:
    PassTimer() = default;
    ~PassTimer();
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Clears the figures at the start of a frame.
    void startFrame();
    // A pass may be begun again later in the frame (a second camera): its figures add up.
    void begin(RenderPass pass);
    void end();
    const PassFigures& figures() const { return figures_; }
    static const char* name(RenderPass pass);

private:
    bool enabled_ = false;
    unsigned query_ = 0;
    RenderPass current_ = RenderPass::Count;
    std::chrono::steady_clock::time_point started_{};
    PassFigures figures_;
};

}  // namespace engine
