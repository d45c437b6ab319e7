#pragma once
// The description of one mission level: its progress path. The level on show publishes itself
// whenever it is shown (not only when first created: an environment shows its levels in turn and
// builds each once), so race progress finds the current level in `Agent`.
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
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
