#pragma once
// What the race and the training ground offer the follow camera and the player's bicycle: that
// bicycle and the camera that follows it. The race controller and the training controller derive
// from it and publish themselves in `Race` / `Training` when created, so that the camera can tell a
// race from the training ground and find the player's bicycle without knowing the rest of either
// scene.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class RideSession : public engine::Component {
public:
    static inline engine::Ref<RideSession> Race;
    static inline engine::Ref<RideSession> Training;

    engine::Ref<engine::GameObject> CurrentBicycle;
    engine::Ref<engine::GameObject> TPCamera;
};

}  // namespace game
