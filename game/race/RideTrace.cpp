/*
 * Samples one bicycle and its follow camera on each fixed step and passes the sample on to a
 * callback, a file or both. start finds the bicycle on its own object, gathers the terrain and
 * notes the respawn count; without a bicycle that has a body nothing is sampled. Each step Observe
 * refills the one shared record_, calling ObserveCamera when there is a camera, and Format then
 * turns it into a line of JSON. Because the record is reused, a receiver that wants to keep a
 * sample must copy it.
 */
#include "game/race/RideTrace.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/RideSession.h"
#include "game/camera/BicycleCamera.h"

namespace game {

using engine::Vec3;

namespace {

// Brings an angle from 0..360 to a signed one, so a small tilt the other way reads as such: 350
// becomes -10, while 180 stays 180.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

bool Owned(const engine::Collider& c, const std::vector<const engine::Rigidbody*>& own) {
    const engine::Rigidbody* body = c.attachedRigidbody();
    for (const engine::Rigidbody* b : own)
        if (b == body) return true;
    return false;
}

}  // namespace

// The race session is asked first, then training. If neither leads to a bicycle, the first one in
// the scene not ridden by the computer is taken, and null is returned when there is none.
BicycleController* RideTrace::PlayerBicycle() {
    for (const auto& session : {RideSession::Race, RideSession::Training})
        if (session && session->CurrentBicycle)
            if (auto* bicycle = session->CurrentBicycle->getComponent<BicycleController>()) return bicycle;
    for (BicycleController* bicycle : engine::GameObject::findObjectsOfType<BicycleController>())
        if (!bicycle->isAI) return bicycle;
    return nullptr;
}

void RideTrace::start() {
    bicycle_ = getComponent<BicycleController>();
    // Gathered once, so height fields added later are not looked at by BelowTerrain.
    for (engine::HeightFieldCollider* field : engine::GameObject::findObjectsOfType<engine::HeightFieldCollider>())
        terrain_.emplace_back(field);
    respawnsSeen_ = bicycle_ ? bicycle_->respawnCount : 0;
}

void RideTrace::fixedUpdate() {
    if (!bicycle_ || !bicycle_->rb) return;
    Observe();
    if (onRecord) onRecord(record_);
    if (file) {
        // A result of 0 means that the line did not fit; the step is then missing from the file,
        // though the callback has had it.
        const int n = Format(record_, line_, int(sizeof line_));
        if (n > 0) std::fwrite(line_, 1, size_t(n), file);
    }
    // Moved on after the sample is out, so each record carries the time at which its step began.
    time_ += engine::Engine::current().time().fixedDeltaTime();
}

void RideTrace::Observe() {
    const BicycleController& b = *bicycle_;
    const engine::Transform& pose = b.transform();
    RideTraceRecord& r = record_;
    r.time = time_;
    r.position = pose.position();
    r.velocity = b.rb->velocity();
    r.speed = glm::length(r.velocity);
    const Vec3 euler = pose.eulerAngles();
    r.heading = euler.y;
    r.pitch = Signed(euler.x);
    r.roll = Signed(euler.z);
    r.airborne = b.isAirborne;
    r.impactFrames = b.impactFrames;
    r.steer = b.customSteerAxis;
    r.lean = b.customLeanAxis;
    r.acceleration = b.customAccelerationAxis;
    r.rawAcceleration = b.rawCustomAccelerationAxis;
    r.sprint = b.sprint;
    r.hop = b.bunnyHopInputState;
    // Cleared each step, so that a cause shows up in just one record. Several respawns between two
    // samples give a single record with the last cause.
    r.respawn = nullptr;
    if (b.respawnCount != respawnsSeen_) {
        respawnsSeen_ = b.respawnCount;
        r.respawn = b.lastRespawnCause;
    }
    const BicycleCamera* follow = b.TPCameraDistance.get();
    if (!follow) follow = BicycleCamera::Agent.get();
    // Without a camera the camera fields keep what an earlier step left in them, so this flag has
    // to be read along with them.
    r.hasCamera = follow && follow->currentcam;
    if (r.hasCamera) ObserveCamera(*follow);
}

void RideTrace::ObserveCamera(const BicycleCamera& follow) {
    const engine::Camera& camera = *follow.currentcam;
    const engine::Transform& pose = camera.transform();
    RideTraceRecord& r = record_;
    r.camera = pose.position();
    const float near = camera.nearClipPlane();
    const engine::Vec2 half = camera.nearPlaneHalfSize();
    const float halfWidth = half.x, halfHeight = half.y;
    const auto& own = bicycle_->ownBodies();
    // The near plane fits in a sphere of its half-diagonal round the camera.
    const float reach = std::sqrt(halfHeight * halfHeight + halfWidth * halfWidth + near * near);
    // Solid colliders within reach spoil this unless they belong to the bicycle. With half sizes
    // of 0.4 and 0.4 and a near distance of 0.2, the reach is sqrt(0.16 + 0.16 + 0.04) = 0.6.
    r.cameraClear = true;
    for (const engine::Collider* c : engine::Physics::overlapSphere(r.camera, reach))
        if (!c->isTrigger() && !Owned(*c, own)) r.cameraClear = false;
    const Vec3 toLook = follow.SightPoint() - r.camera;
    const float length = glm::length(toLook);
    engine::RaycastHit hit;
    // A camera practically at its sight point counts as clear, since so short a vector gives the
    // ray no usable direction.
    r.lineClear = length < 1e-4f ||
                  !engine::Physics::raycast(r.camera, toLook, length, hit, engine::Physics::kAllLayers, own);
    const Vec3 centre = r.camera + pose.forward() * near;
    r.nearPlaneInTerrain = false;
    // The signs -1 and 1 on both axes give the four corners of the near plane; one corner under
    // the ground is enough.
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f})
            if (BelowTerrain(centre + pose.right() * (x * halfWidth) + pose.up() * (y * halfHeight)))
                r.nearPlaneInTerrain = true;
}

