#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

HookId FrameLoop::addHook(FramePhase phase, std::function<void()> hook) {
    const uint64_t id = nextId_++;
    hooks_[size_t(phase)].push_back({id, std::move(hook)});
    return {id};
}

void FrameLoop::removeHook(HookId id) {
    for (auto& list : hooks_) std::erase_if(list, [&](const Hook& h) { return h.id == id.value; });
}

void FrameLoop::runHooks(FramePhase phase) {
    // A copy: a hook may add or remove hooks.
    const std::vector<Hook> list = hooks_[size_t(phase)];
    for (const Hook& h : list) h.run();
}

void FrameLoop::runFrame(double realDelta) {
    Engine& e = engine_;
    e.scenes().applyPendingLoads();
    e.time().beginFrame(realDelta);
    runHooks(FramePhase::BeginFrame);
    e.components().runPendingStarts();

    while (e.time().nextFixedStep()) {
        e.components().fixedUpdate();
        runHooks(FramePhase::PhysicsStep);
        e.scheduler().resumeFixedStep();
    }
    e.time().endFixedSteps();

    e.components().runPendingStarts();
    runHooks(FramePhase::BeforeUpdate);
    e.components().update();
    e.scheduler().resumeFrame();
    runHooks(FramePhase::AfterUpdate);
    e.components().lateUpdate();
    runHooks(FramePhase::AfterLateUpdate);
    runHooks(FramePhase::Render);
    e.scheduler().resumeEndOfFrame();
    e.destroyPending();
    runHooks(FramePhase::EndFrame);
    e.components().compact();
}

}  // namespace engine
