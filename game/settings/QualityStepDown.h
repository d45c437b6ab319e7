#pragma once
// Quality that fits the machine: the first seconds of a race are timed, and when they ran slower
// than the frame rate aimed at, the quality class steps down one (High to Medium to Low) and the
// log says so once. A quality the player chose is never stepped down; runs without a window (tests,
// automation) are not timed.
#include <chrono>

#include "engine/core/Component.h"

namespace game {

// The measuring part: frame lengths in, a verdict out.
class FrameRateWatch {
public:
    static constexpr double kWarmUpSeconds = 1;    // loading hitches and first draws are left out
    static constexpr double kMeasuredSeconds = 3;  // then this long is timed
    static constexpr double kTolerance = 0.9;      // below 90% of the target is slow

    explicit FrameRateWatch(int target) : target_(target) {}
    // One frame of `seconds`; returns true once the measured span is over.
    bool Feed(double seconds);
    bool done() const { return done_; }
    int framesPerSecond() const;
    bool slow() const { return done_ && framesPerSecond() < int(double(target_) * kTolerance); }
    int target() const { return target_; }

private:
    int target_;
    double warmUp_ = 0, measured_ = 0;
    int frames_ = 0;
    bool done_ = false;
};

class QualityStepDown : public engine::Component {
public:
    // The frame rate a race aims at: the limit, else the display's refresh rate.
    static int TargetFrameRate();
    // Steps the class down one, from `measured` frames a second; false when already at the lowest.
    static bool StepDown(int measured, int target);
    // Only while true is the race timed: a window, no player's choice.
    static bool Applies();

    void start() override;
    void update() override;

private:
    FrameRateWatch watch_{60};
    std::chrono::steady_clock::time_point last_{};
    bool timing_ = false;
};

}  // namespace game
