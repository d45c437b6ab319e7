/*
 * Loads the banner once, after the delay the settings ask for, and works out whether it may be
 * seen.
 */
#include "game/ads/BannerViewController.h"

#include "game/ads/AdSettings.h"
#include "game/ads/HouseAdvert.h"

namespace game {

void BannerViewController::awake() { instance = this; }

void BannerViewController::onEnable() {
    // Once loaded it stays loaded; a load cut short by disabling starts again with its full delay.
    if (!loaded_ && !loading_) startRoutine(Load());
}

bool BannerViewController::isVisible() const {
    return wanted_ && loaded_ && isActiveAndEnabled() && !HouseAdvert::isShowing();
}

engine::Routine BannerViewController::Load() {
    const AdSettings& settings = AdSettings::current();
    if (settings.fill == AdFill::Never) co_return;
    loading_ = true;
    if (settings.fill == AdFill::AfterLoading) co_await engine::WaitForSecondsRealtime{settings.loadSeconds};
    loading_ = false;
    loaded_ = true;
}

}  // namespace game
