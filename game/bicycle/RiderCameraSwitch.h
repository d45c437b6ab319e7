#pragma once
// The follow camera's camera switch as the bicycles see it: the player's crash check hands itself
// over when it starts, and the player's bicycle its rider model and that rider's standing figure.
namespace engine {
class GameObject;
}

namespace game {

class BicycleStatus;

class RiderCameraSwitch {
public:
    virtual ~RiderCameraSwitch() = default;
    virtual void TakeBicycleStatus(BicycleStatus& status) = 0;
    virtual void TakeCyclist(engine::GameObject* riderModel, engine::GameObject* standingFigure) = 0;
};

}  // namespace game
