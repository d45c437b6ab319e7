#pragma once
// The description of one mission level: its progress path. The level on show publishes itself
// when it is created, so race progress finds the current level in `Agent`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class LevelDetail : public engine::Component {
public:
    static engine::Ref<LevelDetail> Agent;

    // The progress path: waypoints along the track, first to last, each carrying a "DistanceWP" trigger.
    std::vector<engine::Ref<engine::GameObject>> distanceWaypoints;

    void awake() override;
};

}  // namespace game
