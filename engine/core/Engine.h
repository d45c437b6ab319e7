#pragma once
// The engine instance: clocks, scenes, the frame loop, routines and the services other modules
// attach (physics world, renderer, audio device, preferences). One is current at a time.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; there must be one.
    static Engine& current();
    static bool exists();

    // Makes `engine` the current one while it lives, and the one before current again after: for
    // an engine kept aside and worked a slice at a time between another engine's frames.
    class Use {
    public:
        explicit Use(Engine& engine);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        Engine* previous_;
    };

    Time& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    FrameLoop& loop() { return loop_; }
    ComponentRegistry& components() { return components_; }

    void runFrame(double realDelta) { loop_.runFrame(realDelta); }
    // Runs `frames` frames of exactly `dt` seconds each.
    void runFrames(int frames, double dt);

    // A service of type S, made on first use with S(Engine&) or S(); it lives until the engine
    // ends, after every scene object has been destroyed.
    template <class S>
    S& service() {
        const size_t key = serviceKey<S>();
        if (key >= services_.size()) services_.resize(key + 1);
        if (!services_[key].object) {
            S* made;
            if constexpr (std::is_constructible_v<S, Engine&>) made = new S(*this);
            else made = new S();
            services_[key] = {made, [](void* p) { delete static_cast<S*>(p); }, creationCounter_++};
        }
        return *static_cast<S*>(services_[key].object);
    }
    template <class S>
    S* findService() {
        const size_t key = serviceKey<S>();
        return key < services_.size() ? static_cast<S*>(services_[key].object) : nullptr;
    }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Tells every component the program ends, then closes every scene.
    void shutdown();

    // Deferred destruction, run by the frame loop.
    void queueDestroy(GameObject& object, float delay);
    void queueDestroy(Component& component);
    void destroyPending();

private:
    struct ServiceSlot {
        void* object = nullptr;
        void (*free)(void*) = nullptr;
        uint64_t order = 0;
    };
    struct DelayedDestroy {
        ObjectId object;
        double due;
    };
    static size_t nextServiceKey();
    template <class S>
    static size_t serviceKey() {
        static const size_t key = nextServiceKey();
        return key;
    }

    Time time_;
    ComponentRegistry components_;
    Scheduler scheduler_{time_};
    SceneManager scenes_;
    FrameLoop loop_{*this};
    std::vector<ServiceSlot> services_;
    uint64_t creationCounter_ = 0;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
