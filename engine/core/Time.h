#pragma once
// Game and real clocks of the frame loop. Game time is scaled by the time scale (0 pauses
// game-time waits, fixed steps and the scaled frame time); real time and unscaled frame time are not.
#include <cstdint>

namespace engine {

class Time {
public:
    float deltaTime() const { return float(inFixedStep_ ? fixedDeltaTime_ : deltaTime_); }
    float unscaledDeltaTime() const { return float(unscaledDeltaTime_); }
    float smoothDeltaTime() const { return float(smoothDeltaTime_); }
    float fixedDeltaTime() const { return float(fixedDeltaTime_); }
    void setFixedDeltaTime(float seconds);
    float timeScale() const { return float(timeScale_); }
    void setTimeScale(float scale);
    // Largest frame time the game clock accepts in one frame (a long stall does not explode physics).
    float maximumDeltaTime() const { return float(maximumDeltaTime_); }
    void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

    float time() const { return float(inFixedStep_ ? fixedTime_ : time_); }
    double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
    float fixedTime() const { return float(fixedTime_); }
    float unscaledTime() const { return float(unscaledTime_); }
    double realtimeSinceStartup() const { return realtime_; }
    uint64_t frameCount() const { return frameCount_; }
    uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Driven by the frame loop.
    void beginFrame(double realDelta);
    // True while another fixed step is due in this frame; advances the fixed clock.
    bool nextFixedStep();
    void endFixedSteps() { inFixedStep_ = false; }

private:
    double deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 1.0 / 60.0;
    double fixedDeltaTime_ = 0.02, timeScale_ = 1, maximumDeltaTime_ = 1.0 / 3.0;
    double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, realtime_ = 0;
    uint64_t frameCount_ = 0, fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
