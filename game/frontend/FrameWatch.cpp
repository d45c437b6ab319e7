/*
 * A routine started with the component stamps the clock at each end of frame and folds the gaps
 * into a running maximum and a count, which go to the log when the component is destroyed.
 */
#include "game/frontend/FrameWatch.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/TextFormat.h"

namespace game {

void FrameWatch::start() { startRoutine(Watch()); }

engine::Routine FrameWatch::Watch() {
    using Clock = std::chrono::steady_clock;
    co_await engine::WaitForEndOfFrame{};
    // This first stamp only opens the measurement, so nothing is counted until the next frame
    // ends.
    Clock::time_point frameEnd = Clock::now();
    while (true) {
        co_await engine::WaitForEndOfFrame{};
        const Clock::time_point now = Clock::now();
        longestMs_ = std::max(longestMs_, std::chrono::duration<double, std::milli>(now - frameEnd).count());
        frameEnd = now;
        ++frames_;
    }
}

void FrameWatch::onDestroy() {
    engine::Debug::log("Scene " + std::to_string(scene) + " frames: " + std::to_string(frames_) + ", the longest " +
                       engine::TextFormat::fixed(float(longestMs_), 1) + " ms");
}

}  // namespace game
