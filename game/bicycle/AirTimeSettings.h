#pragma once
// How a bicycle behaves in the air: whether it may rotate freely, how hard the rider's input turns
// it, the clearance above which it counts as high in the air, and how fast it is pulled upright.
namespace game {

struct AirTimeSettings {
    bool freestyle = false;
    float airTimeRotationSensitivity = 0;
    float heightThreshold = 0;
    float groundSnapSensitivity = 0;
};

}  // namespace game
