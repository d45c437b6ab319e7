#include "game/garage/Upgrades.h"

#include "engine/core/GameObject.h"
#include "game/bicycle/BicycleController.h"
#include "game/race/BicycleBehaviour.h"
#include "game/state/GameData.h"

namespace game {

void Upgrades::start() {
    // Coin value rises by one for every three levels: the quotient is whole.
    coinrate += float(GameData::GetCoinUpgradeIndex() / 3);
    upgradedspeed += float(GameData::GetSpeedUpgradeIndex()) / 1.5f;
    upgradedBunnyhop += float(GameData::GetJumpUpgradeIndex()) / 1.25f;
    if (!gameObject().compareTag("Player")) return;
    if (auto* bicycle = getComponent<BicycleController>()) {
        bicycle->topSpeed += upgradedspeed;
        bicycle->bunnyHopStrength += upgradedBunnyhop;
    }
    if (auto* behaviour = getComponent<BicycleBehaviour>()) behaviour->coinmultiplyer += coinrate;
}

}  // namespace game
