/*
 * Waits frame by frame until both computer riders exist, attaches a culling mask to each and then
 * disables itself. A race that spawns no computer riders disables it at once.
 */
#include "game/settings/OffScreenRiders.h"

#include "engine/core/GameObject.h"
#include "game/race/GameManager.h"
#include "game/settings/CustomCullingMask.h"

namespace game {

void OffScreenRiders::lateUpdate() {
    GameManager* race = GameManager::Agent.get();
    if (!race) return;
    if (!race->SpawnAI) {
        setEnabled(false);
        return;
    }
    if (!race->AI1 || !race->AI2) return;
    for (const auto* rider : {&race->AI1, &race->AI2}) CustomCullingMask::AttachTo(*rider->get());
    setEnabled(false);
}

}  // namespace game
