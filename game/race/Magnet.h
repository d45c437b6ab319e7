#pragma once
// The coin magnet, given to the player's bicycle by the magnet booster: each physics step it pulls
// the live coins within `MaxRange` of the bicycle towards a point just above it, where the pickups
// collect them. Collected coins (retagged) and gems are left alone.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Magnet : public engine::Component {
public:
    static constexpr std::string_view AttractTagName = "Coins";
    // Units a coin moves per second towards the bicycle.
    static constexpr float kPullSpeed = 50;
    float MaxRange = 25;

    void fixedUpdate() override;
    void Attract(engine::GameObject& temp);
};

}  // namespace game
