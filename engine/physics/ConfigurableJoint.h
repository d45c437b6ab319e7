#pragma once
// A joint between this object's rigid body and a connected body (or the world) with six axes that
// are each locked, limited or free, drives on them and a slerp drive for rotation.
//
// The joint frame: x = `axis`, y = `secondaryAxis` made perpendicular, z = x × y, at `anchor`,
// in this object's local space (world space when `configuredInWorldSpace`). The reference frames
// on both bodies are captured from the bodies' relative pose when the joint starts and again
// whenever the axis, secondary axis, anchors or connected body are assigned: turning a body and
// then assigning the axis makes the turned pose the joint's rest pose. Assigning an axis turns
// the frames only: the connected anchor stays where it was set or first configured.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/JointSettings.h"

class btGeneric6DofSpring2Constraint;

namespace engine {

class Rigidbody;
class PhysicsWorld;

class ConfigurableJoint : public Component {
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody* body);

    Vec3 anchor() const { return anchor_; }
    void setAnchor(const Vec3& local);
    // In the connected body's local space (world space without one).
    Vec3 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(const Vec3& local);
    bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool on);
    Vec3 axis() const { return axis_; }
    void setAxis(const Vec3& axis);
    Vec3 secondaryAxis() const { return secondaryAxis_; }
    void setSecondaryAxis(const Vec3& axis);
    bool configuredInWorldSpace() const { return worldSpace_; }
    void setConfiguredInWorldSpace(bool on);
    bool swapBodies() const { return swapBodies_; }
    void setSwapBodies(bool on);
    bool enablePreprocessing() const { return preprocessing_; }
    void setEnablePreprocessing(bool on) { preprocessing_ = on; }
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void setXMotion(ConfigurableJointMotion m) { setMotion(0, m); }
    void setYMotion(ConfigurableJointMotion m) { setMotion(1, m); }
    void setZMotion(ConfigurableJointMotion m) { setMotion(2, m); }
    void setAngularXMotion(ConfigurableJointMotion m) { setMotion(3, m); }
    void setAngularYMotion(ConfigurableJointMotion m) { setMotion(4, m); }
    void setAngularZMotion(ConfigurableJointMotion m) { setMotion(5, m); }

    // Distance from the rest position along every limited linear axis.
    SoftJointLimit linearLimit() const { return linearLimit_; }
    void setLinearLimit(const SoftJointLimit& limit);
    SoftJointLimitSpring linearLimitSpring() const { return linearLimitSpring_; }
    void setLinearLimitSpring(const SoftJointLimitSpring& spring);
    SoftJointLimit lowAngularXLimit() const { return lowAngularX_; }
    void setLowAngularXLimit(const SoftJointLimit& limit);
    SoftJointLimit highAngularXLimit() const { return highAngularX_; }
    void setHighAngularXLimit(const SoftJointLimit& limit);
    SoftJointLimit angularYLimit() const { return angularY_; }
    void setAngularYLimit(const SoftJointLimit& limit);
    SoftJointLimit angularZLimit() const { return angularZ_; }
    void setAngularZLimit(const SoftJointLimit& limit);
    SoftJointLimitSpring angularXLimitSpring() const { return angularXSpring_; }
    void setAngularXLimitSpring(const SoftJointLimitSpring& spring);
    SoftJointLimitSpring angularYZLimitSpring() const { return angularYZSpring_; }
    void setAngularYZLimitSpring(const SoftJointLimitSpring& spring);

    JointDrive xDrive() const { return drive_[0]; }
    JointDrive yDrive() const { return drive_[1]; }
    JointDrive zDrive() const { return drive_[2]; }
    void setXDrive(const JointDrive& d) { setDrive(0, d); }
    void setYDrive(const JointDrive& d) { setDrive(1, d); }
    void setZDrive(const JointDrive& d) { setDrive(2, d); }
    JointDrive angularXDrive() const { return angularXDrive_; }
    void setAngularXDrive(const JointDrive& d);
    JointDrive angularYZDrive() const { return angularYZDrive_; }
    void setAngularYZDrive(const JointDrive& d);
    JointDrive slerpDrive() const { return slerpDrive_; }
    void setSlerpDrive(const JointDrive& d);
    RotationDriveMode rotationDriveMode() const { return rotationDriveMode_; }
    void setRotationDriveMode(RotationDriveMode mode);

    // Targets of the drives, in the joint frame.
    Vec3 targetPosition() const { return targetPosition_; }
    void setTargetPosition(const Vec3& p);
    Vec3 targetVelocity() const { return targetVelocity_; }
    void setTargetVelocity(const Vec3& v);
    // Rotation of this body relative to its rest pose.
    Quat targetRotation() const { return targetRotation_; }
    void setTargetRotation(const Quat& q);
    // Radians per second about the joint axes.
    Vec3 targetAngularVelocity() const { return targetAngularVelocity_; }
    void setTargetAngularVelocity(const Vec3& w);

    // When the joint drifts further than these (metres, degrees), the body is put back.
    JointProjectionMode projectionMode() const { return projectionMode_; }
    void setProjectionMode(JointProjectionMode mode) { projectionMode_ = mode; }
    float projectionDistance() const { return projectionDistance_; }
    void setProjectionDistance(float metres) { projectionDistance_ = metres; }
    float projectionAngle() const { return projectionAngle_; }
    void setProjectionAngle(float degrees) { projectionAngle_ = degrees; }

    // World positions of the two anchors (equal while the joint holds).
    Vec3 worldAnchor() const;
    Vec3 worldConnectedAnchor() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    void setMotion(int axis, ConfigurableJointMotion m);
    void setDrive(int axis, const JointDrive& d);
    void settingsChanged();
    // `reanchor`: the connected anchor is taken again too (when automatic); an axis assignment
    // keeps it, so that re-assigning the axis on every step cannot let the wheel creep by the
    // solver's small error of each step.
    void framesChanged(bool reanchor);
    // Takes both reference frames from the current poses of this object and `against` (the
    // world when null).
    void captureFrames(Rigidbody* against, bool reanchor = true);
    // The connected body when it is simulated, else null (the joint then holds to the world).
    Rigidbody* liveConnectedBody() const;
    // Pushes every setting to the constraint.
    void applySettings();
    // Rebuilds the Bullet frames from the captured object-space frames.
    void applyFrames();
    // Sets the drive rows' axes up: a soft stop at the target on every axis in `drivenAxes_`.
    void applyDriveRows();
    // Turns this body toward the target rotation by the slerp drive, over a step of h seconds.
    void driveRotation(float h);
    // Moves this body back within the projection distance and angle.
    void project();
    Rigidbody* ownBody() const;

    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{0};
    Vec3 connectedAnchor_{0};
    bool autoConnectedAnchor_ = true;
    Vec3 axis_{1, 0, 0};
    Vec3 secondaryAxis_{0, 1, 0};
    bool worldSpace_ = false;
    bool swapBodies_ = false;
    bool preprocessing_ = true;
    bool enableCollision_ = false;
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit linearLimit_, lowAngularX_, highAngularX_, angularY_, angularZ_;
    SoftJointLimitSpring linearLimitSpring_, angularXSpring_, angularYZSpring_;
    JointDrive drive_[3];
    JointDrive angularXDrive_, angularYZDrive_, slerpDrive_;
    RotationDriveMode rotationDriveMode_ = RotationDriveMode::XYAndZ;
    Vec3 targetPosition_{0}, targetVelocity_{0}, targetAngularVelocity_{0};
    Quat targetRotation_{1, 0, 0, 0};
    JointProjectionMode projectionMode_ = JointProjectionMode::None;
    float projectionDistance_ = 0.1f;
    float projectionAngle_ = 180;

    // State kept with the physics world.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    // Drives too stiff for Bullet's own axis spring on axes that keep their limits (a limited
    // axis, a turning one) are held by a second constraint between the same bodies instead: a
    // soft stop at the drive's target on each such axis, free on the others. The solver then
    // weighs the spring against every body the joint's bodies are held to, where Bullet's spring
    // is capped at what the lighter body alone could carry.
    std::unique_ptr<btGeneric6DofSpring2Constraint> driveRows_;
    unsigned drivenAxes_ = 0;  // bit i: axis i (0-2 linear, 3-5 angular) is held by the drive rows
    struct DriveRow {
        float target = 0, spring = 0, damper = 0, inverseMass = 0;
    };
    DriveRow driveRowAxes_[6];
    Rigidbody* builtOwn_ = nullptr;
    Rigidbody* builtConnected_ = nullptr;
    // Reference frames in each object's local space (unscaled): own and connected (world if none).
    Vec3 ownFramePos_{0}, connFramePos_{0};
    Quat ownFrameRot_{1, 0, 0, 0}, connFrameRot_{1, 0, 0, 0};
    bool framesCaptured_ = false;
    Ref<Rigidbody> capturedWith_;
    bool rebuild_ = true;
    bool settingsDirty_ = true;
    bool framesDirty_ = true;
};

}  // namespace engine
