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
    std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c, static_cast<Component*>(nullptr));
}

void ComponentRegistry::runPendingStarts() {
    // A start may add components, which queue their own starts: index loop.
    std::vector<Component*> deferred;
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (!c || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            deferred.push_back(c);  // starts once it is first enabled and active
            continue;
        }
        c->started_ = true;
        c->start();
    }
    pendingStarts_.swap(deferred);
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

void ComponentRegistry::fixedUpdate() { dispatch([](Component& c) { c.fixedUpdate(); }); }
void ComponentRegistry::update() { dispatch([](Component& c) { c.update(); }); }
void ComponentRegistry::lateUpdate() { dispatch([](Component& c) { c.lateUpdate(); }); }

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
