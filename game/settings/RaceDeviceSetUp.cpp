/*
 * Waits until the player's bicycle and, if the race spawns them, both computer riders exist, then
 * sets particles and culling masks once and disables itself.
 */
#include "game/settings/RaceDeviceSetUp.h"

#include "engine/core/GameObject.h"
#include "game/race/GameManager.h"
#include "game/settings/CustomCullingMask.h"
#include "game/settings/RAMCheck.h"

namespace game {

void RaceDeviceSetUp::lateUpdate() {
    GameManager* race = GameManager::Agent.get();
    if (!race || !race->CurrentBicycle) return;
    if (race->SpawnAI && (!race->AI1 || !race->AI2)) return;
    const RAMCheck* check = engine::GameObject::findObjectOfType<RAMCheck>(true);
    // With no RAMCheck in the scene, the particles stay on.
    race->CheckForParticles(!(check && check->isVerylow));
    if (race->SpawnAI)
        for (const auto* rider : {&race->AI1, &race->AI2}) CustomCullingMask::AttachTo(*rider->get());
    setEnabled(false);
}

}  // namespace game
