#pragma once
// The tween service: makes tweens and advances them once per frame, after the frame's updates and
// timed routines. Game-time tweens run on the scaled frame time (they stand still at time scale 0),
// real-time tweens on the unscaled frame time. A tween on a transform ends silently when the
// transform's object is destroyed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;
class Transform;

class TweenEngine {
public:
    explicit TweenEngine(Engine& engine);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The service of the current engine.
    static TweenEngine& current();

    Tween& move(Transform& target, const Vec3& to, float duration);
    Tween& localMove(Transform& target, const Vec3& to, float duration);
    // `to` is in Euler degrees.
    Tween& rotate(Transform& target, const Vec3& to, float duration, RotateMode mode = RotateMode::Fast);
    Tween& localRotate(Transform& target, const Vec3& to, float duration, RotateMode mode = RotateMode::Fast);
    Tween& scale(Transform& target, const Vec3& to, float duration);
    Tween& scale(Transform& target, float to, float duration);
    // Colours, alphas and plain numbers of anything, through a getter and a setter.
    Tween& color(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration);
    Tween& fade(std::function<Color()> get, std::function<void(const Color&)> set, float alpha, float duration);
    Tween& value(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    // Calls `call` after `delay` seconds.
    Tween& delayedCall(float delay, std::function<void()> call);
    // A tween of nothing: only its callbacks and timing (e.g. a custom driver with onUpdate).
    Tween& custom(float duration, Tween::Action action);

    // The live tween behind a handle, or nullptr once it has gone.
    Tween* find(TweenId handle);
    std::vector<Tween*> withId(std::string_view id);
    // By id; each returns how many tweens it touched.
    int play(std::string_view id);
    int pause(std::string_view id);
    int restart(std::string_view id);
    int kill(std::string_view id, bool complete = false);
    void kill(TweenId handle, bool complete = false);
    // Every tween linked to this object (a transform's tweens are linked to it).
    int killTweensOf(const Object& target, bool complete = false);
    void killAll();
    int activeCount() const;

    // Advances every tween; the frame loop calls it.
    void update(float gameDelta, float realDelta);

private:
    Tween& add(float duration, Tween::Action action, const Object* link);
    Tween& rotation(Transform& target, const Vec3& to, float duration, RotateMode mode, bool local);

    Engine& engine_;
    HookId hook_;
    uint64_t nextHandle_ = 1;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> added_;  // made while the tweens were being advanced
    bool updating_ = false;
};

}  // namespace engine
