/*
 * Lets coroutines tell the scheduler what they wait for: each co_await writes a wait kind, and a
 * deadline or count where needed, into the promise, which is read once the coroutine has
 * suspended. A Routine owns its frame until release() gives it away.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle caller) noexcept {
    caller.promise().wait = WaitKind::Routine;
    // The child is still held at its initial suspend. Releasing it empties this Routine, so its
    // destructor cannot destroy a frame that is now run elsewhere.
    caller.promise().child = release();
}

void WaitBase::mark(Routine::Handle h, WaitKind kind, double until) {
    auto& p = h.promise();
    p.wait = kind;
    p.waitUntil = until;
    const Time& t = Engine::current().time();
    // Due means the count has passed this value: a NextFrame made in frame 10 resumes in frame 11.
    p.waitFrame = kind == WaitKind::FixedStep ? t.fixedStepCount() : t.frameCount();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    WaitBase::mark(h, WaitKind::GameSeconds, Engine::current().time().timeAsDouble() + double(seconds));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    WaitBase::mark(h, WaitKind::RealSeconds, Engine::current().time().realtimeSinceStartup() + double(seconds));
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { WaitBase::mark(h, WaitKind::NextFrame, 0); }

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept { WaitBase::mark(h, WaitKind::EndOfFrame, 0); }

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const noexcept { WaitBase::mark(h, WaitKind::FixedStep, 0); }

}  // namespace engine
