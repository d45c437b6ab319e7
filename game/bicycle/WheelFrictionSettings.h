#pragma once
// The friction of the two physics wheels: their materials and the values the physics step writes
// into them every step (x = static friction, y = dynamic friction).
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"

namespace game {

struct WheelFrictionSettings {
    std::shared_ptr<engine::PhysicMaterial> fPhysicMaterial;
    std::shared_ptr<engine::PhysicMaterial> rPhysicMaterial;
    engine::Vec2 fFriction{0};
    engine::Vec2 rFriction{0};
};

}  // namespace game
