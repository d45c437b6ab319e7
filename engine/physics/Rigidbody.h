#pragma once
// A simulated body. It takes the colliders on its object and on the children that have no body of
// their own. Velocities are in metres and radians per second, world space. Setting the object's
// transform moves the body; after each physics step the body's pose is written to the transform.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class ConfigurableJoint;
class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    // Radians per second; infinity for no limit.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float limit);

    // Centre of mass in the object's local space: taken from the colliders unless set.
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    // Principal moments of inertia.
    Vec3 inertiaTensor() const;

    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);

    int solverIterations() const { return solverIterations_; }
    void setSolverIterations(int iterations);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // Velocity of a world point moving with the body.
    Vec3 getPointVelocity(const Vec3& worldPoint) const;

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    Vec3 position() const;
    Quat rotation() const;
    // Moves the object's transform; a kinematic body gets there during the next step, pushing others.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    // The colliders this body carries (trigger volumes excluded), and whether it is simulated now.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    bool isSimulated() const { return registered_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class ConfigurableJoint;
    // The body, with its mass properties up to date; nullptr while not in a world.
    btRigidBody* readyBody() const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float maxAngularVelocity_ = 7;
    int solverIterations_ = 6;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    std::optional<Vec3> centerOfMassOverride_;

    // State kept by the physics world.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;
    std::vector<ConfigurableJoint*> joints_;
    Vec3 comPosition_{0};  // body frame relative to the object frame
    Quat comRotation_{1, 0, 0, 0};
    Vec3 naturalCom_{0};
    Vec3 inertia_{1};
    Vec3 preStepVelocity_{0};
    Vec3 frozenPosition_{0};
    uint64_t serial_ = 0;
    uint64_t syncedVersion_ = 0;
    int builtLayer_ = -1;
    bool massDirty_ = true;
    bool flagsDirty_ = true;
    bool inWorld_ = false;
    bool registered_ = false;
    bool builtKinematic_ = false;
};

}  // namespace engine
