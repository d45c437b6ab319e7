#include "engine/physics/ConfigurableJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float kHugeForce = 1e10f;

float radians(float degrees) { return degrees * float(M_PI) / 180.0f; }

// The joint frame's rotation from its primary and secondary axes (any lengths, any angle).
Quat frameRotation(const Vec3& primary, const Vec3& secondary) {
    Vec3 x = glm::length(primary) > 1e-6f ? glm::normalize(primary) : Vec3(1, 0, 0);
    Vec3 z = glm::cross(x, secondary);
    if (glm::length(z) < 1e-6f) z = glm::cross(x, std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1));
    z = glm::normalize(z);
    const Vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

btTransform comInverse(const Rigidbody* body, const Vec3& com, const Quat& comRot) {
    if (!body) return btTransform::getIdentity();
    return frameOf(com, comRot).inverse();
}

}  // namespace

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
    if (world_) world_->removeJoint(*this);
}

void ConfigurableJoint::awake() {}

void ConfigurableJoint::onEnable() {
    world_ = &Engine::current().service<PhysicsWorld>();
    world_->addJoint(*this);
}

void ConfigurableJoint::onDisable() {
    if (world_) world_->removeJoint(*this);
    world_ = nullptr;
}

Rigidbody* ConfigurableJoint::ownBody() const {
    Rigidbody* rb = getComponent<Rigidbody>();
    return rb && rb->isSimulated() ? rb : nullptr;
}

void ConfigurableJoint::settingsChanged() {
    settingsDirty_ = true;
    if (world_) world_->markJointsDirty();
}

Rigidbody* ConfigurableJoint::liveConnectedBody() const {
    Rigidbody* c = connectedBody_.get();
    return c && c->isSimulated() ? c : nullptr;
}

void ConfigurableJoint::framesChanged(bool reanchor) {
    Rigidbody* against = liveConnectedBody();
    captureFrames(against, reanchor || !framesCaptured_ || capturedWith_.get() != against);
    framesDirty_ = true;
    if (world_) world_->markJointsDirty();
}

void ConfigurableJoint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    framesChanged(true);
}

void ConfigurableJoint::setAnchor(const Vec3& local) {
    anchor_ = local;
    framesChanged(true);
}

void ConfigurableJoint::setConnectedAnchor(const Vec3& local) {
    connectedAnchor_ = local;
    framesChanged(true);
}

void ConfigurableJoint::setAutoConfigureConnectedAnchor(bool on) {
    autoConnectedAnchor_ = on;
    framesChanged(true);
}

void ConfigurableJoint::setAxis(const Vec3& axis) {
    axis_ = axis;
    framesChanged(false);
}

void ConfigurableJoint::setSecondaryAxis(const Vec3& axis) {
    secondaryAxis_ = axis;
    framesChanged(false);
}

void ConfigurableJoint::setConfiguredInWorldSpace(bool on) {
    worldSpace_ = on;
    framesChanged(false);
}

void ConfigurableJoint::setSwapBodies(bool on) {
    if (on == swapBodies_) return;
    swapBodies_ = on;
    rebuild_ = true;
    if (world_) world_->markJointsDirty();
}

void ConfigurableJoint::setEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    rebuild_ = true;
    if (world_) world_->markJointsDirty();
}

void ConfigurableJoint::setMotion(int axis, ConfigurableJointMotion m) {
    motion_[axis] = m;
    settingsChanged();
}

void ConfigurableJoint::setDrive(int axis, const JointDrive& d) {
    drive_[axis] = d;
    settingsChanged();
}

