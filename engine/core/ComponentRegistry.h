#pragma once
// Every awake component, in creation order, for the frame loop's dispatch.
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
    void dispatch(F&& call);

    std::vector<Component*> list_;
    std::vector<Component*> pendingStarts_;
    size_t holes_ = 0;
};

}  // namespace engine
