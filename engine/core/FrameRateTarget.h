#pragma once
// The frame rate the game asks the frame loop's driver for: nullopt for the display's refresh,
// 0 for no limit, else frames a second. The driver reads it again whenever its version moves, so
// a change in the settings acts from the next frame.
#include <cstdint>
#include <optional>

namespace engine {

class FrameRateTarget {
public:
    static std::optional<int> target() { return target_; }
    static void setTarget(std::optional<int> framesPerSecond) {
        if (framesPerSecond == target_) return;
        target_ = framesPerSecond;
        ++version_;
    }
    // What the driver already paces to at start-up: recorded without asking it to look again.
    static void adopt(std::optional<int> framesPerSecond) { target_ = framesPerSecond; }
    // Something else about pacing changed (vsync): the driver looks again.
    static void touch() { ++version_; }
    static uint64_t version() { return version_; }

private:
    static inline std::optional<int> target_;
    static inline uint64_t version_ = 0;
};

}  // namespace engine
