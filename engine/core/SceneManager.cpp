/*
 * Keeps the numbered scene list, the queue of requested loads and the open scenes. loadScene()
 * only checks and queues a request; applyPendingLoads() later closes the old scenes for a single
 * load, runs the builder and then tells the listeners. While a builder runs, targetScene() points
 * at the scene under construction, so new objects land there. The persistent scene is held apart
 * from the open ones, which is why a single load leaves it alone.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad")) {
    loaded_.push_back(std::make_unique<Scene>(-1, "Untitled"));
    active_ = loaded_.back().get();
}

SceneManager::~SceneManager() { unloadAll(); }

void SceneManager::registerScene(int buildIndex, std::string name, Builder build) {
    if (buildIndex < 0) return;
    // Numbers may be registered in any order; the gaps this leaves have no builder, and
    // loadScene() refuses them.
    if (size_t(buildIndex) >= entries_.size()) entries_.resize(size_t(buildIndex) + 1);
    entries_[size_t(buildIndex)] = {std::move(name), std::move(build)};
}

const std::string& SceneManager::sceneName(int buildIndex) const {
    static const std::string none;
    if (buildIndex < 0 || size_t(buildIndex) >= entries_.size()) return none;
    return entries_[size_t(buildIndex)].name;
}

bool SceneManager::loadScene(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || size_t(buildIndex) >= entries_.size() || !entries_[size_t(buildIndex)].build) {
        Debug::logError("Scene " + std::to_string(buildIndex) + " is not in the scene list");
        return false;
    }
    pending_.push_back({buildIndex, mode});
    return true;
}

bool SceneManager::loadScene(const std::string& name, LoadMode mode) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return loadScene(int(i), mode);
    Debug::logError("Scene '" + name + "' is not in the scene list");
    return false;
}

void SceneManager::applyPendingLoads() {
    // Loads queued while building a scene run in the same pass, in order.
    while (!pending_.empty()) {
        Pending p = pending_.front();
        // Copied and removed before loading, because a builder may queue further loads and move
        // the storage of pending_.
        pending_.erase(pending_.begin());
        load(p.buildIndex, p.mode);
    }
}

void SceneManager::load(int buildIndex, LoadMode mode) {
    if (mode == LoadMode::Single) {
        // Every scene is torn down before the first Scene is freed, so destroy callbacks can still
        // reach the other scenes.
        for (auto& s : loaded_) s->destroyAll();
        loaded_.clear();
        active_ = nullptr;
    }
    const Entry& entry = entries_[size_t(buildIndex)];
    loaded_.push_back(std::make_unique<Scene>(buildIndex, entry.name));
    Scene& scene = *loaded_.back();
    if (mode == LoadMode::Single) active_ = &scene;
    // Saved and restored rather than cleared, so a load nested in a builder gives the outer scene
    // its role back.
    Scene* outer = building_;
    building_ = &scene;
    entry.build(scene);
    building_ = outer;
    for (auto& l : listeners_) l(scene, mode);
}

Scene* SceneManager::loadedScene(int buildIndex) const {
    for (const auto& s : loaded_)
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

Scene& SceneManager::targetScene() {
    if (building_) return *building_;
    // Without an active scene an untitled one is opened, so callers get a scene in every case. Its
    // index of -1 cannot clash with a registered number.
    if (!active_) {
        loaded_.push_back(std::make_unique<Scene>(-1, "Untitled"));
        active_ = loaded_.back().get();
    }
    return *active_;
}

void SceneManager::onSceneLoaded(std::function<void(Scene&, LoadMode)> listener) {
    listeners_.push_back(std::move(listener));
}

void SceneManager::forEachObject(const std::function<bool(GameObject&)>& visit) const {
    auto walk = [&](const Scene& s) {
        // Index loop: a visit may create objects.
        for (size_t i = 0; i < s.objects().size(); ++i) {
            GameObject& g = *s.objects()[i];
            if (!g.isBeingDestroyed() && visit(g)) return true;
        }
        return false;
    };
    for (const auto& s : loaded_)
        if (walk(*s)) return;
    walk(*persistent_);
}

void SceneManager::unloadAll() {
    for (auto& s : loaded_) s->destroyAll();
    loaded_.clear();
    // The persistent scene is emptied but stays allocated, so persistentScene() remains valid.
    if (persistent_) persistent_->destroyAll();
    active_ = nullptr;
}

}  // namespace engine
