/*
 * Loads a rewarded advert, shows it for its full length and then runs the caller's callback, where
 * the reward is granted. `Load` and `Present` take turns: showing uses up the loaded advert, and
 * closing starts the next load. Each change of the loaded flag goes through `setLoaded`, which
 * keeps the reward buttons in step.
 */
#include "game/ads/RewardedAdController.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/ads/AdSettings.h"
#include "game/ads/HouseAdvert.h"
#include "game/ads/RewardedAdReferences.h"

namespace game {

void RewardedAdController::awake() {
    instance = this;
    // The time is static and outlives the component, so a new controller clears what an earlier
    // one left.
    lastClosedAt_ = -1e9;
}

void RewardedAdController::onEnable() {
    if (!loaded_ && !loading_) startRoutine(Load());
}

void RewardedAdController::onDisable() {
    // Routines stop with the object: never leave the game paused behind a vanished advert.
    loading_ = false;
    if (showing_) {
        showing_ = false;
        HouseAdvert::end();
        engine::Debug::logWarning("A rewarded advert was closed before its end: no reward");
    }
}

engine::Routine RewardedAdController::Load() {
    const AdSettings& settings = AdSettings::current();
    if (settings.fill == AdFill::Never) co_return;
    loading_ = true;
    if (settings.fill == AdFill::AfterLoading) co_await engine::WaitForSecondsRealtime{settings.loadSeconds};
    loading_ = false;
    setLoaded(true);
}

void RewardedAdController::setLoaded(bool loaded) {
    // Listeners hear of real changes only. The flag is stored before they are told, so
    // `AdLoadedStatus` already agrees when they ask.
    if (loaded_ == loaded) return;
    loaded_ = loaded;
    if (RewardedAdReferences* buttons = RewardedAdReferences::instance.get()) buttons->UpdateRewardButtons(loaded);
    if (loadedStatusChanged) loadedStatusChanged(loaded);
}

void RewardedAdController::ShowAd(std::function<void()> onAdClosed) {
    if (!loaded_ || HouseAdvert::isShowing() || !isActiveAndEnabled()) return;
    startRoutine(Present(std::move(onAdClosed)));
}

engine::Routine RewardedAdController::Present(std::function<void()> onAdClosed) {
    showing_ = true;
    setLoaded(false);
    const float seconds = AdSettings::current().rewardedSeconds;
    HouseAdvert::begin(AdKind::Rewarded, seconds);
    // Waits out the whole length without looking at the countdown, unlike the interstitial, so a
    // close request cannot bring the reward forward.
    co_await engine::WaitForSecondsRealtime{seconds};
    showing_ = false;
    HouseAdvert::end();
    // Recorded before the callback, so an interstitial requested from the reward code is already
    // held back by the pause after rewarded adverts.
    lastClosedAt_ = engine::Engine::current().time().realtimeSinceStartup();
    startRoutine(Load());
    if (onAdClosed) onAdClosed();
}

}  // namespace game
