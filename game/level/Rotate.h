#pragma once
// Spins its object about the vertical at 100 degrees a second (coins and gems on the track).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Rotate : public engine::Component {
public:
    engine::Vec3 angle{0};

    void start() override;
    void update() override;
};

}  // namespace game