void ConfigurableJoint::setLinearLimit(const SoftJointLimit& limit) {
    linearLimit_ = limit;
    settingsChanged();
}
void ConfigurableJoint::setLinearLimitSpring(const SoftJointLimitSpring& spring) {
    linearLimitSpring_ = spring;
    settingsChanged();
}
void ConfigurableJoint::setLowAngularXLimit(const SoftJointLimit& limit) {
    lowAngularX_ = limit;
    settingsChanged();
}
void ConfigurableJoint::setHighAngularXLimit(const SoftJointLimit& limit) {
    highAngularX_ = limit;
    settingsChanged();
}
void ConfigurableJoint::setAngularYLimit(const SoftJointLimit& limit) {
    angularY_ = limit;
    settingsChanged();
}
void ConfigurableJoint::setAngularZLimit(const SoftJointLimit& limit) {
    angularZ_ = limit;
    settingsChanged();
}
void ConfigurableJoint::setAngularXLimitSpring(const SoftJointLimitSpring& spring) {
    angularXSpring_ = spring;
    settingsChanged();
}
void ConfigurableJoint::setAngularYZLimitSpring(const SoftJointLimitSpring& spring) {
    angularYZSpring_ = spring;
    settingsChanged();
}
void ConfigurableJoint::setAngularXDrive(const JointDrive& d) {
    angularXDrive_ = d;
    settingsChanged();
}
void ConfigurableJoint::setAngularYZDrive(const JointDrive& d) {
    angularYZDrive_ = d;
    settingsChanged();
}
void ConfigurableJoint::setSlerpDrive(const JointDrive& d) {
    slerpDrive_ = d;
    settingsChanged();
}
void ConfigurableJoint::setRotationDriveMode(RotationDriveMode mode) {
    rotationDriveMode_ = mode;
    settingsChanged();
}
void ConfigurableJoint::setTargetPosition(const Vec3& p) {
    targetPosition_ = p;
    settingsChanged();
}
void ConfigurableJoint::setTargetVelocity(const Vec3& v) {
    targetVelocity_ = v;
    settingsChanged();
}
void ConfigurableJoint::setTargetRotation(const Quat& q) {
    targetRotation_ = q;
    settingsChanged();
}
void ConfigurableJoint::setTargetAngularVelocity(const Vec3& w) {
    targetAngularVelocity_ = w;
    settingsChanged();
}

Vec3 ConfigurableJoint::worldAnchor() const { return transform().transformPoint(anchor_); }

Vec3 ConfigurableJoint::worldConnectedAnchor() const {
    if (Rigidbody* c = connectedBody_.get()) return c->transform().transformPoint(connectedAnchor_);
    return connectedAnchor_;
}

void ConfigurableJoint::captureFrames(Rigidbody* against, bool reanchor) {
    const Transform& t = transform();
    const Quat rot = t.rotation();
    const Quat invRot = glm::inverse(rot);
    const Vec3 primary = worldSpace_ ? invRot * axis_ : axis_;
    const Vec3 secondary = worldSpace_ ? invRot * secondaryAxis_ : secondaryAxis_;
    ownFrameRot_ = frameRotation(primary, secondary);
    const Vec3 anchorWorld = t.transformPoint(anchor_);
    ownFramePos_ = invRot * (anchorWorld - t.position());
    const Quat frameWorld = rot * ownFrameRot_;
    capturedWith_ = against;
    if (Rigidbody* c = against) {
        const Transform& ct = c->transform();
        const Quat invConn = glm::inverse(ct.rotation());
        if (autoConnectedAnchor_ && reanchor) connectedAnchor_ = ct.inverseTransformPoint(anchorWorld);
        connFramePos_ = invConn * (ct.transformPoint(connectedAnchor_) - ct.position());
        connFrameRot_ = invConn * frameWorld;
    } else {
        if (autoConnectedAnchor_ && reanchor) connectedAnchor_ = anchorWorld;
        connFramePos_ = connectedAnchor_;
        connFrameRot_ = frameWorld;
    }
    framesCaptured_ = true;
}

void ConfigurableJoint::applyFrames() {
    framesDirty_ = false;
    if (!constraint_ || !builtOwn_) return;
    const btTransform own = comInverse(builtOwn_, builtOwn_->comPosition_, builtOwn_->comRotation_) *
                            btTransform(bt(ownFrameRot_), bt(ownFramePos_));
    btTransform connected(bt(connFrameRot_), bt(connFramePos_));
    if (builtConnected_)
        connected = comInverse(builtConnected_, builtConnected_->comPosition_, builtConnected_->comRotation_) *
                    connected;
    for (btGeneric6DofSpring2Constraint* c : {constraint_.get(), driveRows_.get()}) {
        if (!c) continue;
        if (swapBodies_) c->setFrames(own, connected);
        else c->setFrames(connected, own);
    }
}

