/*
 * Ties the banner request to a panel's enabled state. Both handlers look the banner up each time
 * and do nothing when there is none.
 */
#include "game/ads/BannerAdReferences.h"

#include "engine/core/GameObject.h"
#include "game/ads/BannerViewController.h"

namespace game {

// Calling it again for the same panel adds no second component.
void BannerAdReferences::CarryOn(engine::GameObject& panel) {
    if (!panel.getComponent<BannerAdReferences>()) panel.addComponent<BannerAdReferences>();
}

void BannerAdReferences::onEnable() {
    if (BannerViewController* banner = BannerViewController::instance.get()) banner->ShowAd();
}

void BannerAdReferences::onDisable() {
    if (BannerViewController* banner = BannerViewController::instance.get()) banner->HideAd();
}

}  // namespace game
