/*
 * Runs the app-open step as one routine: wait for an advert, show it, then hand over to the
 * callback or load the menu. The waiting uses real time, because a showing advert sets the time
 * scale to 0.
 */
#include "game/ads/AppOpenAdController.h"

#include "engine/core/Engine.h"
#include "game/ads/AdSettings.h"
#include "game/ads/HouseAdvert.h"

namespace game {

void AppOpenAdController::awake() { instance = this; }

void AppOpenAdController::start() { startRoutine(Run()); }

// Takes down only an advert this component put up; without it the game would stay paused once the
// routine no longer runs.
void AppOpenAdController::onDisable() {
    if (!showing_) return;
    showing_ = false;
    HouseAdvert::end();
}

engine::Routine AppOpenAdController::Run() {
    const AdSettings& settings = AdSettings::current();
    const engine::Time& time = engine::Engine::current().time();
    const double startedAt = time.realtimeSinceStartup();
    // The added microsecond lets a wait that falls short by rounding count as complete.
    const auto elapsed = [&] { return time.realtimeSinceStartup() - startedAt + 1e-6; };
    const auto ready = [&] {
        if (settings.fill == AdFill::AfterLoading) return elapsed() >= settings.loadSeconds;
        return settings.fill == AdFill::Always;
    };
    while (!ready() && elapsed() < waitSeconds) co_await engine::NextFrame{};
    // With loadSeconds 5 the wait gives up at 2 seconds and no advert is shown.
    if (ready() && !HouseAdvert::isShowing()) {
        showing_ = true;
        HouseAdvert::begin(AdKind::AppOpen, settings.appOpenSeconds);
        while (HouseAdvert::secondsLeft() > 0) co_await engine::NextFrame{};  // or closed by the player
        showing_ = false;
        HouseAdvert::end();
    }
    if (onStepEnded) onStepEnded();
    else engine::Engine::current().scenes().loadScene(menuScene);
}

}  // namespace game
