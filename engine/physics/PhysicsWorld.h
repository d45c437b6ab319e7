#pragma once
// The physics service of an engine: the Bullet world, the bodies and colliders registered with it,
// the fixed step (run on FramePhase::PhysicsStep), queries and the trigger and collision messages.
//
// Each step: colliders and bodies whose set-up changed are rebuilt, bodies whose transform moved
// since the last step are put there (kinematic ones are driven there), the world advances by
// Time::fixedDeltaTime(), body poses are written back to the transforms, and then the step's
// trigger enter/exit and collision enter/exit messages go to every component of the objects
// involved (a trigger's own object first).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/physics/DebugLine.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Engine;
class Collider;
class Rigidbody;
class ConfigurableJoint;

class PhysicsWorld {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    void ignoreLayerCollision(int a, int b, bool ignore);
    bool layerCollisionIgnored(int a, int b) const;

    // The nearest non-trigger collider on a layer of `layerMask` along the ray, skipping the given
    // bodies (and every collider they own). Infinite `maxDistance` for no limit.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers, const std::vector<const Rigidbody*>& ignore = {});
    // A sphere of `radius` swept from `origin` along `direction`: the first non-trigger collider it
    // touches, as a ray cast reports it, with `distance` how far the centre got. A sphere that starts
    // against or inside something stops at 0.
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                    uint32_t layerMask = kAllLayers, const std::vector<const Rigidbody*>& ignore = {});
    // Every collider (trigger volumes included) on a layer of `layerMask` that overlaps the sphere.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers);

    // One fixed step of `dt` seconds, with its messages. The frame loop calls it; tools may too.
    void step(float dt);
    uint64_t stepCount() const;
    // Seconds of the step being taken, or of the next one (soft joint limits are tuned to it).
    float stepLength() const;

    // Contacts, joint frames and collider outlines of the last step. Large triangle meshes are
    // left out of the outlines unless `includeMeshes`.
    std::vector<DebugLine> debugLines(bool includeMeshes = false);

    // Brings pending set-up changes into the world (the step and the queries do it themselves).
    void prepare();

    // Registration, by the components.
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addJoint(ConfigurableJoint& joint);
    void removeJoint(ConfigurableJoint& joint);
    // Something changed that needs `prepare`.
    void markDirty();
    // Only a joint's frames or settings changed: `prepare` rebuilds the joints and nothing else.
    void markJointsDirty();
    void centerOfMassChanged(Rigidbody& body);
    void jointSettingsChanged(ConfigurableJoint& joint);
    btDiscreteDynamicsWorld& native();

private:
    struct Impl;
    void rebuildOwnership();
    void rebuildColliderShapes();
    void rebuildBody(Rigidbody& body);
    void placeStandalone(Collider& collider);
    void refreshBodyFlags(Rigidbody& body);
    void rebuildJoints();
    // Takes a joint's constraints (its own and its drive rows') out of the world.
    void dropConstraints(ConfigurableJoint& joint);
    // Adds or takes out the joint's drive rows as its settings ask.
    void syncDriveRows(ConfigurableJoint& joint);
    void syncFromTransforms(float dt);
    void writeBack();
    void collectContacts();
    void deliverMessages();
    void reinsert(Rigidbody& body);
    void reinsert(Collider& collider);

    Engine& engine_;
    HookId hook_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
