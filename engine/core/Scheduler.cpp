#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Waits are given as floats: a microsecond of slack keeps 0.1 s from resuming a frame late.
constexpr double kSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    for (auto& [id, e] : entries_)
        for (auto h : e.stack) h.destroy();
}

RoutineId Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Debug::logWarning("Routine not started: '" + owner.gameObject().name() + "' is inactive");
        h.destroy();
        return {};
    }
    const uint64_t id = nextId_++;
    Entry& e = entries_.emplace(id, Entry{id, &owner, owner.id(), {h}}).first->second;
    ++owner.routineCount_;
    run(e);
    return {id};
}

void Scheduler::run(Entry& entry) {
    const uint64_t id = entry.id;
    running_.push_back(id);
    for (;;) {
        Routine::Handle top = entry.stack.back();
        top.promise().wait = WaitKind::None;
        top.resume();
        // The routine may have started others (rehashing the table): look the entry up again.
        auto it = entries_.find(id);
        Entry& e = it->second;
        if (e.stopped) break;
        if (top.done()) {
            top.destroy();
            e.stack.pop_back();
            if (e.stack.empty()) break;
            continue;  // resume the routine that awaited this one
        }
        auto& p = top.promise();
        if (p.wait == WaitKind::Routine) {
            Routine::Handle child = p.child;
            p.child = {};
            if (child) {
                e.stack.push_back(child);
                continue;
            }
        }
        running_.pop_back();
        file(e);
        return;
    }
    running_.pop_back();
    finish(id);
}

void Scheduler::file(Entry& e) {
    switch (e.stack.back().promise().wait) {
        case WaitKind::EndOfFrame: endOfFrameWaits_.push_back(e.id); break;
        case WaitKind::FixedStep: fixedWaits_.push_back(e.id); break;
        default: frameWaits_.push_back(e.id); break;
    }
}

void Scheduler::finish(uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    for (auto h = it->second.stack.rbegin(); h != it->second.stack.rend(); ++h) h->destroy();
    if (Object::resolve(it->second.ownerId)) --it->second.owner->routineCount_;
    entries_.erase(it);
}

void Scheduler::stop(RoutineId rid) {
    auto it = entries_.find(rid.value);
    if (it == entries_.end()) return;
    if (std::find(running_.begin(), running_.end(), rid.value) != running_.end()) {
        it->second.stopped = true;  // freed once it returns control
        return;
    }
    finish(rid.value);
}

void Scheduler::stopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    std::vector<uint64_t> ids;
    for (auto& [id, e] : entries_)
        if (e.owner == &owner && !e.stopped) ids.push_back(id);
    for (uint64_t id : ids) stop({id});
}

bool Scheduler::ready(const Entry& e) const {
    const auto& p = e.stack.back().promise();
    switch (p.wait) {
        case WaitKind::GameSeconds: return time_.timeAsDouble() >= p.waitUntil - kSlack;
        case WaitKind::RealSeconds: return time_.realtimeSinceStartup() >= p.waitUntil - kSlack;
        case WaitKind::FixedStep: return time_.fixedStepCount() > p.waitFrame;
        default: return time_.frameCount() > p.waitFrame;
    }
}

void Scheduler::resumeBucket(std::vector<uint64_t>& bucket) {
    std::vector<uint64_t> due;
    due.swap(bucket);
    for (uint64_t id : due) {
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.stopped) continue;
        Entry& e = it->second;
        if (!Object::resolve(e.ownerId)) {
            finish(id);
            continue;
        }
        if (!ready(e)) {
            bucket.push_back(id);
            continue;
        }
        run(e);
    }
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
        std::function<void()> call = calls_[i].call;
        if (calls_[i].rate < 0) {
            calls_[i].cancelled = true;
        } else {
            calls_[i].due += std::max(calls_[i].rate, 1e-4);
        }
        call();
    }
    std::erase_if(calls_, [](const Call& c) {
        if (c.cancelled && Object::resolve(c.ownerId)) --c.owner->invokeCount_;
        return c.cancelled;
    });
}

void Scheduler::invoke(Component& owner, const std::string& name, float delay, float repeatRate,
                       std::function<void()> call) {
    calls_.push_back({&owner, owner.id(), name, time_.timeAsDouble() + std::max(0.0f, delay), repeatRate, std::move(call)});
    ++owner.invokeCount_;
}

void Scheduler::cancelInvoke(Component& owner, const std::string* name) {
    for (Call& c : calls_)
        if (c.owner == &owner && !c.cancelled && (!name || c.name == *name)) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, const std::string* name) const {
    if (owner.invokeCount_ == 0) return false;
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.owner == &owner && !c.cancelled && (!name || c.name == *name);
    });
}

void Scheduler::forget(Component& owner) {
    if (owner.invokeCount_ == 0) return;
    for (Call& c : calls_)
        if (c.owner == &owner) c.cancelled = true;
    std::erase_if(calls_, [&](const Call& c) { return c.owner == &owner; });
    owner.invokeCount_ = 0;
}

}  // namespace engine
