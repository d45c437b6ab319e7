#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace engine {

void Time::setFixedDeltaTime(float seconds) {
    // Take the decimal the caller meant (0.02f becomes 0.02, not 0.0199999995), so a step
    // length that divides the frame length does not drift against it.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text - 1, seconds).ptr;
    *end = 0;
    fixedDeltaTime_ = std::max(1e-4, std::strtod(text, nullptr));
}

void Time::setTimeScale(float scale) { timeScale_ = std::max(0.0, double(scale)); }

void Time::beginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frameCount_;
    realtime_ += realDelta;
    unscaledDeltaTime_ = std::min(realDelta, maximumDeltaTime_);
    unscaledTime_ += unscaledDeltaTime_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    smoothDeltaTime_ += (deltaTime_ - smoothDeltaTime_) * 0.2;
}

bool Time::nextFixedStep() {
    // The fixed clock trails the game clock; a step is due while it is a whole step behind.
    // The small tolerance keeps a frame of exactly one step length from missing its step.
    if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-7) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += fixedDeltaTime_;
    ++fixedStepCount_;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