namespace {

bool drives(const JointDrive& d) { return d.maximumForce > 0 && (d.positionSpring > 0 || d.positionDamper > 0); }

// The summed inverse masses of the two bodies along an axis, for the soft stops and springs below:
// exact for a linear axis, the extremes over all directions for an angular one. 0: neither moves.
struct AxisInverseMass {
    float linear = 0;
    float angularLeast = 0;
    float angularMost = 0;
};

// How far Bullet's solver may mix a stop before its iterations stop converging (at 1 per unit of
// the axis' inverse mass); kept well below, so that the stop holds at the strength asked.
constexpr float kStableMixing = 0.5f;
// Bullet softens its axis spring beyond this stiffness × step² per unit of mass.
constexpr float kBulletSpringLimit = 1.0f / 16.0f;

// A motor towards the target velocity, for a drive with a damper.
void applyDriveMotor(btGeneric6DofSpring2Constraint& c, int index, const JointDrive& d, float targetVelocity) {
    const bool motor = drives(d) && d.positionDamper > 0 && targetVelocity != 0;
    c.enableMotor(index, motor);
    if (motor) {
        c.setTargetVelocity(index, targetVelocity);
        c.setMaxMotorForce(index, std::min(d.maximumForce, kHugeForce));
    }
}

void applyBulletSpring(btGeneric6DofSpring2Constraint& c, int index, const JointDrive& d, float target) {
    c.enableSpring(index, drives(d));
    if (!drives(d)) return;
    c.setStiffness(index, d.positionSpring);
    c.setDamping(index, d.positionDamper);
    c.setEquilibriumPoint(index, target);
}

// A spring and damper as a stop's error reduction and mixing over a step of h seconds: solved
// implicitly, so a stiff spring holds as stiff as asked. Bullet mixes the stop's impulse (not its
// force), hence the extra 1 / h. A spring too soft for the step and the masses is held at the
// mixing the solver can still converge on: stiffer than asked, never loose.
void applySoftStop(btGeneric6DofSpring2Constraint& c, int index, float spring, float damper, float h,
                   float inverseMass) {
    const float denom = h * spring + damper;
    c.setParam(BT_CONSTRAINT_STOP_ERP, h * spring / denom, index);
    c.setParam(BT_CONSTRAINT_STOP_CFM, std::min(1.0f / (h * denom), kStableMixing * inverseMass), index);
}

void applyLimitSpring(btGeneric6DofSpring2Constraint& c, int index, const SoftJointLimitSpring& s, float bounce,
                      float h, float inverseMass) {
    c.setBounce(index, std::clamp(bounce, 0.0f, 1.0f));
    if (s.spring <= 0) {
        // A hard stop: Bullet lets a body close in on a limit only at this fraction of the gap per step.
        c.setParam(BT_CONSTRAINT_STOP_ERP, 1.0f, index);
        c.setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, index);
        return;
    }
    applySoftStop(c, index, s.spring, s.damper, h, inverseMass);
}

// A drive stiffer than Bullet's axis spring can carry and held to its full strength by the drive
// rows: any but one on a free linear axis, which becomes a soft stop of the joint itself.
// A spring only a little too stiff for Bullet's is left to it: as a stop, the solver would hold it
// stiffer than asked (see applySoftStop).
bool needsDriveRow(int index, ConfigurableJointMotion motion, const JointDrive& d, float h, float leastInverseMass,
                   float mostInverseMass) {
    if (motion == ConfigurableJointMotion::Locked || !drives(d) || d.positionSpring <= 0) return false;
    if (index < 3 && motion == ConfigurableJointMotion::Free) return false;
    if (d.maximumForce < kHugeForce) return false;  // a soft stop cannot cap its force
    const bool tooStiffForBullet = mostInverseMass > 0 &&
                                   d.positionSpring * h * h * mostInverseMass > kBulletSpringLimit;
    const float mixing = 1.0f / (h * (h * d.positionSpring + d.positionDamper));
    return tooStiffForBullet && mixing <= kStableMixing * leastInverseMass;
}

