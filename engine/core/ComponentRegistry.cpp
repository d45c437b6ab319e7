#include "engine/core/ComponentRegistry.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

void ComponentRegistry::add(Component& c) {
    c.registryIndex_ = uint32_t(list_.size());
    list_.push_back(&c);
}

void ComponentRegistry::remove(Component& c) {
    if (c.registryIndex_ != UINT32_MAX && c.registryIndex_ < list_.size() && list_[c.registryIndex_] == &c) {
        list_[c.registryIndex_] = nullptr;
        ++holes_;
    }
    c.registryIndex_ = UINT32_MAX;
    // By its remembered place, not a search: building and destroying many objects in one frame
    // would otherwise cost the square of their number.
    const uint32_t i = c.pendingStartIndex_;
    if (i < pendingStarts_.size() && pendingStarts_[i] == &c) pendingStarts_[i] = nullptr;
    c.pendingStartIndex_ = UINT32_MAX;
}

void ComponentRegistry::queueStart(Component& c) {
    c.pendingStartIndex_ = uint32_t(pendingStarts_.size());
    pendingStarts_.push_back(&c);
}

void ComponentRegistry::runPendingStarts() {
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
}

template <class F>
void ComponentRegistry::dispatch(F&& call) {
    // Components added during the pass wait for their start, so the pass covers the current list.
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list_[i];
        // enableCalled_ is "enabled, active in the hierarchy and not destroyed" kept up to date by
        // the activation calls, so the check touches the component alone.
        if (c && c->started_ && c->enableCalled_) call(*c);
    }
}

void ComponentRegistry::fixedUpdate() {
    dispatch([](Component& c) { c.fixedUpdate(); });
}
void ComponentRegistry::update() {
    dispatch([](Component& c) { c.update(); });
}
void ComponentRegistry::lateUpdate() {
    dispatch([](Component& c) { c.lateUpdate(); });
}

void ComponentRegistry::applicationQuit() {
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list_[i]) c->onApplicationQuit();
}

void ComponentRegistry::compact() {
    if (holes_ == 0) return;
    std::erase(list_, nullptr);
    for (size_t i = 0; i < list_.size(); ++i) list_[i]->registryIndex_ = uint32_t(i);
    holes_ = 0;
}

}  // namespace engine
