#pragma once
// Base of the colliders: a shape on a game object. A collider belongs to the nearest rigid body at
// or above its object; without one it is static. A trigger volume reports overlaps instead of
// pushing back.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    // The material in use; a collider without one gets its own default material on first use.
    const std::shared_ptr<PhysicMaterial>& material();
    void setMaterial(std::shared_ptr<PhysicMaterial> material);
    // The material as set, possibly none (then the default surface applies).
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }

    // The body this collider moves with, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const { return attached_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

protected:
    // Subclasses call this whenever their geometry changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    // The collision shape at the given scale of the object (made by each subclass).
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
    // Volume at that scale, which spreads a body's mass over its colliders.
    virtual float volume(const Vec3& scale) const = 0;
    // Offset of the shape's origin from the object's origin, in the object's local space.
    virtual Vec3 shapeOffset() const { return Vec3(0); }
    // Concave shapes can only be static or kinematic.
    virtual bool concave() const { return false; }

    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;

    // State kept by the physics world.
    PhysicsWorld* world_ = nullptr;
    Rigidbody* attached_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object when static or a trigger
    Vec3 builtScale_{0};
    uint64_t serial_ = 0;
    uint64_t syncedVersion_ = 0;
    // Transform version when the scale was last compared with builtScale_.
    uint64_t scaleVersion_ = 0;
    int childIndex_ = -1;  // index in the body's compound shape
    int builtLayer_ = -1;
    bool shapeDirty_ = true;
    bool inWorld_ = false;
};

}  // namespace engine
