#pragma once
// In a race, once its bicycles are spawned: the dust and trail particles of all three by the
// device's class (off on the lowest), and the off-screen hiding on each computer rider.
#include "engine/core/Component.h"

namespace game {

class RaceDeviceSetUp : public engine::Component {
public:
    void lateUpdate() override;
};

}  // namespace game
