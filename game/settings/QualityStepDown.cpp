/*
 * Times the opening seconds of a running race and lowers the quality one class if the frame rate
 * misses its target. Each update passes the time since the previous one to a FrameRateWatch, which
 * discards the warm-up and then counts frames. Once the watch has its verdict the component
 * disables itself, so there is at most one step down per start.
 */
#include "game/settings/QualityStepDown.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameRateTarget.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "game/race/GameManager.h"
#include "game/settings/QualityChoice.h"
#include "game/state/GameData.h"

namespace game {

bool FrameRateWatch::Feed(double seconds) {
    if (done_) return true;
    // The frame that crosses the warm-up limit still belongs to the warm-up; counting begins with
    // the next one.
    if (warmUp_ < kWarmUpSeconds) {
        warmUp_ += seconds;
        return false;
    }
    measured_ += seconds;
    ++frames_;
    done_ = measured_ >= kMeasuredSeconds;
    return done_;
}

int FrameRateWatch::framesPerSecond() const {
    // For example, 135 frames in 3 s give 45, which is slow against a target of 60, where the
    // bound is 54. Before anything is measured the result is 0.
    return measured_ > 0 ? int(std::lround(double(frames_) / measured_)) : 0;
}

int QualityStepDown::TargetFrameRate() {
    const auto limit = engine::FrameRateTarget::target();
    // A limit of 0 means unlimited and cannot serve as a target, so the refresh rate is used, or
    // 60 if that is unknown.
    if (limit && *limit > 0) return *limit;
    return engine::Screen::refreshRate() > 0 ? engine::Screen::refreshRate() : 60;
}

bool QualityStepDown::StepDown(int measured, int target) {
    const QualityChoice::Class now = QualityChoice::Current();
    if (now == QualityChoice::Class::Low) return false;
    const auto lower = QualityChoice::Class(int(now) - 1);
    engine::Engine::current().service<engine::Renderer>().quality().setLevel(QualityChoice::EngineLevel(lower));
    GameData::SetCurrentQuality(int(lower));
    QualityChoice::SteppedDown(lower, measured, target);
    engine::Debug::log("The race ran at " + std::to_string(measured) + " of " + std::to_string(target) +
                       " frames a second: quality stepped down to " + QualityChoice::Name(lower) + ".");
    return true;
}

bool QualityStepDown::Applies() {
    return engine::Engine::current().service<engine::Renderer>().window() && !QualityChoice::PlayerHasChosen();
}

void QualityStepDown::start() {
    watch_ = FrameRateWatch(TargetFrameRate());
    if (!Applies()) setEnabled(false);
}

void QualityStepDown::update() {
    // Timed from the moment the race runs: the countdown is over and nothing holds it.
    const GameManager* race = GameManager::Agent.get();
    const bool running = race && race->StartPresentationOver() && engine::Engine::current().time().timeScale() > 0;
    const auto now = std::chrono::steady_clock::now();
    // timing_ is true only if the previous update was running too. The first update after a pause
    // therefore just sets last_, and the paused time is not counted as one long frame.
    if (running && timing_ && watch_.Feed(std::chrono::duration<double>(now - last_).count())) {
        if (watch_.slow()) StepDown(watch_.framesPerSecond(), watch_.target());
        setEnabled(false);
    }
    timing_ = running;
    last_ = now;
}

}  // namespace game
