#pragma once
// A named thing in a scene: a transform, a tag, a layer, an active flag and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Created in the scene being built, else in the active scene.
    static GameObject& create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool isBeingDestroyed() const { return destroyPending_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        getComponents(out);
        return out;
    }
    // The same into `out`, whose storage is reused.
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }

    // Searches this object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visitHierarchy(includeInactive, [&](const GameObject& g) {
            found = g.getComponent<T>();
            return found != nullptr;
        });
        return found;
    }

    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visitHierarchy(includeInactive, [&](const GameObject& g) {
            for (T* t : g.getComponents<T>()) out.push_back(t);
            return false;
        });
        return out;
    }

    // Searches this object, then each ancestor.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finding by name or tag finds active objects only. A name may be a path "parent/child".
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

    template <class T>
    static T* findObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        forEachObject([&](GameObject& g) {
            if (!includeInactive && !g.activeInHierarchy()) return false;
            found = g.getComponent<T>();
            return found != nullptr;
        });
        return found;
    }

    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        forEachObject([&](GameObject& g) {
            if (includeInactive || g.activeInHierarchy())
                for (T* t : g.getComponents<T>()) out.push_back(t);
            return false;
        });
        return out;
    }

    // Destruction happens at the end of the frame (or after `delay` seconds of game time).
    static void destroy(GameObject* object, float delay = 0);
    static void destroy(Component* component);
    // Keeps the object (its whole hierarchy) alive across single scene loads.
    static void dontDestroyOnLoad(GameObject& object);

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;

    explicit GameObject(std::string name);
    void attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);
    void activateComponents();
    void deactivateComponents();
    void tearDown();  // onDisable/onDestroy for the whole hierarchy
    static void tearDown(Component& c);
    void removeComponent(Component& c);
    void moveToScene(Scene* scene);
    // Visits this object and its descendants until `visit` returns true.
    template <class F>
    bool visitHierarchy(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return false;
        if (visit(*this)) return true;
        for (Transform* c : transform_.children())
            if (c->gameObject().visitHierarchy(includeInactive, visit)) return true;
        return false;
    }
    static void forEachObject(const std::function<bool(GameObject&)>& visit);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace engine
