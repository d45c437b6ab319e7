#pragma once
// The stored upgrade levels at work on a bicycle: when the bicycle first becomes active, the
// player's ("Player"-tagged) one gains top speed, bunny-hop strength and coin value from them; the
// computer riders' bicycles carry it too and stay as they are.
#include "engine/core/Component.h"

namespace game {

class Upgrades : public engine::Component {
public:
    float coinrate = 1;
    float upgradedspeed = 1;
    float upgradedBunnyhop = 1;

    void start() override;
};

}  // namespace game
