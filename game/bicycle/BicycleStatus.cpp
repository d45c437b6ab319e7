#include "game/bicycle/BicycleStatus.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/CollisionCheckRagdoll.h"
#include "game/bicycle/RideSession.h"

namespace game {

namespace {

float frameTime() { return engine::Engine::current().time().deltaTime(); }

}  // namespace

void BicycleStatus::start() {
    const RideSession* session = RideSession::Race ? RideSession::Race.get() : RideSession::Training.get();
    if (session && session->CurrentBicycle)
        bicycleController = session->CurrentBicycle->getComponent<BicycleController>();
    // This component sits on the player's bicycle: without a scene naming it, it is this one.
    if (!bicycleController) bicycleController = getComponent<BicycleController>();
    rb = getComponent<engine::Rigidbody>();
    // The wheels are bodies of their own, so their hits are not the frame's: a low obstacle is met
    // by a wheel first, and often by the wheels alone.
    if (bicycleController)
        for (engine::GameObject* wheel :
             {bicycleController->fPhysicsWheel.get(), bicycleController->rPhysicsWheel.get()})
            if (wheel && !wheel->getComponent<CollisionCheckRagdoll>())
                wheel->addComponent<CollisionCheckRagdoll>().BS = this;
    startRoutine(BikeStand(onBike ? 1 : 0));
}

void BicycleStatus::update() {
    if (dislodged != prevDislodged && dislodged) {
        if (bicycleController) bicycleController->RespawnCycle("crash");
        dislodged = false;
    }
    prevDislodged = dislodged;
    if (onBike != prevOnBike) startRoutine(BikeStand(onBike && !dislodged ? 1 : 0));
    prevOnBike = onBike;
}

// Near the ground the controller turns a bicycle in the air back upright on its own, and sets a
// grounded one upright at once; so the landing is judged by the tilt it had when it came down out
// of the stunt height (or took off, if it never rose above it), not by how it touched down.
void BicycleStatus::fixedUpdate() {
    if (!bicycleController || !bicycleController->isActiveAndEnabled()) return;
    const bool airborne = bicycleController->isAirborne;
    if (wasAirborne_ && !airborne && tiltInAir_ > kUpsideDownLanding) dislodged = true;
    const float up = glm::clamp(glm::dot(transform().up(), engine::Vec3(0, 1, 0)), -1.0f, 1.0f);
    if (airborne && (!wasAirborne_ || bicycleController->stuntMode)) tiltInAir_ = glm::degrees(std::acos(up));
    wasAirborne_ = airborne;
}

bool BicycleStatus::IsCrash(const engine::GameObject& other, float relativeSpeed) const {
    return other.compareTag("Obstacle") && relativeSpeed > impactThreshold;
}

void BicycleStatus::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && IsCrash(*collision.gameObject, glm::length(collision.relativeVelocity)))
        dislodged = true;
}

engine::Routine BicycleStatus::BikeStand(int instruction) {
    engine::Transform& bike = transform();
    if (instruction == 1) {
        float t = 0;
        do {
            t += 5 * frameTime();
            const engine::Vec3 e = bike.eulerAngles();
            bike.setRotation(engine::rotation::nlerp(bike.rotation(), engine::rotation::euler(e.x, e.y, 0), t));
            co_await engine::NextFrame{};
        } while (t <= 1);
        if (bicycleController) bicycleController->setEnabled(true);
        co_return;
    }
    float t = 0;
    do {
        t += 5 * frameTime();
        if (bicycleController) bicycleController->customSteerAxis = -t;
        co_await engine::NextFrame{};
    } while (t <= 1);
    if (bicycleController) bicycleController->setEnabled(false);
    co_await engine::WaitForSeconds{1};
    float l = 0;
    do {
        l += 5 * frameTime();
        const engine::Vec3 e = bike.eulerAngles();
        bike.setRotation(engine::rotation::euler(e.x, e.y, 5 * l));
        co_await engine::NextFrame{};
    } while (l <= 1);
    const engine::Vec3 e = bike.eulerAngles();
    bike.setRotation(engine::rotation::euler(e.x, e.y, 5));
    if (rb) rb->setConstraints(engine::RigidbodyConstraints::FreezeAll);
}

}  // namespace game
