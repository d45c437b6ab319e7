/*
 * Runs an endless ride, throw and reset loop on top of the riding ground. The clock counts from
 * the start of each ride, and framesSinceThrow_ tells the phases apart: -1 while riding, 0 or more
 * once a ragdoll exists. fixedUpdate holds the speed in the first phase, update drives the changes
 * between phases, and Reset puts everything back for another round.
 */
#include "game/scenes/RagdollTestScene.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/bicycle/BicycleController.h"
#include "game/camera/BicycleCamera.h"
#include "game/rider/BicycleCharacters.h"
#include "game/rider/RiderRagdoll.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

engine::Camera& RagdollTestScene::build(const RideTestScene::Options& options) {
    RideTestScene::Options ride = options;
    ride.start = Vec3(0, 0, kStartZ);
    ride.onScreenControls = false;
    engine::Camera& camera = RideTestScene::build(ride);
    auto& scene = GameObject::create("RagdollTest").addComponent<RagdollTestScene>();
    // Both lookups find nothing when no bicycle could be built; the null checks in the other
    // methods then leave the scene idle.
    scene.bicycle = GameObject::findObjectOfType<BicycleController>();
    scene.follow = camera.getComponent<BicycleCamera>();
    return camera;
}

void RagdollTestScene::start() { Reset(); }

GameObject* RagdollTestScene::Rider() const {
    const auto* riders = bicycle ? bicycle->getComponent<BicycleCharacters>() : nullptr;
    return riders ? riders->SeatedModel() : nullptr;
}

void RagdollTestScene::Reset() {
    if (thrown_) GameObject::destroy(thrown_.get());
    thrown_ = nullptr;
    framesSinceThrow_ = -1;
    clock_ = 0;
    if (!bicycle) return;
    bicycle->gameObject().setActive(true);
    // Throw keeps the model it used, so the one hidden for the ragdoll is the one shown again; it
    // is null before the first throw.
    if (riderModel_) riderModel_->setActive(true);
    bicycle->transform().setPositionAndRotation(Vec3(0, 0, kStartZ), engine::Quat(1, 0, 0, 0));
    if (bicycle->rb) bicycle->rb->setVelocity(Vec3(0, 0, kSpeed));
    if (follow) follow->target = &bicycle->transform();
}

// Rolling straight at the throwing speed, so that every throw is alike.
void RagdollTestScene::fixedUpdate() {
    if (framesSinceThrow_ >= 0 || !bicycle || !bicycle->rb) return;
    const Vec3 v = bicycle->rb->velocity();
    // Keeping v.y leaves gravity and bumps to the physics. From z = 5, 1.75 s at 11 m/s ends near
    // z = 24.25, and the kicker begins at 25.
    bicycle->rb->setVelocity(Vec3(0, v.y, kSpeed));
}

void RagdollTestScene::Throw() {
    riderModel_ = Rider();
    // With no seated rider the phase stays at -1, so the next update tries again.
    if (!riderModel_) return;
    const auto* riders = bicycle->getComponent<BicycleCharacters>();
    thrown_ = RiderRagdoll::Make(riders->CurrentCharacterIndex, bicycle.get(), riderModel_.get()).thrown;
    framesSinceThrow_ = 0;
}

void RagdollTestScene::update() {
    if (!bicycle) return;
    clock_ += engine::Engine::current().time().deltaTime();
    if (framesSinceThrow_ < 0) {
        if (clock_ >= kThrowAfter) Throw();
        return;
    }
    // The ragdoll takes the rider's place and velocity when it starts and the pose after that
    // frame; then the rider and the bicycle leave it alone.
    if (++framesSinceThrow_ == 2) {
        riderModel_->setActive(false);
        bicycle->gameObject().setActive(false);
        if (follow && thrown_)
            if (auto* hips = thrown_->transform().find("Ragdoll/mixamorig:Hips")) follow->target = hips;
    }
    if (clock_ >= kThrowAfter + kShownFor) Reset();
}

}  // namespace game
