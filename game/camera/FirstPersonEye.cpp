/*
 * Takes the eye's position from the seated rider's head bone and its direction from the bicycle.
 * Head keeps the bone found for the current model, so the skeleton is searched only when the model
 * changes.
 */
#include "game/camera/FirstPersonEye.h"

#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/bicycle/SeatedRider.h"

namespace game {

engine::Transform* FirstPersonEye::Head() {
    const SeatedRider* rider = gameObject().getComponentInParent<SeatedRider>();
    engine::GameObject* model = rider ? rider->SeatedModel() : nullptr;
    // The rider shown can change (the random-rider restart): its head is looked up again then.
    if (model != model_.get()) {
        model_ = model;
        const auto* skeleton = model ? model->getComponent<engine::Skeleton>() : nullptr;
        head_ = skeleton ? skeleton->bone("Head") : nullptr;
    }
    return model_ ? head_ : nullptr;
}

void FirstPersonEye::lateUpdate() {
    engine::Transform& eye = transform();
    // The bicycle is expected exactly two levels up, above the camera object; with fewer parents
    // the eye is left where it is.
    const engine::Transform* bicycle = eye.parent() ? eye.parent()->parent() : nullptr;
    if (!bicycle) return;
    const engine::Quat level = bicycle->rotation();
    eye.setRotation(level * glm::angleAxis(glm::radians(lookDown), engine::Vec3(1, 0, 0)));
    // The offset turns with the bicycle, not with the head, so a turning head bone does not swing
    // the eye around it.
    if (const engine::Transform* head = Head())
        eye.setPosition(head->position() + level * engine::Vec3(0, above, ahead));
    else eye.setPosition(bicycle->position() + level * engine::Vec3(0, riderlessHeight, 0));
}

}  // namespace game