struct AxisSettings {
    ConfigurableJointMotion motion;
    float lo, hi;
    SoftJointLimitSpring limitSpring;
    float bounce;
    JointDrive drive;
    float target, targetVelocity;
};

// An axis as its motion asks. A drive on a free linear axis that is too stiff for Bullet's own
// spring becomes a soft stop at the drive's target instead. Elsewhere it stays Bullet's spring:
// a stop at an angle the body is driven to does not hold in Bullet (it stays or flies off), and a
// limited axis has its stops already.
void applyAxis(btGeneric6DofSpring2Constraint& c, int index, const AxisSettings& a, float h, float leastInverseMass,
               float mostInverseMass) {
    const bool stiff = mostInverseMass > 0 && a.drive.positionSpring * h * h * mostInverseMass > kBulletSpringLimit;
    if (index < 3 && a.motion == ConfigurableJointMotion::Free && drives(a.drive) && stiff) {
        c.setLimit(index, a.target, a.target);
        c.setBounce(index, 0);
        applySoftStop(c, index, a.drive.positionSpring, a.drive.positionDamper, h, leastInverseMass);
        c.enableSpring(index, false);
        applyDriveMotor(c, index, a.drive, a.targetVelocity);
        return;
    }
    switch (a.motion) {
        case ConfigurableJointMotion::Locked: c.setLimit(index, 0, 0); break;
        case ConfigurableJointMotion::Limited: c.setLimit(index, std::min(a.lo, a.hi), std::max(a.lo, a.hi)); break;
        case ConfigurableJointMotion::Free: c.setLimit(index, 1, -1); break;
    }
    applyLimitSpring(c, index, a.limitSpring, a.bounce, h, leastInverseMass);
    const bool ownRows = needsDriveRow(index, a.motion, a.drive, h, leastInverseMass, mostInverseMass);
    applyBulletSpring(c, index, ownRows ? JointDrive{0, 0, 0} : a.drive, a.target);
    applyDriveMotor(c, index, a.drive, a.targetVelocity);
}

AxisInverseMass inverseMassOf(const Rigidbody* a, const Rigidbody* b, const Vec3& inertiaA, const Vec3& inertiaB) {
    AxisInverseMass m;
    for (const auto& [body, inertia] : {std::pair{a, inertiaA}, std::pair{b, inertiaB}}) {
        if (!body || body->isKinematic()) continue;
        m.linear += 1.0f / body->mass();
        m.angularLeast += 1.0f / std::max({inertia.x, inertia.y, inertia.z});
        m.angularMost += 1.0f / std::min({inertia.x, inertia.y, inertia.z});
    }
    return m;
}

}  // namespace

