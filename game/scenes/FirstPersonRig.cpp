/*
 * Makes a switched-off camera object with the eye and its camera one level below, and clears the
 * head layer's bit from the culling mask: layer 8, for example, would clear 256.
 */
#include "game/scenes/FirstPersonRig.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/camera/FirstPersonEye.h"
#include "game/rider/CyclistAnimController.h"

namespace game::FirstPersonRig {

engine::GameObject& Build(float viewDistance) {
    engine::GameObject& object = engine::GameObject::create("FPCamera");
    engine::GameObject& eye = engine::GameObject::create("FPEye", &object.transform());
    eye.addComponent<FirstPersonEye>();
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setFieldOfView(60);
    camera.setClipPlanes(0.05f, viewDistance);
    camera.setDepth(-1);
    // The camera component is disabled separately from the parent object, which is made inactive
    // last.
    camera.setEnabled(false);
    // Seen from inside the rider's head, the head's own parts would fill the picture.
    camera.setCullingMask(camera.cullingMask() & ~(1u << CyclistAnimController::HeadLayer()));
    object.setActive(false);
    return object;
}

}  // namespace game::FirstPersonRig
