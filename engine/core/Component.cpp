/*
 * Connects a component to the current engine: enabling it drives its callbacks and the registry,
 * while routines and named calls are handed to the scheduler with the component as their owner.
 * The destructor withdraws it from both.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

// The scheduler and the registry refer to this component, so both must let go of it before its
// memory does. With no current engine there is nothing to withdraw from.
Component::~Component() {
    if (!Engine::exists()) return;
    Engine& e = Engine::current();
    e.scheduler().stopAll(*this);
    e.scheduler().forget(*this);
    e.components().remove(*this);
}

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before awake or on an inactive object only the flag changes, and no callback runs here.
    if (!awoken_ || destroyed_ || !owner_->activeInHierarchy()) return;
    if (on && !enableCalled_) {
        // Set before the callback, so an onEnable that calls setEnabled(false) finds the pair open
        // and gets its onDisable.
        enableCalled_ = true;
        Engine::current().components().noteEnabled(*this);
        onEnable();
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) {
    return Engine::current().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { Engine::current().scheduler().stop(id); }

void Component::stopAllRoutines() { Engine::current().scheduler().stopAll(*this); }

void Component::invoke(const std::string& name, float delay, std::function<void()> call) {
    // The negative rate marks a call that does not repeat.
    Engine::current().scheduler().invoke(*this, name, delay, -1.0f, std::move(call));
}

void Component::invokeRepeating(const std::string& name, float delay, float rate, std::function<void()> call) {
    Engine::current().scheduler().invoke(*this, name, delay, rate, std::move(call));
}

void Component::cancelInvoke(const std::string& name) { Engine::current().scheduler().cancelInvoke(*this, &name); }

// A null name stands for all of this component's scheduled calls, whatever they are called.
void Component::cancelInvoke() { Engine::current().scheduler().cancelInvoke(*this, nullptr); }

bool Component::isInvoking(const std::string& name) const {
    return Engine::current().scheduler().isInvoking(*this, &name);
}

bool Component::isInvoking() const { return Engine::current().scheduler().isInvoking(*this, nullptr); }

}  // namespace engine
