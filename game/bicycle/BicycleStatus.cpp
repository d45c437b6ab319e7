#include "game/bicycle/BicycleStatus.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/CollisionCheckRagdoll.h"
#include "game/bicycle/RideSession.h"
#include "game/bicycle/RiderCameraSwitch.h"
#include "game/bicycle/SeatedRider.h"

namespace game {

using engine::GameObject;

namespace {

float frameTime() { return engine::Engine::current().time().deltaTime(); }

}  // namespace

bool BicycleStatus::ShowFalls() {
    return engine::PreferencesStore::isOpen() && engine::PreferencesStore::current().getInt(kShowFallsKey, 0) == 1;
}

void BicycleStatus::SetShowFalls(bool on) {
    if (engine::PreferencesStore::isOpen()) engine::PreferencesStore::current().setInt(kShowFallsKey, on ? 1 : 0);
}

void BicycleStatus::start() {
    const RideSession* session = RideSession::Race ? RideSession::Race.get() : RideSession::Training.get();
    bcc = getComponent<SeatedRider>();
    if (session) {
        GUM = session->HUD.get();
        const int index = bcc ? bcc->SeatedCharacterIndex() : -1;
        if (index >= 0 && index < int(session->DummyRagdolls.size()))
            ragdollPrefab = session->DummyRagdolls[size_t(index)];
        if (session->CurrentBicycle) bicycleController = session->CurrentBicycle->getComponent<BicycleController>();
        if (session->TPCamera)
            if (auto* cameraSwitch = session->TPCamera->getComponent<RiderCameraSwitch>())
                cameraSwitch->TakeBicycleStatus(*this);
    }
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
        Crash();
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
    if (wasAirborne_ && !airborne && tiltInAir_ > kUpsideDownLanding && !riderHeadWatched) dislodged = true;
    const float up = glm::clamp(glm::dot(transform().up(), engine::Vec3(0, 1, 0)), -1.0f, 1.0f);
    if (airborne && (!wasAirborne_ || bicycleController->stuntMode)) tiltInAir_ = glm::degrees(std::acos(up));
    wasAirborne_ = airborne;
}

void BicycleStatus::Crash() {
    if (falling_ || !bicycleController) return;
    GameObject* model = bcc ? bcc->SeatedModel() : nullptr;
    if (ShowFalls() && ragdollPrefab && model && model->activeInHierarchy()) {
        startRoutine(ShowFall());
        return;
    }
    bicycleController->RespawnCycle("crash");
}

engine::Routine BicycleStatus::ShowFall() {
    falling_ = true;
    GameObject* model = bcc->SeatedModel();
    instantiatedRagdoll = ragdollPrefab.make(*bicycleController, model);
    // The ragdoll takes the rider's place and velocity when it starts, and the rider's pose after
    // that frame: only then do the rider and the bicycle leave.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    model->setActive(false);
    bicycleController->RespawnCycle("crash");
    bicycleController->setEnabled(false);
    co_await engine::WaitForSeconds{kFallSeconds};
    if (instantiatedRagdoll) GameObject::destroy(instantiatedRagdoll.get());
    instantiatedRagdoll = nullptr;
    model->setActive(true);
    bicycleController->setEnabled(true);
    falling_ = false;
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
