/*
 * Owns the game objects of one scene and controls when they are freed. Destruction has two stages:
 * objects are torn down and flagged first, and their memory goes later, in eraseDestroyed() or
 * destroyAll(). Both cut the links between transforms before freeing, since parents and children
 * refer to each other by plain pointers.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() { destroyAll(); }

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->isBeingDestroyed()) roots.push_back(o.get());
    return roots;
}

void Scene::adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::release(GameObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

void Scene::eraseDestroyed() {
    // Detach the destroyed from surviving parents first, then free them together.
    for (const auto& o : objects_) {
        if (!o->destroyPending_) continue;
        Transform* parent = o->transform().parent();
        if (parent && !parent->gameObject().destroyPending_) o->transform().setParent(nullptr, false);
    }
    std::vector<std::unique_ptr<GameObject>> doomed;
    // Survivors keep their order. The doomed move to a list of their own, so objects_ is complete
    // again before the first destructor runs.
    auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                      [](const auto& o) { return !o->destroyPending_; });
    std::move(keep, objects_.end(), std::back_inserter(doomed));
    objects_.erase(keep, objects_.end());
    // Done while all of them still exist, so no child list points at an object freed earlier in
    // the same sweep.
    for (auto& o : doomed) o->transform().children_.clear();
    doomed.clear();
}

void Scene::destroyAll() {
    // rootObjects() returns a separate list, so objects added during tear-down do not disturb this
    // loop.
    for (GameObject* root : rootObjects()) root->tearDown();
    for (const auto& o : objects_) o->destroyPending_ = true;
    for (auto& o : objects_) o->transform().children_.clear();
    for (auto& o : objects_) o->transform().parent_ = nullptr;
    objects_.clear();
}

}  // namespace engine
