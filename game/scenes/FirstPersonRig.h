#pragma once
// The first-person camera of the race and the training ground: the object their controllers
// place under the player's bicycle ("FPCamera", off until switched to, so the first switch goes to
// it) and, below it, the eye that carries the camera and sits at the rider's head.
namespace engine {
class GameObject;
}

namespace game::FirstPersonRig {

engine::GameObject& Build(float viewDistance);

}  // namespace game::FirstPersonRig
