#include "game/race/DistanceWP.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelDetail.h"
#include "game/race/DistanceTravelled.h"

namespace game {

void DistanceWP::onTriggerEnter(engine::Collider& other) {
    // A wheel is a body of its own under the frame, so the bicycle's progress is found upwards.
    engine::GameObject& entering = other.gameObject();
    DistanceTravelled* travelled = entering.getComponentInParent<DistanceTravelled>();
    if (!travelled) return;
    if (entering.compareTag("Player")) {
        if (playerenter) return;
        ++travelled->tempwaypoint;
        playerenter = true;
    } else if (entering.compareTag("AI1")) {
        if (AI1enter) return;
        ++travelled->tempwaypoint01;
        AI1enter = true;
    } else if (entering.compareTag("AI2")) {
        if (AI2enter) return;
        ++travelled->tempwaypoint02;
        AI2enter = true;
    }
}

int DistanceWP::AttachTo(LevelDetail& level) {
    int count = 0;
    for (const auto& waypoint : level.distanceWaypoints) {
        if (!waypoint) continue;
        if (!waypoint->getComponent<DistanceWP>()) waypoint->addComponent<DistanceWP>();
        ++count;
    }
    return count;
}

}  // namespace game
