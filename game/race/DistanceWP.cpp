#include "game/race/DistanceWP.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelDetail.h"
#include "game/race/DistanceTravelled.h"

namespace game {

void DistanceWP::onTriggerEnter(engine::Collider& other) {
    // Only the body that measures the progress counts: a wheel, a body of its own that reaches the
    // volume first, would count the crossing before the frame adds the segment, and the bar would
    // drop back by a whole segment for the steps in between.
    engine::Rigidbody* body = other.attachedRigidbody();
    DistanceTravelled* travelled = body ? body->getComponent<DistanceTravelled>() : nullptr;
    if (!travelled) return;
    const engine::GameObject& entering = other.gameObject();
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
