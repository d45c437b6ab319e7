/*
 * Runs coroutine routines and timed calls from the frame loop. start() gives a routine an entry
 * and runs it to its first wait; file() then puts its id in the bucket for frames, end of frame or
 * fixed steps, and the matching resume method continues it once the wait is over. Buckets hold ids
 * with a generation, so a routine that ended meanwhile is no longer found. An entry points at the
 * innermost coroutine of a chain, whose promises link back to their callers. Timed calls sit in a
 * list of their own, worked through after the frame bucket.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Waits are given as floats: a microsecond of slack keeps 0.1 s from resuming a frame late.
constexpr double kSlack = 1e-6;
// Room for a few hundred routines from the start: a ride keeps about a hundred per bicycle.
constexpr size_t kReservedRoutines = 512;
}  // namespace

namespace {

// Ends a routine and every routine awaiting it, innermost first.
void destroyChain(Routine::Handle top) {
    while (top) {
        // Read first, because the promise lies inside the frame about to be destroyed.
        Routine::Handle caller = top.promise().caller;
        top.destroy();
        top = caller;
    }
}

}  // namespace

Scheduler::Scheduler(const Time& time) : time_(time) {
    entries_.reserve(kReservedRoutines);
    freeEntries_.reserve(kReservedRoutines);
    for (Bucket* b : {&frameWaits_, &endOfFrameWaits_, &fixedWaits_}) {
        b->waiting.reserve(kReservedRoutines);
        b->due.reserve(kReservedRoutines);
    }
}

Scheduler::~Scheduler() {
    for (Entry& e : entries_)
        if (e.inUse) destroyChain(e.top);
}

// Generation in the high half, index + 1 in the low half, so no id equals 0, the empty RoutineId.
// Index 4 with generation 2 gives 8589934597.
uint64_t Scheduler::idOf(uint32_t index) const {
    return uint64_t(entries_[index].generation) << 32 | (uint64_t(index) + 1);
}

int64_t Scheduler::slotOf(uint64_t id) const {
    // For id 0 the subtraction wraps to a huge number, which the bounds check rejects.
    const uint64_t index = (id & 0xFFFFFFFFu) - 1;
    if (index >= entries_.size()) return -1;
    const Entry& e = entries_[index];
    return e.inUse && e.generation == uint32_t(id >> 32) ? int64_t(index) : -1;
}

RoutineId Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Debug::logWarning("Routine not started: '" + owner.gameObject().name() + "' is inactive");
        h.destroy();
        return {};
    }
    uint32_t index;
    if (!freeEntries_.empty()) {
        index = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        index = uint32_t(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.inUse = true;
    e.running = e.stopped = false;
    e.owner = &owner;
    e.ownerId = owner.id();
    e.top = h;
    ++liveRoutines_;
    ++owner.routineCount_;
    const uint64_t id = idOf(index);
    // The routine may finish within this call; the id returned below then no longer matches its
    // entry, and stopping it does nothing.
    run(index);
    return {id};
}

// Resumes the chain until it has to wait or ends. If A awaits B, A suspends with B as its child, B
// becomes top and runs; when B is done, A becomes top again and continues in the same call.
void Scheduler::run(uint32_t index) {
    entries_[index].running = true;
    for (;;) {
        Routine::Handle top = entries_[index].top;
        top.promise().wait = WaitKind::None;
        top.resume();
        // The routine may have started others (growing the slots): look the entry up again.
        Entry& e = entries_[index];
        if (e.stopped) break;
        if (top.done()) {
            const Routine::Handle caller = top.promise().caller;
            // Set before the frame is destroyed: destructors of the routine's locals may start
            // routines and move the entries, leaving e dangling.
            e.top = caller;
            top.destroy();
            if (!caller) break;
            continue;  // resume the routine that awaited this one
        }
        auto& p = top.promise();
        if (p.wait == WaitKind::Routine) {
            Routine::Handle child = p.child;
            p.child = {};
            if (child) {
                child.promise().caller = top;
                e.top = child;
                continue;
            }
        }
        e.running = false;
        file(index);
        return;
    }
    entries_[index].running = false;
    finish(index);
}

void Scheduler::file(uint32_t index) {
    const uint64_t id = idOf(index);
    switch (entries_[index].top.promise().wait) {
        case WaitKind::EndOfFrame: endOfFrameWaits_.waiting.push_back(id); break;
        case WaitKind::FixedStep: fixedWaits_.waiting.push_back(id); break;
        default: frameWaits_.waiting.push_back(id); break;
    }
}

// Copies what it needs and frees the entry before destroying the frames, because destructors in
// them may call back into the scheduler. The new generation makes ids still lying in buckets
// stale.
void Scheduler::finish(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.inUse) return;
    const Routine::Handle top = e.top;
    Component* owner = e.owner;
    const ObjectId ownerId = e.ownerId;
    e.inUse = e.stopped = e.running = false;
    e.top = {};
    e.owner = nullptr;
    if (++e.generation == 0) e.generation = 1;
    freeEntries_.push_back(index);
    --liveRoutines_;
    // The owner may already be gone, so its counter is touched only if its id still resolves.
    if (Object::resolve(ownerId)) --owner->routineCount_;
    destroyChain(top);
}

void Scheduler::stop(RoutineId rid) {
    const int64_t slot = slotOf(rid.value);
    if (slot < 0) return;
    Entry& e = entries_[size_t(slot)];
    // A coroutine that is executing must not be destroyed; run() sees the flag when the resume
    // returns.
    if (e.running) {
        e.stopped = true;  // freed once it returns control
        return;
    }
    finish(uint32_t(slot));
}

void Scheduler::stopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    const ObjectId id = owner.id();
    // Index loop: ending a routine may start others and grow the slots.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // The id is compared as well as the pointer, since a new component can occupy the address
        // of a dead one.
        if (e.inUse && !e.stopped && e.owner == &owner && e.ownerId.index == id.index &&
            e.ownerId.generation == id.generation)
            stop({idOf(uint32_t(i))});
    }
}

bool Scheduler::ready(const Entry& e) const {
    const auto& p = e.top.promise();
    switch (p.wait) {
        // The float 0.1 is about 0.1000000015 as a double, so without the slack a clock at exactly
        // 0.1 would count as too early.
        case WaitKind::GameSeconds: return time_.timeAsDouble() >= p.waitUntil - kSlack;
        case WaitKind::RealSeconds: return time_.realtimeSinceStartup() >= p.waitUntil - kSlack;
        case WaitKind::FixedStep: return time_.fixedStepCount() > p.waitFrame;
        default: return time_.frameCount() > p.waitFrame;
    }
}

void Scheduler::resumeBucket(Bucket& bucket) {
    // After the swap, routines that wait again are filed in waiting while due stays unchanged
    // under the loop, so each gets at most one turn per pass. Both lists keep their capacity.
    bucket.due.swap(bucket.waiting);
    for (uint64_t id : bucket.due) {
        const int64_t slot = slotOf(id);
        if (slot < 0 || entries_[size_t(slot)].stopped) continue;
        const Entry& e = entries_[size_t(slot)];
        if (!Object::resolve(e.ownerId)) {
            finish(uint32_t(slot));
            continue;
        }
        if (!ready(e)) {
            bucket.waiting.push_back(id);
            continue;
        }
        run(uint32_t(slot));
    }
    bucket.due.clear();
}

void Scheduler::resumeFixedStep() { resumeBucket(fixedWaits_); }
void Scheduler::resumeEndOfFrame() { resumeBucket(endOfFrameWaits_); }

void Scheduler::resumeFrame() {
    resumeBucket(frameWaits_);
    // Scheduled calls: index loop, a call may schedule more.
    const double now = time_.timeAsDouble();
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].cancelled || calls_[i].due > now + kSlack) continue;
        if (!Object::resolve(calls_[i].ownerId)) {
            calls_[i].cancelled = true;
            continue;
        }
        // A copy (or the call itself when it runs once): it may schedule more and move the list.
        std::function<void()> call = calls_[i].rate < 0 ? std::move(calls_[i].call) : calls_[i].call;
        // A negative rate means the call runs once. The entry is updated before the call runs,
        // since the call may move calls_.
        if (calls_[i].rate < 0) {
            calls_[i].cancelled = true;
        } else {
            // Counted from the due time, not from now, so late frames cause no drift: due at 1.0
            // with rate 0.5 and run at 1.02, it is next due at 1.5. The minimum keeps a rate of 0
            // moving forward.
            calls_[i].due += std::max(calls_[i].rate, 1e-4);
        }
        call();
    }
    // Cancelled calls are removed only here, after the loop, so cancelling from inside a call does
    // not shift the indices.
    std::erase_if(calls_, [](const Call& c) {
        if (c.cancelled && Object::resolve(c.ownerId)) --c.owner->invokeCount_;
        return c.cancelled;
    });
}

void Scheduler::invoke(Component& owner, const std::string& name, float delay, float repeatRate,
                       std::function<void()> call) {
    calls_.push_back(
        {&owner, owner.id(), name, time_.timeAsDouble() + std::max(0.0f, delay), repeatRate, std::move(call)});
    ++owner.invokeCount_;
}

// Without a name, all of the owner's calls are cancelled. invokeCount_ still includes them until
// resumeFrame() removes them, so isInvoking() checks the flags too.
void Scheduler::cancelInvoke(Component& owner, const std::string* name) {
    for (Call& c : calls_)
        if (c.owner == &owner && !c.cancelled && (!name || c.name == *name)) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, const std::string* name) const {
    if (owner.invokeCount_ == 0) return false;
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == &owner && !c.cancelled && (!name || c.name == *name); });
}

void Scheduler::forget(Component& owner) {
    if (owner.invokeCount_ == 0) return;
    for (Call& c : calls_)
        if (c.owner == &owner) c.cancelled = true;
    // Removed at once rather than at the next frame, so no entry keeps a pointer to this owner.
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &owner; });
    owner.invokeCount_ = 0;
}

}  // namespace engine
