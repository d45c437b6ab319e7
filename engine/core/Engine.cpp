/*
 * Keeps track of the current engine and runs the slower parts of its life: shutdown, service
 * teardown and deferred destruction. Engines and Use scopes each save the previous current pointer
 * and put it back, so they must end in the reverse order of their creation. Destruction requests
 * wait in queues of ids until destroyPending drains them.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
    shutdown();
    // Services go after the scene objects that use them, newest first.
    std::vector<ServiceSlot*> order;
    // Keys are shared by all engines, so this one may have empty slots for services it never made.
    for (auto& s : services_)
        if (s.object) order.push_back(&s);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->order > b->order; });
    for (ServiceSlot* s : order) {
        s->free(s->object);
        // Cleared so that findService returns null for it while the remaining services are
        // destroyed.
        s->object = nullptr;
    }
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) {
        std::fprintf(stderr, "error: no engine is running\n");
        std::abort();
    }
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

Engine::Use::Use(Engine& engine) : previous_(g_current) { g_current = &engine; }

Engine::Use::~Use() { g_current = previous_; }

size_t Engine::nextServiceKey() {
    static size_t next = 0;
    return next++;
}

void Engine::runFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) runFrame(dt);
}

void Engine::shutdown() {
    if (shutDown_) return;
    // Set before the work, so a nested call or the later destructor does not repeat it.
    shutDown_ = true;
    components_.applicationQuit();
    scenes_.unloadAll();
}

void Engine::queueDestroy(GameObject& object, float delay) {
    // Ids are kept instead of pointers, so an object that is gone by then simply fails to resolve.
    if (delay > 0) delayedDestroys_.push_back({object.id(), time_.timeAsDouble() + delay});
    else destroyQueue_.push_back(object.id());
}

void Engine::queueDestroy(Component& component) { componentDestroyQueue_.push_back(component.id()); }

void Engine::destroyPending() {
    const double now = time_.timeAsDouble();
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        // The margin absorbs rounding in the clock: with a due time of 2.0, a clock at 1.9999995
        // already counts.
        if (d.due > now + 1e-6) return false;
        destroyQueue_.push_back(d.object);
        return true;
    });
    // Destroy callbacks may queue more destruction: drain until empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<ObjectId> components, objects;
        // Swapping takes this round's batch, so callbacks can append to the member queues without
        // disturbing the loops below.
        components.swap(componentDestroyQueue_);
        objects.swap(destroyQueue_);
        for (ObjectId id : components)
            if (auto* c = static_cast<Component*>(Object::resolve(id))) c->gameObject().removeComponent(*c);
        std::vector<Scene*> touched;
        for (ObjectId id : objects) {
            auto* g = static_cast<GameObject*>(Object::resolve(id));
            // An object can be queued twice, for instance directly and by a delay; the later entry
            // is skipped.
            if (!g || g->destroyPending_) continue;
            g->tearDown();
            if (std::find(touched.begin(), touched.end(), g->scene()) == touched.end()) touched.push_back(g->scene());
        }
        // Erasing waits until the whole batch is torn down, and happens once per scene.
        for (Scene* s : touched) s->eraseDestroyed();
    }
}

}  // namespace engine
