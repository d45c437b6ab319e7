#pragma once
// One waypoint of the progress path: counts its crossing once per rider for the whole race, before
// the crossing bicycle adds the segment that ends at its new next waypoint.
#include "engine/core/Component.h"

namespace game {

class DistanceWP : public engine::Component {
public:
    bool playerenter = false;
    bool AI1enter = false;
    bool AI2enter = false;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
