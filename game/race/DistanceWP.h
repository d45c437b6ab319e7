#pragma once
// One waypoint of the progress path: counts its crossing once per rider for the whole race, before
// the crossing bicycle adds the segment that ends at its new next waypoint. The physics tells a
// trigger volume of a contact before the body that entered it, which gives that order.
#include "engine/core/Component.h"

namespace game {

class LevelDetail;

class DistanceWP : public engine::Component {
public:
    bool playerenter = false;
    bool AI1enter = false;
    bool AI2enter = false;

    void onTriggerEnter(engine::Collider& other) override;

    // Puts a `DistanceWP` on every waypoint of the level's progress path that has none yet; the
    // race calls it once the environment is built (the level knows nothing of the race). Returns
    // how many waypoints carry one.
    static int AttachTo(LevelDetail& level);
};

}  // namespace game
