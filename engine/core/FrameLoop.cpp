/*
 * Runs one frame as a fixed sequence of component calls, scheduler resumes and phase hooks. Hooks
 * may be added or removed from inside a hook: while any phase is running such changes are only
 * noted, and runHooks applies them when the outermost phase ends.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

HookId FrameLoop::addHook(FramePhase phase, std::function<void()> hook) {
    const uint64_t id = nextId_++;
    // Appending now could reallocate the list that holds the function being run.
    if (running_ > 0) added_.push_back({phase, {id, std::move(hook)}});
    else hooks_[size_t(phase)].push_back({id, std::move(hook)});
    return {id};
}

void FrameLoop::removeHook(HookId id) {
    std::erase_if(added_, [&](const Added& a) { return a.hook.id == id.value; });
    for (auto& list : hooks_) {
        if (running_ == 0) {
            std::erase_if(list, [&](const Hook& h) { return h.id == id.value; });
            continue;
        }
        for (Hook& h : list)
            if (h.id == id.value) {
                // Id 0 marks a removed hook. Erasing it here would shift the entries being walked
                // and could destroy the running function.
                h.id = 0;
                removedWhileRunning_ = true;
            }
    }
}

void FrameLoop::runHooks(FramePhase phase) {
    // The phase's hooks as they were when it began: ones added meanwhile run from the next phase.
    std::vector<Hook>& list = hooks_[size_t(phase)];
    const size_t count = list.size();
    ++running_;
    for (size_t i = 0; i < count; ++i)
        if (list[i].id != 0) list[i].run();
    // A hook may run another phase, so only the outermost call may change the lists.
    if (--running_ > 0) return;
    if (removedWhileRunning_) {
        removedWhileRunning_ = false;
        for (auto& l : hooks_) std::erase_if(l, [](const Hook& h) { return h.id == 0; });
    }
    for (Added& a : added_) hooks_[size_t(a.phase)].push_back(std::move(a.hook));
    added_.clear();
}

void FrameLoop::runFrame(double realDelta) {
    Engine& e = engine_;
    e.scenes().applyPendingLoads();
    e.time().beginFrame(realDelta);
    runHooks(FramePhase::BeginFrame);
    // Starts come before the fixed steps, so a newly active component is started before its first
    // fixedUpdate.
    e.components().runPendingStarts();

    // A frame may run this several times or not at all, depending on the time accumulated.
    while (e.time().nextFixedStep()) {
        e.components().fixedUpdate();
        runHooks(FramePhase::PhysicsStep);
        e.scheduler().resumeFixedStep();
    }
    e.time().endFixedSteps();

    // Catches components queued or enabled during the fixed steps, so they can join this frame's
    // update.
    e.components().runPendingStarts();
    runHooks(FramePhase::BeforeUpdate);
    e.components().update();
    e.scheduler().resumeFrame();
    runHooks(FramePhase::AfterUpdate);
    runHooks(FramePhase::Animate);
    e.components().lateUpdate();
    runHooks(FramePhase::AfterLateUpdate);
    runHooks(FramePhase::Render);
    e.scheduler().resumeEndOfFrame();
    // Queued objects stay in place through rendering and the end-of-frame routines.
    e.destroyPending();
    runHooks(FramePhase::EndFrame);
    // Compacting moves registry indexes, so it waits until no dispatch is walking the lists.
    e.components().compact();
}

}  // namespace engine
