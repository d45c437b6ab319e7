#pragma once
// Turns its object slowly about the vertical, as a bicycle on a showroom stand.
#include "engine/core/Component.h"

namespace game {

class Turntable : public engine::Component {
public:
    float degreesPerSecond = 14;
    void update() override;
};

}  // namespace game
