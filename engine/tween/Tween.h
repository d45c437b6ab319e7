#pragma once
// One running tween: a value driven from its start to its end over a duration, shaped by an ease.
// Tweens are made and owned by the TweenEngine; the reference it hands out is for configuring the
// tween in the same statement. Keep a TweenId to reach it later (it may have finished by then).
//
//   tweens.localRotate(button, {0, 0, 30}, 0.5f).setEase(Ease::InOutCubic).onComplete([&] { ... });
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

class Tween {
public:
    using Callback = std::function<void()>;
    // What a tween drives: `capture` reads the start value when the tween starts, `apply` sets the
    // value for an eased progress (0 = start, 1 = end; beyond 1 for incremental loops).
    struct Action {
        std::function<void(Tween&)> capture;
        std::function<void(float)> apply;
    };

    Tween(TweenId id, float duration, Action action);

    Tween& setEase(Ease ease);
    Tween& setDelay(float seconds);
    // `loops` = -1 repeats for ever.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& setRelative(bool relative = true);
    // Real time: runs on unscaled frame time, also while the time scale is 0.
    Tween& setIgnoreTimeScale(bool realTime = true);
    // Completed tweens stay (and can be restarted) unless they are killed automatically.
    Tween& setAutoKill(bool autoKill);
    Tween& setId(std::string id);
    // The tween ends silently once this object has been destroyed.
    Tween& setLink(const Object* owner);
    Tween& onStart(Callback call);
    Tween& onUpdate(Callback call);
    Tween& onComplete(Callback call);
    Tween& onKill(Callback call);

    void play();
    void pause();
    // Back to the start value and the start of the delay, playing.
    void restart();
    // Ends the tween; with `complete` it first jumps to the end and runs the completion callback.
    void kill(bool complete = false);

    TweenId handle() const { return handle_; }
    const std::string& id() const { return id_; }
    bool isActive() const { return !killed_; }
    bool isPlaying() const { return playing_ && !killed_ && !completed_; }
    bool isComplete() const { return completed_; }
    bool hasStarted() const { return started_; }
    bool isRelative() const { return relative_; }
    RotateMode rotateMode() const { return rotateMode_; }
    float duration() const { return duration_; }
    // Seconds played since the start, delay excluded, summed over loops.
    float elapsed() const { return position_; }
    int completedLoops() const;

private:
    friend class TweenEngine;

    // Advances by the frame time this tween runs on; false once it should be removed.
    bool advance(float gameDelta, float realDelta);
    bool linkAlive() const;
    void applyAt(double position);
    void finish();
    float finalProgress() const;
    void setRotateMode(RotateMode mode) { rotateMode_ = mode; }

    TweenId handle_;
    std::string id_;
    float duration_;
    float delay_ = 0;
    double delayLeft_ = 0;
    double position_ = 0;
    Ease ease_ = Ease::Unset;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    RotateMode rotateMode_ = RotateMode::Fast;
    bool relative_ = false;
    bool realTime_ = false;
    bool autoKill_ = true;
    bool hasLink_ = false;
    bool playing_ = true;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    Ref<Object> link_;
    Action action_;
    Callback onStart_, onUpdate_, onComplete_, onKill_;
};

}  // namespace engine