bool RideTrace::BelowTerrain(const Vec3& point) const {
    for (const auto& field : terrain_) {
        // A field that is gone, or has fewer than two columns, has no surface to compare with.
        if (!field || field->countX() < 2) continue;
        // Only the field's position is taken off, so its rotation and scale play no part in the
        // lookup.
        const Vec3 local = point - field->transform().position();
        // Beyond its edges the field reads as its edge heights, which is ground enough for a camera.
        if (point.y < field->transform().position().y + field->heightAt(local.x, local.z)) return true;
    }
    return false;
}

int RideTrace::Format(const RideTraceRecord& r, char* out, int size) {
    const auto flag = [](bool b) { return b ? "true" : "false"; };
    char respawn[96] = "null";
    // At most 80 characters of the cause are taken, which with two quotes and the end mark makes
    // 83 of the 96 bytes.
    if (r.respawn) std::snprintf(respawn, sizeof respawn, "\"%.80s\"", r.respawn);
    const int n = std::snprintf(
        out, size_t(size),
        "{\"time\":%.3f,\"position\":[%.3f,%.3f,%.3f],\"velocity\":[%.3f,%.3f,%.3f],\"speed\":%.3f,"
        "\"heading\":%.2f,\"pitch\":%.2f,\"roll\":%.2f,\"airborne\":%s,\"impactFrames\":%d,"
        "\"input\":{\"steer\":%.3f,\"lean\":%.3f,\"acceleration\":%.3f,\"rawAcceleration\":%.3f,\"sprint\":%s,"
        "\"hop\":%d},\"camera\":[%.3f,%.3f,%.3f],\"cameraClear\":%s,\"lineClear\":%s,"
        "\"nearPlaneInTerrain\":%s,\"respawn\":%s}\n",
        r.time, r.position.x, r.position.y, r.position.z, r.velocity.x, r.velocity.y, r.velocity.z, r.speed, r.heading,
        r.pitch, r.roll, flag(r.airborne), r.impactFrames, r.steer, r.lean, r.acceleration, r.rawAcceleration,
        flag(r.sprint), r.hop, r.camera.x, r.camera.y, r.camera.z, flag(r.cameraClear), flag(r.lineClear),
        flag(r.nearPlaneInTerrain), respawn);
    // snprintf returns the length it needed, not what it wrote, so a result equal to size already
    // means a cut line. Giving 0 keeps half a JSON object out of the file.
    return n > 0 && n < size ? n : 0;
}

}  // namespace game
