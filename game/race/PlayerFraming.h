#pragma once
// How the race and the training ground frame the player's bicycle: the speed meter's place on it
// and the follow camera's heights by bicycle (and, for the last bicycles, by rider), and the first
// frame's camera put behind the bicycle where it will follow it.
#include <functional>

namespace engine {
class GameObject;
}

namespace game {

class BicycleController;

namespace PlayerFraming {

using SpeedMeterMaker = std::function<engine::GameObject&(BicycleController&)>;

// Makes the speed meter (when there is a maker) on `bicycle` and places it and `followCamera`'s
// framing; returns the meter, or null.
engine::GameObject* PlaceSpeedMeterAndCamera(const SpeedMeterMaker& makeMeter, BicycleController& bicycle,
                                             engine::GameObject* followCamera, int bicycleIndex, int riderIndex);

void PutCameraBehind(engine::GameObject* followCamera, BicycleController& bicycle);

}  // namespace PlayerFraming

}  // namespace game
