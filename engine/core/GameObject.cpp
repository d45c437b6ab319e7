/*
 * Creates game objects, turns whole hierarchies on and off, and takes objects down. Scenes own the
 * objects, and an object owns its components. A change of active state flows from setActive
 * through refreshActive to the components' callbacks, then to the children. The static destroy
 * calls only queue work with the engine; the tearDown pair runs the last callbacks, and memory is
 * freed separately. Lookups walk the scene manager's objects and skip inactive ones.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// Frees the components while the name and transform still exist. No onDisable or onDestroy runs
// here; those belong to tearDown.
GameObject::~GameObject() { components_.clear(); }

GameObject& GameObject::create(std::string name, Transform* parent) {
    Engine& e = Engine::current();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& g = *owned;
    // A child joins its parent's scene, so the parent must already be in one.
    Scene& scene = parent ? *parent->gameObject().scene() : e.scenes().targetScene();
    scene.adopt(std::move(owned));
    if (parent) g.transform_.setParent(parent, false);
    return g;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The parent's effective state decides too: under an inactive parent, setActive(true) records
    // the flag but wakes nothing yet.
    const Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive && !destroyPending_;
    // Descendants depend only on this result, so an unchanged value ends the walk here.
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks so that they, and any nested setActive, see the new state.
    activeInHierarchy_ = now;
    if (now) activateComponents();
    else deactivateComponents();
    // Index loop: callbacks may reparent children.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->gameObject().refreshActive(activeInHierarchy_);
}

void GameObject::activateComponents() {
    Engine& e = Engine::current();
    // Walks by index because awake or onEnable may add components and reallocate the list.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            // Marked before the callback, so a nested activation can't wake the component twice.
            // Disabled components are woken too; they only miss onEnable.
            c->awoken_ = true;
            e.components().add(*c);
            e.components().queueStart(*c);
            c->awake();
        }
        // Tested after awake, which may have disabled the component or deactivated the object.
        if (c->enabled_ && !c->enableCalled_ && activeInHierarchy_) {
            c->enableCalled_ = true;
            e.components().noteEnabled(*c);
            c->onEnable();
        }
    }
}

void GameObject::deactivateComponents() {
    Engine& e = Engine::current();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Only a component that had onEnable gets onDisable, which keeps the two calls paired.
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->onDisable();
        }
        // Runs for disabled components as well, since their routines also end when the object goes
        // inactive.
        e.scheduler().stopAll(*c);
    }
}

// Takes ownership. On an inactive object the component just waits in the list until
// activateComponents wakes it.
void GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    if (!activeInHierarchy_) return;
    Engine& e = Engine::current();
    c->awoken_ = true;
    e.components().add(*c);
    e.components().queueStart(*c);
    c->awake();
    if (c->enabled_ && !c->enableCalled_ && activeInHierarchy_ && !c->destroyed_) {
        c->enableCalled_ = true;
        e.components().noteEnabled(*c);
        c->onEnable();
    }
}

void GameObject::tearDown(Component& c) {
    if (c.destroyed_) return;
    Engine& e = Engine::current();
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
    // Set before onDestroy, so getComponent no longer finds the component and a repeated call
    // returns at once.
    c.destroyed_ = true;
    // A component that was never awake gets no onDestroy.
    if (c.awoken_) c.onDestroy();
    // Comes after the callbacks, so routines they start are stopped as well.
    e.scheduler().stopAll(c);
    e.scheduler().forget(c);
    e.components().remove(c);
}

void GameObject::tearDown() {
    if (destroyPending_) return;
    // Guards against re-entry and makes refreshActive compute false from now on, so a callback
    // can't reactivate the object.
    destroyPending_ = true;
    for (size_t i = 0; i < components_.size(); ++i) tearDown(*components_[i]);
    activeInHierarchy_ = false;
    for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->gameObject().tearDown();
}

// Erasing frees the component, so the reference is dead on return.
void GameObject::removeComponent(Component& c) {
    tearDown(c);
    auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::moveToScene(Scene* target) {
    // The early return skips the children too, which relies on a hierarchy sharing one scene.
    if (scene_ == target) return;
    std::unique_ptr<GameObject> owned = scene_->release(this);
    target->adopt(std::move(owned));
    for (Transform* c : transform_.children_) c->gameObject().moveToScene(target);
}

namespace {

// Compares segments from the last one upwards: "arm/hand" fits an object named hand whose parent
// is arm, at any depth. With a leading slash, arm must also have no parent.
bool pathMatches(const GameObject& g, std::string_view path) {
    const bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    const Transform* t = &g.transform();
    while (!path.empty()) {
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->gameObject().name() != last) return false;
        t = t->parent();
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    }
    return !rooted || t == nullptr;
}

}  // namespace

GameObject* GameObject::find(std::string_view name) {
    GameObject* found = nullptr;
    const bool isPath = name.find('/') != std::string_view::npos;
    forEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy_) return false;
        if (isPath ? pathMatches(g, name) : g.name_ == name) found = &g;
        return found != nullptr;
    });
    return found;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& g) {
        if (g.activeInHierarchy_ && g.tag_ == tag) found = &g;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& g) {
        if (g.activeInHierarchy_ && g.tag_ == tag) out.push_back(&g);
        // Returning false keeps the walk going, so every match is collected.
        return false;
    });
    return out;
}

void GameObject::forEachObject(const std::function<bool(GameObject&)>& visit) {
    Engine::current().scenes().forEachObject(visit);
}

void GameObject::destroy(GameObject* object, float delay) {
    if (object) Engine::current().queueDestroy(*object, delay);
}

void GameObject::destroy(Component* component) {
    if (component) Engine::current().queueDestroy(*component);
}

void GameObject::dontDestroyOnLoad(GameObject& object) {
    // Starts at the root because moveToScene carries only descendants, and a child moved alone
    // would be split from its parent's scene.
    Transform& root = object.transform().root();
    root.gameObject().moveToScene(&Engine::current().scenes().persistentScene());
}

}  // namespace engine
