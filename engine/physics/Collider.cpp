/*
 * Ties a collider to the physics world while it is enabled: onEnable() registers it, and a
 * non-null world_ marks that registration until onDisable() clears it. Geometry changes only set
 * flags here.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Covers destruction while still enabled; after onDisable() the pointer is null and nothing is
    // removed twice.
    if (world_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // A trigger is its own object; a solid collider joins its body: register afresh.
    if (PhysicsWorld* w = world_) {
        w->removeCollider(*this);
        w->addCollider(*this);
    }
}

const std::shared_ptr<PhysicMaterial>& Collider::material() {
    if (!material_) material_ = std::make_shared<PhysicMaterial>();
    return material_;
}

void Collider::setMaterial(std::shared_ptr<PhysicMaterial> material) { material_ = std::move(material); }

void Collider::awake() {}

void Collider::onEnable() {
    world_ = &Engine::current().service<PhysicsWorld>();
    world_->addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
    world_ = nullptr;
}

void Collider::shapeChanged() {
    shapeDirty_ = true;
    // Before the first enable there is no world to tell, but shapeDirty_ stays set.
    if (world_) world_->markDirty();
}

}  // namespace engine
