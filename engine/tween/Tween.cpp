/*
 * Steps one tween through its delay, start, loops and completion. advance() adds frame time to a
 * position counted in seconds over all loops, and applyAt() turns that into the progress handed to
 * the action. Killing only sets a flag; a false result from advance() tells the caller to drop the
 * tween. Callbacks may kill the tween in the middle of a step, so the flag is tested again after
 * they run.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Easing.h"

namespace engine {

Tween::Tween(TweenId id, float duration, Action action)
    : handle_(id), duration_(std::max(0.0f, duration)), action_(std::move(action)) {}

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    // Once started, a new delay matters only to a later restart().
    if (!started_) delayLeft_ = delay_;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    // Any negative count means endless, and 0 is raised to 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    relative_ = relative;
    return *this;
}
Tween& Tween::setIgnoreTimeScale(bool realTime) {
    realTime_ = realTime;
    return *this;
}
Tween& Tween::setAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}
Tween& Tween::setId(std::string id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::setLink(const Object* owner) {
    // Remembered apart from the reference, so that a destroyed owner can be told from no owner at
    // all.
    hasLink_ = owner != nullptr;
    link_ = Ref<Object>(const_cast<Object*>(owner));
    return *this;
}

Tween& Tween::onStart(Callback call) {
    onStart_ = std::move(call);
    return *this;
}
Tween& Tween::onUpdate(Callback call) {
    onUpdate_ = std::move(call);
    return *this;
}
Tween& Tween::onComplete(Callback call) {
    onComplete_ = std::move(call);
    return *this;
}
Tween& Tween::onKill(Callback call) {
    onKill_ = std::move(call);
    return *this;
}

void Tween::play() {
    if (!killed_) playing_ = true;
}

void Tween::pause() { playing_ = false; }

void Tween::restart() {
    if (killed_) return;
    // Only a started tween has a captured start value to return to. `started_` stays set, so a
    // replay neither captures again nor calls onStart.
    if (started_ && linkAlive()) applyAt(0);
    position_ = 0;
    delayLeft_ = delay_;
    completed_ = false;
    playing_ = true;
}

void Tween::kill(bool complete) {
    if (killed_) return;
    if (complete && !completed_ && linkAlive()) {
        // A tween killed before its first step still captures its start value, so that the jump to
        // the end has one to work from. onStart is not called.
        if (!started_) {
            started_ = true;
            if (action_.capture) action_.capture(*this);
        }
        completed_ = true;
        if (action_.apply) action_.apply(finalProgress());
        if (onComplete_) onComplete_();
    }
    // Set before the callback, so a kill() from inside onKill returns at once.
    killed_ = true;
    if (onKill_) onKill_();
}

int Tween::completedLoops() const {
    if (duration_ <= 0) return completed_ ? std::max(1, loops_) : 0;
    return int(position_ / duration_);
}

bool Tween::linkAlive() const { return !hasLink_ || link_.alive(); }

// Three incremental loops end at 3; two yoyo loops end back at 0 and three at 1.
float Tween::finalProgress() const {
    if (loops_ < 0) return 1;
    if (loopType_ == LoopType::Incremental) return float(loops_);
    if (loopType_ == LoopType::Yoyo && loops_ % 2 == 0) return 0;
    return 1;
}

void Tween::applyAt(double position) {
    if (!action_.apply) return;
    if (duration_ <= 0) {
        action_.apply(finalProgress());
        return;
    }
    // With a duration of 2, position 2.5 is loop 1 at 0.25. Yoyo turns that odd loop round to
    // 0.75; incremental adds the loop index after easing.
    const double loopIndex = std::floor(position / duration_);
    float local = float((position - loopIndex * duration_) / duration_);
    if (loopType_ == LoopType::Yoyo && int64_t(loopIndex) % 2 == 1) local = 1 - local;
    float progress = Easing::evaluate(ease_, local);
    if (loopType_ == LoopType::Incremental) progress += float(loopIndex);
    action_.apply(progress);
}

void Tween::finish() {
    completed_ = true;
    // applyAt() would not do here: at exactly the total time it sees the start of the next loop,
    // which for a restarting tween is the start value.
    if (action_.apply) action_.apply(finalProgress());
    if (onUpdate_) onUpdate_();
    if (onComplete_) onComplete_();
}

bool Tween::advance(float gameDelta, float realDelta) {
    if (killed_) return false;
    if (!linkAlive()) {
        killed_ = true;
        return false;
    }
    if (!playing_ || completed_) return true;
    double dt = realTime_ ? realDelta : gameDelta;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return true;
        // Time left over from the delay is played: 0.1 s of delay and a 0.25 s frame leave 0.15 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    if (!started_) {
        started_ = true;
        if (action_.capture) action_.capture(*this);
        if (onStart_) onStart_();
        // onStart may have killed the tween or destroyed the linked object, so nothing may be
        // applied after that.
        if (killed_ || !linkAlive()) return false;
    }
    position_ += dt;
    const bool endless = loops_ < 0;
    // Negative for endless tweens, hence the separate test below.
    const double total = double(duration_) * loops_;
    if (!endless && position_ >= total) {
        position_ = total;
        finish();
        // Without automatic killing the completed tween is kept and can be restarted.
        if (autoKill_ && !killed_) kill();
        return !killed_;
    }
    applyAt(position_);
    if (onUpdate_) onUpdate_();
    return !killed_;
}

}  // namespace engine
