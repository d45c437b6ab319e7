#pragma once
// The first-person camera's eye: a child of the first-person camera object, which the race and the
// training ground place under the player's bicycle. Our bicycles' origin is at the frame, so the
// eye itself sits at the seated rider's head (a little ahead of it, so the face is not seen), level
// with the frame, after the rider has been posed each frame. A bicycle without a rider model keeps
// the eye at a rider's height over the frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class FirstPersonEye : public engine::Component {
public:
    // Metres ahead of and above the head's centre.
    float ahead = 0.14f;
    float above = 0.04f;
    // Degrees the view looks down from the frame's forward, so the bar and the track ahead show.
    float lookDown = 15;
    // Over the frame when no head is found.
    float riderlessHeight = 1.5f;

    void lateUpdate() override;

    // Where the eye goes for the bicycle carrying it; public for checks.
    engine::Transform* Head();

private:
    engine::Ref<engine::GameObject> model_;
    engine::Transform* head_ = nullptr;
};

}  // namespace game
