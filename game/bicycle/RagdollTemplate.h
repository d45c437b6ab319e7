#pragma once
// The ragdoll template of one rider: making it throws that rider's ragdoll off a bicycle, from where
// the rider model sits, with the bicycle's velocity. The rider module makes them; the race and the
// training ground list them (`RideSession::DummyRagdolls`) by rider index.
#include <functional>

namespace engine {
class GameObject;
}

namespace game {

class BicycleController;

struct RagdollTemplate {
    int riderIndex = -1;
    std::function<engine::GameObject*(BicycleController& bicycle, engine::GameObject* riderModel)> make;

    explicit operator bool() const { return bool(make); }
};

}  // namespace game
