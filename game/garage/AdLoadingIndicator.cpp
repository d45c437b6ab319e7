/*
 * Checks each frame whether to hide its own object, measuring from the moment it was last enabled.
 */
#include "game/garage/AdLoadingIndicator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ads/HouseAdvert.h"
#include "game/ads/RewardedAdController.h"

namespace game {

namespace {

double Now() { return engine::Engine::current().time().realtimeSinceStartup(); }

}  // namespace

// Each showing restarts the wait, so an advert closed earlier does not count.
void AdLoadingIndicator::onEnable() { shownAt_ = Now(); }

void AdLoadingIndicator::update() {
    const bool advertClosed = RewardedAdController::lastClosedAt() >= shownAt_;
    // A house advert on screen holds off the timeout; otherwise an indicator shown at 10 s hides
    // just after 12 s.
    const bool noneCame = !HouseAdvert::isShowing() && Now() - shownAt_ > giveUpAfter;
    if (advertClosed || noneCame) gameObject().setActive(false);
}

}  // namespace game
