#pragma once
// A component that wants the player's crash check handed to it when the check starts (the follow
// camera's camera switch).
namespace game {

class BicycleStatus;

class BicycleStatusTaker {
public:
    virtual ~BicycleStatusTaker() = default;
    virtual void TakeBicycleStatus(BicycleStatus& status) = 0;
};

}  // namespace game
