#pragma once
// A behaviour attached to a game object. The engine calls the lifecycle methods:
//   awake        once, when created on an active object or when its object first becomes active
//   onEnable     each time it becomes enabled and active
//   start        once, before its first per-frame update
//   fixedUpdate  every fixed step;  update  every frame;  lateUpdate  after every frame's updates
//   onDisable    when disabled or deactivated;  onDestroy  when destroyed (if awake ran)
//   onApplicationQuit  once, when the program ends
// Physics and rendering call the contact and visibility methods.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Timed routines: run at once until the first wait; end with the owner's activation.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Scheduled calls in game time, named so they can be cancelled; they end when the component is destroyed.
    void invoke(const std::string& name, float delay, std::function<void()> call);
    void invokeRepeating(const std::string& name, float delay, float rate, std::function<void()> call);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;
    bool isInvoking() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The plain ones tell the frame loop that this kind of component has none, so that it is not
    // called again for nothing.
    virtual void update() { noStep(kUpdateStep); }
    virtual void fixedUpdate() { noStep(kFixedStep); }
    virtual void lateUpdate() { noStep(kLateStep); }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}

private:
    friend class GameObject;
    friend class ComponentRegistry;
    friend class Scheduler;

    // The per-step calls, in the order the registry keeps its lists.
    static constexpr int kFixedStep = 0, kUpdateStep = 1, kLateStep = 2, kSteps = 3;
    void noStep(int step) { withoutStep_ |= uint8_t(1u << step); }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyed_ = false;
    uint8_t withoutStep_ = 0;  // bit per step: its call is the plain one
    uint32_t registryIndex_ = UINT32_MAX;
    // Places in the registry's step lists and in its queue of starts.
    uint32_t stepIndex_[kSteps] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    uint32_t pendingStartIndex_ = UINT32_MAX;
    uint32_t routineCount_ = 0;
    uint32_t invokeCount_ = 0;
};

}  // namespace engine

// GameObject.h defines the component look-ups (getComponent) that need both classes.
#include "engine/core/GameObject.h"
