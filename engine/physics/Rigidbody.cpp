/*
 * Keeps a game object's Bullet body settings and passes forces and queries on to that body.
 * Setters store the value and mark it dirty, and the physics world applies it when it next
 * prepares. Forces, torques and point queries go through readyBody(), which runs that preparation
 * first, so they meet current mass, inertia and centre of mass; the velocity accessors use
 * whatever body exists. The world pointer is held only from enable to disable, and settings
 * changed outside that span simply wait in the fields.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The world inertia tensor times a vector (the inverse of what Bullet keeps).
btVector3 inertiaTimes(const btRigidBody& b, const Vec3& inertia, const btVector3& v) {
    // Inertia is diagonal only in the body's own axes, so the vector is turned into them, scaled
    // and turned back; the transpose of a rotation is its inverse. With the body turned 90 degrees
    // about z and inertia (1, 2, 3), world (1, 0, 0) becomes local (0, -1, 0), then (0, -2, 0),
    // and returns as (2, 0, 0).
    const btMatrix3x3& r = b.getWorldTransform().getBasis();
    const btVector3 local = r.transpose() * v;
    return r * btVector3(local.x() * inertia.x, local.y() * inertia.y, local.z() * inertia.z);
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Null after onDisable(), so a body is not unregistered twice.
    if (world_) world_->removeBody(*this);
}

void Rigidbody::awake() {}

void Rigidbody::onEnable() {
    world_ = &Engine::current().service<PhysicsWorld>();
    world_->addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
    world_ = nullptr;
}

btRigidBody* Rigidbody::readyBody() const {
    if (!world_) return nullptr;
    // Preparation comes before body_ and inWorld_ are read, as it may change both. Null means
    // disabled or not in the world, and callers must handle it.
    world_->prepare();
    return inWorld_ ? body_.get() : nullptr;
}

void Rigidbody::setMass(float mass) {
    // Bullet takes zero mass to mean immovable, so the mass stays positive. Clamping before the
    // comparison makes a repeated 0 a no-op.
    mass = std::max(mass, 1e-7f);
    if (mass == mass_) return;
    mass_ = mass;
    massDirty_ = true;
    if (world_) world_->markDirty();
}

void Rigidbody::setDrag(float drag) { drag_ = std::max(drag, 0.0f); }
void Rigidbody::setAngularDrag(float drag) { angularDrag_ = std::max(drag, 0.0f); }

void Rigidbody::setUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    flagsDirty_ = true;
    if (world_) world_->markDirty();
}

void Rigidbody::setKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    massDirty_ = true;
    flagsDirty_ = true;
    if (world_) world_->markDirty();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    if (constraints == constraints_) return;
    constraints_ = constraints;
    flagsDirty_ = true;
    if (world_) world_->markDirty();
}

Vec3 Rigidbody::velocity() const { return body_ ? toVec(body_->getLinearVelocity()) : Vec3(0); }

void Rigidbody::setVelocity(const Vec3& v) {
    if (!body_) return;
    // The linear factor scales each axis: with (1, 0, 1), a velocity of (3, 4, 5) is stored as (3,
    // 0, 5). Setting zero does not wake a sleeping body.
    body_->setLinearVelocity(bt(v) * body_->getLinearFactor());
    if (v != Vec3(0)) body_->activate();
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? toVec(body_->getAngularVelocity()) : Vec3(0); }

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!body_) return;
    body_->setAngularVelocity(bt(w) * body_->getAngularFactor());
    if (w != Vec3(0)) body_->activate();
}

void Rigidbody::setMaxAngularVelocity(float limit) { maxAngularVelocity_ = std::max(limit, 0.0f); }

void Rigidbody::setSolverIterations(int iterations) {
    solverIterations_ = std::max(iterations, 1);
    if (!world_) return;
    for (ConfigurableJoint* j : joints_) world_->jointSettingsChanged(*j);
}

Vec3 Rigidbody::centerOfMass() const {
    // Called for its preparation alone, so that comPosition_ reflects pending changes.
    readyBody();
    return comPosition_;
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    if (centerOfMassOverride_ && *centerOfMassOverride_ == local) return;
    centerOfMassOverride_ = local;
    if (world_) world_->centerOfMassChanged(*this);
}

void Rigidbody::resetCenterOfMass() {
    if (!centerOfMassOverride_) return;
    centerOfMassOverride_.reset();
    if (world_) world_->centerOfMassChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = readyBody()) return toVec(b->getCenterOfMassPosition());
    return transform().transformPoint(comPosition_);
}

Vec3 Rigidbody::inertiaTensor() const {
    readyBody();
    return inertia_;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = readyBody();
    if (!b || isKinematic_) return;
    b->activate();
    // Forces accumulate until the step, while impulses change velocity at once. Multiplying by
    // mass cancels Bullet's division: at mass 2, a VelocityChange of 3 is an impulse of 6 and adds
    // 3.
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(bt(force)); break;
        case ForceMode::Acceleration: b->applyCentralForce(bt(force) * mass_); break;
        case ForceMode::Impulse: b->applyCentralImpulse(bt(force)); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(bt(force) * mass_); break;
    }
}

void Rigidbody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
    addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = readyBody();
    if (!b || isKinematic_) return;
    b->activate();
    // A continuous torque goes in as this step's impulse, at once: Bullet's friction rows do not see
    // torque accumulated for the step, so a driven wheel would slip by a step's spin whatever its grip.
    const float step = world_ ? world_->stepLength() : Engine::current().time().fixedDeltaTime();
    // A Force torque of 10 over a 0.02 s step becomes an impulse of 0.2. The inertia product
    // cancels Bullet's inverse tensor.
    switch (mode) {
        case ForceMode::Force: b->applyTorqueImpulse(bt(torque) * step); break;
        case ForceMode::Acceleration: b->applyTorqueImpulse(inertiaTimes(*b, inertia_, bt(torque)) * step); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(bt(torque)); break;
        case ForceMode::VelocityChange: b->applyTorqueImpulse(inertiaTimes(*b, inertia_, bt(torque))); break;
    }
}

void Rigidbody::addRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    addTorque(transform().rotation() * localTorque, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = readyBody();
    if (!b || isKinematic_) return;
    b->activate();
    // Bullet wants the arm in world axes from the centre of mass, not from the object's origin.
    const btVector3 arm = bt(worldPoint) - b->getCenterOfMassPosition();
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const btVector3 f = bt(force) * (perMass ? mass_ : 1.0f);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) b->applyForce(f, arm);
    else b->applyImpulse(f, arm);
}

Vec3 Rigidbody::getPointVelocity(const Vec3& worldPoint) const {
    btRigidBody* b = readyBody();
    if (!b) return Vec3(0);
    return toVec(b->getVelocityInLocalPoint(bt(worldPoint) - b->getCenterOfMassPosition()));
}

bool Rigidbody::isSleeping() const { return body_ && inWorld_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::sleep() {
    btRigidBody* b = readyBody();
    if (!b || isKinematic_) return;
    // Zeroed first, or the old motion would resume on waking.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = readyBody(); b && !isKinematic_) b->activate(true);
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::movePosition(const Vec3& p) { transform().setPosition(p); }
void Rigidbody::moveRotation(const Quat& q) { transform().setRotation(q); }

}  // namespace engine
