/*
 * Loads an interstitial, shows it when the timing rules allow, and hands control back to the
 * caller through a callback. `onEnable` starts `Load`, `ShowAd` checks `allowedNow` and starts
 * `Present`, and `Present` starts the next `Load` when the advert closes. The callback waits in
 * `pendingClose_` so that `onDisable` can still run it if the routine is cut short.
 */
#include "game/ads/InterstitialAdController.h"

#include "engine/core/Engine.h"
#include "game/ads/AdSettings.h"
#include "game/ads/HouseAdvert.h"
#include "game/ads/RewardedAdController.h"

namespace game {

namespace {
double now() { return engine::Engine::current().time().realtimeSinceStartup(); }
}  // namespace

void InterstitialAdController::awake() { instance = this; }

void InterstitialAdController::onEnable() {
    if (!loaded_ && !loading_) startRoutine(Load());
}

void InterstitialAdController::onDisable() {
    // A load under way is abandoned; with the flag left set, `onEnable` would never start another.
    loading_ = false;
    if (!showing_) return;
    // The caller was promised its callback: the advert ends early instead of never.
    showing_ = false;
    HouseAdvert::end();
    // Moved to a local first, so the callback may itself call `ShowAd` without replacing the
    // function that is running.
    if (auto close = std::move(pendingClose_)) close();
}

engine::Routine InterstitialAdController::Load() {
    const AdSettings& settings = AdSettings::current();
    if (settings.fill == AdFill::Never) co_return;
    loading_ = true;
    if (settings.fill == AdFill::AfterLoading) co_await engine::WaitForSecondsRealtime{settings.loadSeconds};
    loading_ = false;
    loaded_ = true;
}

// Both waits use real time. The close times start at -1e9, so before any advert has closed the
// differences are about a billion seconds and do not hold the first one back.
bool InterstitialAdController::allowedNow() const {
    const AdSettings& settings = AdSettings::current();
    const double t = now();
    return loaded_ && !HouseAdvert::isShowing() && isActiveAndEnabled() &&
           t - lastClosedAt_ >= settings.interstitialInterval &&
           t - RewardedAdController::lastClosedAt() >= settings.afterRewardedPause;
}

void InterstitialAdController::ShowAd(std::function<void()> onAdClosed) {
    if (!allowedNow()) {
        // Runs before `ShowAd` returns, so the caller must be ready for its callback straight
        // away.
        if (onAdClosed) onAdClosed();
        return;
    }
    startRoutine(Present(std::move(onAdClosed)));
}

engine::Routine InterstitialAdController::Present(std::function<void()> onAdClosed) {
    showing_ = true;
    // The loaded advert is used up as it goes on screen; another has to load before the next one.
    loaded_ = false;
    pendingClose_ = std::move(onAdClosed);
    const float seconds = AdSettings::current().interstitialSeconds;
    HouseAdvert::begin(AdKind::Interstitial, seconds);
    // Until the countdown runs out or the player closes the advert.
    while (HouseAdvert::secondsLeft() > 0) co_await engine::NextFrame{};
    showing_ = false;
    HouseAdvert::end();
    lastClosedAt_ = now();
    startRoutine(Load());
    // Last, so the callback finds the advert gone and the close time already recorded.
    if (auto close = std::move(pendingClose_)) close();
}

}  // namespace game