void ConfigurableJoint::applySettings() {
    settingsDirty_ = false;
    if (!constraint_) return;
    btGeneric6DofSpring2Constraint& c = *constraint_;
    const float h = world_ ? world_->stepLength() : 0.02f;
    const AxisInverseMass inv = inverseMassOf(builtOwn_, builtConnected_, builtOwn_ ? builtOwn_->inertia_ : Vec3(1),
                                              builtConnected_ ? builtConnected_->inertia_ : Vec3(1));
    const float l = std::abs(linearLimit_.limit);
    drivenAxes_ = 0;
    const auto noteDriveRow = [&](int index, const JointDrive& d, float target, float leastInverseMass,
                                  float mostInverseMass) {
        if (!needsDriveRow(index, motion_[index], d, h, leastInverseMass, mostInverseMass)) return;
        drivenAxes_ |= 1u << index;
        driveRowAxes_[index] = {target, d.positionSpring, d.positionDamper, leastInverseMass};
    };
    for (int i = 0; i < 3; ++i) {
        applyAxis(c, i,
                  {motion_[i], -l, l, linearLimitSpring_, linearLimit_.bounciness, drive_[i], targetPosition_[i],
                   targetVelocity_[i]},
                  h, inv.linear, inv.linear);
        noteDriveRow(i, drive_[i], targetPosition_[i], inv.linear, inv.linear);
    }
    // Bullet's middle Euler angle cannot pass a right angle.
    const float yMax = float(M_PI) * 0.5f - 0.01f;
    float lo[3] = {radians(lowAngularX_.limit), -std::min(radians(std::abs(angularY_.limit)), yMax),
                   -radians(std::abs(angularZ_.limit))};
    float hi[3] = {radians(highAngularX_.limit), std::min(radians(std::abs(angularY_.limit)), yMax),
                   radians(std::abs(angularZ_.limit))};
    const Quat target = swapBodies_ ? glm::inverse(targetRotation_) : targetRotation_;
    btVector3 targetAngles;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(bt(glm::normalize(target))), targetAngles);
    // The slerp drive is not Bullet's: see driveRotation.
    const bool slerp = rotationDriveMode_ == RotationDriveMode::Slerp;
    for (int i = 0; i < 3; ++i) {
        const float bounce = i == 0 ? lowAngularX_.bounciness : (i == 1 ? angularY_.bounciness : angularZ_.bounciness);
        const JointDrive& d = slerp ? JointDrive{0, 0, 0} : (i == 0 ? angularXDrive_ : angularYZDrive_);
        applyAxis(c, 3 + i,
                  {motion_[3 + i], lo[i], hi[i], i == 0 ? angularXSpring_ : angularYZSpring_, bounce, d,
                   targetAngles[i], targetAngularVelocity_[i]},
                  h, inv.angularLeast, inv.angularMost);
        noteDriveRow(3 + i, d, targetAngles[i], inv.angularLeast, inv.angularMost);
    }
    int iterations = 0;
    for (const Rigidbody* b : {builtOwn_, builtConnected_})
        if (b) iterations = std::max(iterations, b->solverIterations());
    // Only ever more than the world's own count: an override also caps the constraint's iterations.
    c.setOverrideNumSolverIterations(iterations > 10 ? iterations : -1);
}

void ConfigurableJoint::applyDriveRows() {
    if (!driveRows_) return;
    btGeneric6DofSpring2Constraint& c = *driveRows_;
    const float h = world_ ? world_->stepLength() : 0.02f;
    for (int i = 0; i < 6; ++i) {
        c.enableSpring(i, false);
        c.enableMotor(i, false);
        if (!(drivenAxes_ & (1u << i))) {
            c.setLimit(i, 1, -1);
            continue;
        }
        const DriveRow& row = driveRowAxes_[i];
        c.setLimit(i, row.target, row.target);
        c.setBounce(i, 0);
        applySoftStop(c, i, row.spring, row.damper, h, row.inverseMass);
    }
    c.setOverrideNumSolverIterations(constraint_ ? constraint_->getOverrideNumSolverIterations() : -1);
}

