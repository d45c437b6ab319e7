#include "engine/core/ComponentRegistry.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

void ComponentRegistry::add(Component& c) {
    c.registryIndex_ = uint32_t(list_.size());
    list_.push_back(&c);
    for (int step = 0; step < Component::kSteps; ++step) {
        std::vector<Component*>& list = steps_[step];
        if (c.withoutStep_ & (1u << step)) continue;
        c.stepIndex_[step] = uint32_t(list.size());
        list.push_back(&c);
    }
}

void ComponentRegistry::remove(Component& c) {
    if (c.registryIndex_ != UINT32_MAX && c.registryIndex_ < list_.size() && list_[c.registryIndex_] == &c) {
        list_[c.registryIndex_] = nullptr;
        ++holes_;
    }
    c.registryIndex_ = UINT32_MAX;
    for (int step = 0; step < Component::kSteps; ++step) {
        std::vector<Component*>& list = steps_[step];
        const uint32_t at = c.stepIndex_[step];
        if (at < list.size() && list[at] == &c) list[at] = nullptr;
        c.stepIndex_[step] = UINT32_MAX;
    }
    // By its remembered place, not a search: building and destroying many objects in one frame
    // would otherwise cost the square of their number.
    const uint32_t i = c.pendingStartIndex_;
    if (i < pendingStarts_.size() && pendingStarts_[i] == &c) pendingStarts_[i] = nullptr;
    c.pendingStartIndex_ = UINT32_MAX;
}

void ComponentRegistry::queueStart(Component& c) {
    c.pendingStartIndex_ = uint32_t(pendingStarts_.size());
    pendingStarts_.push_back(&c);
    ++changes_;
}

void ComponentRegistry::noteEnabled(const Component& c) {
    // Only a component still in the queue can be started by walking it.
    if (c.pendingStartIndex_ != UINT32_MAX) ++changes_;
}

void ComponentRegistry::runPendingStarts() {
    if (changes_ == walkedAt_) return;
    // Changes made by the starts below are looked at by the next call.
    const uint64_t walking = changes_;
    // A start may add components (they queue behind) or remove some (their slots empty), so the
    // queue is walked by index and components waiting to be enabled keep their slots until the end.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c) continue;
        if (!c->started_ && !c->isActiveAndEnabled()) continue;  // starts once first enabled and active
        pendingStarts_[i] = nullptr;
        c->pendingStartIndex_ = UINT32_MAX;
        if (c->started_) continue;
        c->started_ = true;
        c->start();
    }
    size_t kept = 0;
    for (Component* c : pendingStarts_) {
        if (!c) continue;
        c->pendingStartIndex_ = uint32_t(kept);
        pendingStarts_[kept++] = c;
    }
    pendingStarts_.resize(kept);
    walkedAt_ = walking;
}

template <class F>
void ComponentRegistry::dispatch(int step, F&& call) {
    std::vector<Component*>& list = steps_[step];
    const unsigned bit = 1u << step;
    // Components added during the pass wait for their start, so the pass covers the current list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // enableCalled_ is "enabled, active in the hierarchy and not destroyed" kept up to date by
        // the activation calls, so the check touches the component alone.
        if (!c || !c->started_ || !c->enableCalled_) continue;
        call(*c);
        // Still in its place, so still alive: one whose call was the plain one leaves the list.
        if (list[i] == c && (c->withoutStep_ & bit)) {
            list[i] = nullptr;
            c->stepIndex_[step] = UINT32_MAX;
            stepHoles_ = true;
        }
    }
}

void ComponentRegistry::fixedUpdate() {
    dispatch(Component::kFixedStep, [](Component& c) { c.fixedUpdate(); });
}
void ComponentRegistry::update() {
    dispatch(Component::kUpdateStep, [](Component& c) { c.update(); });
}
void ComponentRegistry::lateUpdate() {
    dispatch(Component::kLateStep, [](Component& c) { c.lateUpdate(); });
}

void ComponentRegistry::applicationQuit() {
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list_[i]) c->onApplicationQuit();
}

void ComponentRegistry::compact() {
    if (holes_ == 0 && !stepHoles_) return;
    std::erase(list_, nullptr);
    for (size_t i = 0; i < list_.size(); ++i) list_[i]->registryIndex_ = uint32_t(i);
    for (int step = 0; step < Component::kSteps; ++step) {
        std::vector<Component*>& list = steps_[step];
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i) list[i]->stepIndex_[step] = uint32_t(i);
    }
    holes_ = 0;
    stepHoles_ = false;
}

}  // namespace engine
