#pragma once
// The environment's air, kept around the view: falling snow, drifting pollen or blowing sand.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class DriftingAir : public engine::Component {
public:
    // Where the emitter stays, in the main camera's axes.
    engine::Vec3 offset{0, 3, 10};

    void lateUpdate() override;
};

}  // namespace game