// Bullet's springs work on each Euler angle of the joint apart, about axes that fold together as
// the middle angle nears a right angle, and its force estimate for an angular spring counts the
// body's mass at the anchor's lever where the turn meets only its inertia: a slerp drive on a thin
// limb then kicks it hard enough to pull the locked anchors apart. So the slerp drive is applied
// here, before the step, as one angular impulse toward the whole rotation error, solved implicitly
// about all three axes for both bodies' inertia (the spring and damper act on the turn and spin
// the impulse leaves). That holds at any stiffness and step; in return a light part is held
// softer than its spring asks, never thrown.
void ConfigurableJoint::driveRotation(float h) {
    if (rotationDriveMode_ != RotationDriveMode::Slerp || !drives(slerpDrive_) || !constraint_ || !builtOwn_) return;
    btRigidBody& own = *builtOwn_->body_;
    btRigidBody* connected = builtConnected_ ? builtConnected_->body_.get() : nullptr;
    const btQuaternion ownFrame = own.getWorldTransform().getRotation() *
                                  bt(glm::inverse(builtOwn_->comRotation_) * ownFrameRot_);
    const btQuaternion connFrame = connected ? connected->getWorldTransform().getRotation() *
                                                   bt(glm::inverse(builtConnected_->comRotation_) * connFrameRot_)
                                             : bt(connFrameRot_);
    btQuaternion turn = connFrame * bt(glm::normalize(targetRotation_)) * ownFrame.inverse();
    if (turn.getW() < 0) turn = -turn;
    const btScalar angle = turn.getAngle();
    const btVector3 error = angle > 1e-6f ? turn.getAxis() * angle : btVector3(0, 0, 0);
    const btVector3 spin = own.getAngularVelocity() -
                           (connected ? connected->getAngularVelocity() : btVector3(0, 0, 0));
    const btScalar spring = slerpDrive_.positionSpring;
    const btScalar damping = slerpDrive_.positionDamper + spring * h;
    const btVector3 pull = error * spring - spin * damping;
    if (pull.length2() < 1e-12f) return;
    // About all three axes at once: a thin part turns far more easily about its length.
    btMatrix3x3 response = own.getInvInertiaTensorWorld();
    if (connected) response += connected->getInvInertiaTensorWorld();
    btMatrix3x3 solve = response * (damping * h);
    for (int i = 0; i < 3; ++i) solve[i][i] += 1;
    btVector3 torque = solve.inverse() * pull;
    if (torque.length() > slerpDrive_.maximumForce) torque *= slerpDrive_.maximumForce / torque.length();
    own.activate();
    own.applyTorqueImpulse(torque * h);
    if (connected) {
        connected->activate();
        connected->applyTorqueImpulse(-torque * h);
    }
}

void ConfigurableJoint::project() {
    if (projectionMode_ != JointProjectionMode::PositionAndRotation || !builtOwn_ || !constraint_) return;
    btRigidBody& body = *builtOwn_->body_;
    if (builtOwn_->isKinematic()) return;
    const btTransform ownLocal = comInverse(builtOwn_, builtOwn_->comPosition_, builtOwn_->comRotation_) *
                                 btTransform(bt(ownFrameRot_), bt(ownFramePos_));
    btTransform connWorld(bt(connFrameRot_), bt(connFramePos_));
    if (builtConnected_)
        connWorld = builtConnected_->body_->getWorldTransform() *
                    comInverse(builtConnected_, builtConnected_->comPosition_, builtConnected_->comRotation_) *
                    connWorld;
    btTransform pose = body.getWorldTransform();
    bool moved = false;
    const bool angularLocked = motion_[3] == ConfigurableJointMotion::Locked &&
                               motion_[4] == ConfigurableJointMotion::Locked &&
                               motion_[5] == ConfigurableJointMotion::Locked;
    if (angularLocked) {
        const Quat want = toQuat(connWorld.getRotation());
        const Quat have = toQuat((pose * ownLocal).getRotation());
        const float angle = rotation::angle(have, want);
        if (angle > projectionAngle_ && angle > 0) {
            const Quat fixedFrame = rotation::slerp(want, have, projectionAngle_ / angle);
            pose.setRotation(bt(fixedFrame) * ownLocal.getRotation().inverse());
            moved = true;
        }
    }
    const bool linearLocked = motion_[0] == ConfigurableJointMotion::Locked &&
                              motion_[1] == ConfigurableJointMotion::Locked &&
                              motion_[2] == ConfigurableJointMotion::Locked;
    if (linearLocked) {
        const Vec3 error = toVec(connWorld.getOrigin() - (pose * ownLocal).getOrigin());
        const float d = glm::length(error);
        if (d > projectionDistance_) {
            pose.setOrigin(pose.getOrigin() + bt(error * (1.0f - projectionDistance_ / d)));
            moved = true;
        }
    }
    if (!moved) return;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
}

}  // namespace engine
