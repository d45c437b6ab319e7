#pragma once
// In a race: puts the off-screen hiding on each computer rider's bicycle once the race has
// spawned them.
#include "engine/core/Component.h"

namespace game {

class OffScreenRiders : public engine::Component {
public:
    void lateUpdate() override;
};

}  // namespace game
