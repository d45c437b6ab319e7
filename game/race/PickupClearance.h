#pragma once
// Keeps the track's coins and gems out of the camera's near field: a pickup closer to the
// camera that draws the race than `kNearField` is not drawn, so one passed beside the track
// never fills the view. Only its drawing is hidden; it can still be collected.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class PickupClearance : public engine::Component {
public:
    static constexpr float kNearField = 3;

    void start() override;
    void lateUpdate() override;

private:
    std::vector<engine::Ref<engine::MeshRenderer>> pickups_;
};

}  // namespace game
