/*
 * Keeps the state of the one full-screen advert as a kind and a real-time deadline. Reaching the
 * deadline changes nothing by itself: the controller watches secondsLeft() and calls end().
 */
#include "game/ads/HouseAdvert.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/ads/AdvertSoundPause.h"

namespace game {

float HouseAdvert::secondsLeft() {
    if (!isShowing() || !engine::Engine::exists()) return 0;
    return float(std::max(0.0, endsAt_ - engine::Engine::current().time().realtimeSinceStartup()));
}

void HouseAdvert::begin(AdKind kind, float seconds) {
    kind_ = kind;
    engine::Time& time = engine::Engine::current().time();
    endsAt_ = time.realtimeSinceStartup() + double(seconds);
    time.setTimeScale(0);
    AdvertSoundPause::Pause();
    if (audioPause) audioPause(true);
}

void HouseAdvert::requestClose() {
    if (!closable() || !engine::Engine::exists()) return;
    // The minimum keeps a deadline that has already passed from moving later.
    endsAt_ = std::min(endsAt_, engine::Engine::current().time().realtimeSinceStartup());
}

void HouseAdvert::end() {
    if (!isShowing()) return;
    // Cleared first, so the audioPause callback already sees no advert showing.
    kind_ = AdKind::None;
    if (engine::Engine::exists()) engine::Engine::current().time().setTimeScale(1);
    AdvertSoundPause::Resume();
    if (audioPause) audioPause(false);
}

}  // namespace game
