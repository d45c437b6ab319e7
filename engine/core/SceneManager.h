#pragma once
// The numbered list of scenes, built by code. Loads are queued and applied at the start of the
// next frame; a single load replaces every open scene (objects marked to survive stay), an
// additive load opens one more.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

enum class LoadMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void registerScene(int buildIndex, std::string name, Builder build);
    int sceneCountInBuildSettings() const { return int(entries_.size()); }
    const std::string& sceneName(int buildIndex) const;

    // Returns false (and logs) for a number that is not in the list.
    bool loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    bool loadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    bool hasPendingLoads() const { return !pending_.empty(); }
    void applyPendingLoads();

    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene* scene) { active_ = scene; }
    int sceneCount() const { return int(loaded_.size()); }
    Scene* sceneAt(int i) const { return loaded_.at(size_t(i)).get(); }
    Scene* loadedScene(int buildIndex) const;
    // Where objects survive single loads.
    Scene& persistentScene() { return *persistent_; }
    // Where new objects go: the scene being built, else the active scene.
    Scene& targetScene();

    // Called after a scene has been built.
    void onSceneLoaded(std::function<void(Scene&, LoadMode)> listener);

    // Visits every object of every open scene, the persistent scene last; stops when `visit` returns true.
    void forEachObject(const std::function<bool(GameObject&)>& visit) const;
    void unloadAll();

private:
    struct Entry {
        std::string name;
        Builder build;
    };
    struct Pending {
        int buildIndex;
        LoadMode mode;
    };
    void load(int buildIndex, LoadMode mode);

    std::vector<Entry> entries_;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<std::function<void(Scene&, LoadMode)>> listeners_;
};

}  // namespace engine
