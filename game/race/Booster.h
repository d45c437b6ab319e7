#pragma once
// A jump booster on the track: throws the player's bicycle up by scaling the vertical speed of its
// frame (so a bicycle that meets it falling falls faster). Computer riders ride over it unmoved.
#include "engine/core/Component.h"

namespace game {

class Booster : public engine::Component {
public:
    static constexpr float kThrow = 1.8f;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
