#pragma once
// The frame loop. One rendered frame runs, in this order:
//   1. queued scene loads are applied
//   2. the clocks advance (Time::beginFrame); BeginFrame hooks (input polling)
//   3. first-active calls (start) of new components
//   4. fixed steps, 0..n from the accumulator; each runs every fixedUpdate, then the PhysicsStep
//      hooks (the simulation and its trigger and collision callbacks), then routines waiting for
//      the fixed step
//   5. start of components added during the fixed steps; BeforeUpdate hooks
//   6. every update
//   7. routines waiting for the next frame or for seconds (game or real), then due scheduled calls;
//      AfterUpdate hooks (tweens)
//   8. Animate hooks: every animator poses its skeleton from its clips, then every rig solves its
//      constraints over that pose (so the updates' parameters and targets are seen the same frame)
//   9. every lateUpdate; AfterLateUpdate hooks (skinned meshes take their bones' final poses)
//  10. Render hooks
//  11. routines waiting for the end of the frame
//  12. deferred destruction
//  13. EndFrame hooks (the preferences store writes the frame's changes)
// Other modules attach to the hooks so that core knows nothing of them.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Engine;

enum class FramePhase {
    BeginFrame,
    PhysicsStep,
    BeforeUpdate,
    AfterUpdate,
    Animate,
    AfterLateUpdate,
    Render,
    EndFrame,
    Count
};

struct HookId {
    uint64_t value = 0;
};

class FrameLoop {
public:
    explicit FrameLoop(Engine& engine) : engine_(engine) {}

    HookId addHook(FramePhase phase, std::function<void()> hook);
    void removeHook(HookId id);

    void runFrame(double realDelta);

private:
    struct Hook {
        uint64_t id;  // 0 once removed
        std::function<void()> run;
    };
    struct Added {
        FramePhase phase;
        Hook hook;
    };
    void runHooks(FramePhase phase);

    Engine& engine_;
    std::vector<Hook> hooks_[size_t(FramePhase::Count)];
    // While hooks run, the lists stay put: hooks added then wait here until the phase is over, and
    // removed ones are only marked.
    std::vector<Added> added_;
    int running_ = 0;
    bool removedWhileRunning_ = false;
    uint64_t nextId_ = 1;
};

}  // namespace engine
