/*
 * Points the follow camera at a thrown or standing rider and gives it back afterwards. Each late
 * update asks Fall() first, then the standing figure; the first hit saves the camera's target in
 * followedBefore_, and the first update without one restores it. Further updates without a hit
 * leave the target alone.
 */
#include "game/camera/TPSCamSwitch.h"

#include "engine/physics/Rigidbody.h"
#include "game/bicycle/BicycleStatus.h"
#include "game/camera/BicycleCamera.h"

namespace game {

using engine::Transform;

namespace {

// The first body in a hierarchy: the ragdoll's hips come first.
Transform* FirstBody(Transform& root) {
    // Depth first and parent before children, so a body is found before those below it.
    if (root.gameObject().getComponent<engine::Rigidbody>()) return &root;
    for (Transform* child : root.children())
        if (Transform* found = FirstBody(*child)) return found;
    return nullptr;
}

}  // namespace

void TPSCamSwitch::start() {
    if (!bicycleCamera) bicycleCamera = engine::GameObject::findObjectOfType<BicycleCamera>();
    if (!bicycleStatus) bicycleStatus = engine::GameObject::findObjectOfType<BicycleStatus>();
}

void TPSCamSwitch::TakeBicycleStatus(BicycleStatus& status) { bicycleStatus = &status; }

void TPSCamSwitch::TakeCyclist(engine::GameObject* riderModel, engine::GameObject* standingFigure) {
    cyclist = riderModel;
    externalCharacter = standingFigure;
}

Transform* TPSCamSwitch::Fall() const {
    if (!bicycleStatus || !bicycleStatus->instantiatedRagdoll) return nullptr;
    return FirstBody(bicycleStatus->instantiatedRagdoll->transform());
}

Transform* TPSCamSwitch::Bicycle() const {
    if (!cyclist) return bicycleStatus ? &bicycleStatus->transform() : nullptr;
    // Climbs to the root above the rider model; this is the fallback when no earlier target is
    // held.
    Transform* top = &cyclist->transform();
    while (top->parent()) top = top->parent();
    return top;
}

// The camera goes back to what it followed before (the bicycle, or the stunt camera's point on it).
void TPSCamSwitch::lateUpdate() {
    if (!bicycleCamera) return;
    Transform* want = Fall();
    if (!want && externalCharacter && externalCharacter->activeInHierarchy()) want = &externalCharacter->transform();
    if (want) {
        // Saved only on the way in: saving again on the next frame would replace the earlier
        // target with the ragdoll itself.
        if (!switched_) followedBefore_ = bicycleCamera->target;
        switched_ = true;
        bicycleCamera->target = want;
        return;
    }
    if (!switched_) return;
    switched_ = false;
    bicycleCamera->target = followedBefore_ ? followedBefore_.get() : Bicycle();
}

}  // namespace game
