/*
 * Makes the objects that physics tests put in a running engine, moves time on and records
 * contacts. Each builder names a new game object, places it and gives it a collider; the dynamic
 * ones add a rigidbody and return that, while the static ones return the object itself. A test
 * then calls steps with its engine, and a ContactLog added to an object collects what happened
 * during those steps.
 */
#pragma once
// Helpers that build small physics scenes for the tests.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace test {

inline engine::GameObject& staticBox(const std::string& name, const engine::Vec3& centre, const engine::Vec3& size) {
    engine::GameObject& g = engine::GameObject::create(name);
    g.transform().setPosition(centre);
    g.addComponent<engine::BoxCollider>().setSize(size);
    return g;
}

// The slab is 1 thick, so its centre lies half a unit under the wanted surface: top = 0 gives a
// centre at y = -0.5.
inline engine::GameObject& ground(float top = 0) { return staticBox("ground", {0, top - 0.5f, 0}, {200, 1, 200}); }

inline engine::Rigidbody& dynamicSphere(const std::string& name, const engine::Vec3& at, float radius = 0.5f,
                                        float mass = 1) {
    engine::GameObject& g = engine::GameObject::create(name);
    g.transform().setPosition(at);
    g.addComponent<engine::SphereCollider>().setRadius(radius);
    auto& rb = g.addComponent<engine::Rigidbody>();
    rb.setMass(mass);
    return rb;
}

inline engine::Rigidbody& dynamicBox(const std::string& name, const engine::Vec3& at, const engine::Vec3& size,
                                     float mass = 1) {
    engine::GameObject& g = engine::GameObject::create(name);
    g.transform().setPosition(at);
    g.addComponent<engine::BoxCollider>().setSize(size);
    auto& rb = g.addComponent<engine::Rigidbody>();
    rb.setMass(mass);
    return rb;
}

// The frame time handed over equals the fixed step, so n can be read as a number of physics steps.
inline void steps(engine::Engine& e, int n) { e.runFrames(n, e.time().fixedDeltaTime()); }

// Writes every contact message it gets, with its own label, into a shared log.
class ContactLog : public engine::Component {
public:
    // The log is held by reference and must outlive this component; several components may share
    // one log, which then shows their messages in order of arrival.
    ContactLog(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) {}
    void onTriggerEnter(engine::Collider& other) override { note("triggerEnter", other); }
    void onTriggerExit(engine::Collider& other) override { note("triggerExit", other); }
    void onCollisionEnter(const engine::Collision& c) override {
        note("collisionEnter", *c.collider);
        last = c;
    }
    void onCollisionExit(const engine::Collision& c) override { note("collisionExit", *c.collider); }
    // Set on enter and left alone on exit, so it still describes the latest contact after the
    // bodies part.
    engine::Collision last;

private:
    void note(const char* what, engine::Collider& other) {
        // With label "a" and another object called "ground", an entry reads
        // "a.collisionEnter:ground".
        log_.push_back(label_ + "." + what + ":" + other.gameObject().name());
    }
    std::vector<std::string>& log_;
    std::string label_;
};

}  // namespace test
