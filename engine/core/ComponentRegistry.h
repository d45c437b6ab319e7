#pragma once
// Every awake component, in creation order, for the frame loop's dispatch. Each per-step call
// (fixed step, update, late update) walks a list of its own, from which a component leaves once
// its call turns out to be the plain one that does nothing: most components of a level have no
// per-frame work, and are not visited every frame for it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
public:
    void add(Component& c);
    void remove(Component& c);
    // Queues a component's first-active call.
    void queueStart(Component& c);
    // A component became enabled and active: a start it waits for may be due.
    void noteEnabled(const Component& c);
    void runPendingStarts();

    void fixedUpdate();
    void update();
    void lateUpdate();
    void applicationQuit();
    // Drops the holes that removals left.
    void compact();
    size_t size() const { return list_.size() - holes_; }

private:
    template <class F>
    void dispatch(int step, F&& call);

    std::vector<Component*> list_;
    std::vector<Component*> steps_[3];  // by Component::kFixedStep, kUpdateStep, kLateStep
    std::vector<Component*> pendingStarts_;
    size_t holes_ = 0;
    bool stepHoles_ = false;  // a step list has empty slots (removals, components without the call)
    // Queued or enabled since the queue was last walked; while unchanged, every component left in
    // the queue is still waiting to be enabled (hidden riders, disabled parts), so no walk is needed.
    uint64_t changes_ = 1;
    uint64_t walkedAt_ = 0;
};

}  // namespace engine
