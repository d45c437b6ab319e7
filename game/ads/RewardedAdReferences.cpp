/*
 * Sets a scene's reward buttons from the loaded status, read once in `start` and pushed by the
 * rewarded controller afterwards.
 */
#include "game/ads/RewardedAdReferences.h"

#include "engine/ui/Button.h"
#include "game/ads/RewardedAdController.h"

namespace game {

void RewardedAdReferences::awake() { instance = this; }

void RewardedAdReferences::start() {
    const RewardedAdController* rewarded = RewardedAdController::instance.get();
    // With no controller the buttons are disabled, as no advert could be shown.
    UpdateRewardButtons(rewarded && rewarded->AdLoadedStatus());
}

void RewardedAdReferences::UpdateRewardButtons(bool value) {
    for (const auto& button : rewardButtons)
        if (button) button->setInteractable(value);
}

}  // namespace game
