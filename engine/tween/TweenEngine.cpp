/*
 * Makes tweens as pairs of functions, one that records the start and end values and one that
 * applies a progress value, and advances them from a frame loop hook. Each pair shares its values
 * through a shared_ptr. Tweens made during an update wait in a second list until it ends, so
 * lookups search both lists. An ended tween stays in its list, inactive, until an update sweeps it
 * out, which is why lookups test isActive().
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Shortest signed way from one angle to another, in -180..180.
float shortestDelta(float from, float to) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough. From 350
    // to 10 the difference is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// `t` is not clamped, so a value above 1, as back and elastic eases give, carries on past the end:
// 1.2 between 0 and 10 gives 12.
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Start and end of a tween of one value, filled when the tween starts.
template <class V>
struct Span {
    V start{};
    V end{};
};

}  // namespace

TweenEngine::TweenEngine(Engine& engine) : engine_(engine) {
    // The hook captures `this`, so the destructor has to remove it.
    hook_ = engine.loop().addHook(FramePhase::AfterUpdate,
                                  [this] { update(engine_.time().deltaTime(), engine_.time().unscaledDeltaTime()); });
}

TweenEngine::~TweenEngine() { engine_.loop().removeHook(hook_); }

TweenEngine& TweenEngine::current() { return Engine::current().service<TweenEngine>(); }

Tween& TweenEngine::add(float duration, Tween::Action action, const Object* link) {
    // Handles count up and are not reused, so an old handle cannot reach a newer tween.
    auto tween = std::make_unique<Tween>(TweenId{nextHandle_++}, duration, std::move(action));
    tween->setLink(link);
    // The lists hold pointers, so this reference survives their growth. It is good until the tween
    // has ended and an update removes it.
    Tween& ref = *tween;
    (updating_ ? added_ : tweens_).push_back(std::move(tween));
    return ref;
}

Tween& TweenEngine::custom(float duration, Tween::Action action) { return add(duration, std::move(action), nullptr); }

// The raw transform pointer in the functions relies on the link passed to add(), which ends the
// tween along with the object. The other transform tweens work the same way.
Tween& TweenEngine::move(Transform& target, const Vec3& to, float duration) {
    auto span = std::make_shared<Span<Vec3>>();
    Transform* t = &target;
    return add(duration,
               {[=](Tween& tw) {
                    // Read at the start and not when the tween is made, so a delayed tween sets
                    // off from where the object is by then, and setRelative() can still be chained
                    // after this call. From x = 1 with `to` x = 2, an absolute move ends at 2 and
                    // a relative one at 3.
                    span->start = t->position();
                    span->end = tw.isRelative() ? span->start + to : to;
                },
                [=](float k) { t->setPosition(lerp(span->start, span->end, k)); }},
               &target);
}

Tween& TweenEngine::localMove(Transform& target, const Vec3& to, float duration) {
    auto span = std::make_shared<Span<Vec3>>();
    Transform* t = &target;
    return add(duration,
               {[=](Tween& tw) {
                    span->start = t->localPosition();
                    span->end = tw.isRelative() ? span->start + to : to;
                },
                [=](float k) { t->setLocalPosition(lerp(span->start, span->end, k)); }},
               &target);
}

Tween& TweenEngine::rotate(Transform& target, const Vec3& to, float duration, RotateMode mode) {
    return rotation(target, to, duration, mode, false);
}

Tween& TweenEngine::localRotate(Transform& target, const Vec3& to, float duration, RotateMode mode) {
    return rotation(target, to, duration, mode, true);
}

// Serves world and local rotation alike; `local` only picks which rotation is read and written.
// The turn is kept as a change from the start, so each step is worked out afresh from the start
// rotation and no error builds up over the frames.
Tween& TweenEngine::rotation(Transform& target, const Vec3& to, float duration, RotateMode mode, bool local) {
    struct State {
        Quat startRotation{1, 0, 0, 0};
        Vec3 startEuler{0};
        Vec3 change{0};
    };
    auto s = std::make_shared<State>();
    Transform* t = &target;
    auto read = [t, local] { return local ? t->localRotation() : t->rotation(); };
    auto write = [t, local](const Quat& q) { local ? t->setLocalRotation(q) : t->setRotation(q); };
    Tween::Action action{[=](Tween& tw) {
                             s->startRotation = read();
                             s->startEuler = rotation::toEuler(s->startRotation);
                             // These modes always add `to`, whether or not the tween is relative.
                             if (mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd) {
                                 s->change = to;
                             } else if (mode == RotateMode::FastBeyond360) {
                                 // Whole turns are kept: from 90 to 450 the change is 360, a full
                                 // turn, where the short way would give 0.
                                 s->change = tw.isRelative() ? to : to - s->startEuler;
                             } else {
                                 // The short way never turns more than half a turn per axis, relative or not.
                                 const Vec3 end = tw.isRelative() ? s->startEuler + to : to;
                                 // Applied to relative turns too: from 0, a relative 270 becomes
                                 // -90.
                                 for (int i = 0; i < 3; ++i) s->change[i] = shortestDelta(s->startEuler[i], end[i]);
                             }
                         },
                         [=](float k) {
                             const Vec3 turned = s->change * k;
                             switch (mode) {
                                 case RotateMode::WorldAxisAdd:
                                     // Multiplying on the left turns about the fixed axes; the
                                     // own-axes case below multiplies on the right. Swapping the
                                     // two swaps the modes.
                                     write(rotation::euler(turned) * s->startRotation);
                                     break;
                                 case RotateMode::LocalAxisAdd:
                                     write(s->startRotation * rotation::euler(turned));
                                     break;
                                 default: write(rotation::euler(s->startEuler + turned)); break;
                             }
                         }};
    Tween& tween = add(duration, std::move(action), &target);
    tween.setRotateMode(mode);
    return tween;
}

// A relative scale is added, not multiplied: a scale of 2 with `to` 1 ends at 3.
Tween& TweenEngine::scale(Transform& target, const Vec3& to, float duration) {
    auto span = std::make_shared<Span<Vec3>>();
    Transform* t = &target;
    return add(duration,
               {[=](Tween& tw) {
                    span->start = t->localScale();
                    span->end = tw.isRelative() ? span->start + to : to;
                },
                [=](float k) { t->setLocalScale(lerp(span->start, span->end, k)); }},
               &target);
}

Tween& TweenEngine::scale(Transform& target, float to, float duration) { return scale(target, Vec3(to), duration); }

// Has no link, so a caller whose functions capture an object must link the tween or end it before
// that object goes. The same holds for fade() and value(). A relative colour adds all four
// channels, alpha included, without clamping.
Tween& TweenEngine::color(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to,
                          float duration) {
    auto span = std::make_shared<Span<Color>>();
    return add(duration,
               {[=](Tween& tw) {
                    span->start = get();
                    const Color& s = span->start;
                    span->end = tw.isRelative() ? Color{s.r + to.r, s.g + to.g, s.b + to.b, s.a + to.a} : to;
                },
                [=](float k) { set(lerp(span->start, span->end, k)); }},
               nullptr);
}

Tween& TweenEngine::fade(std::function<Color()> get, std::function<void(const Color&)> set, float alpha,
                         float duration) {
    auto span = std::make_shared<Span<float>>();
    return add(duration,
               {[=](Tween& tw) {
                    span->start = get().a;
                    span->end = tw.isRelative() ? span->start + alpha : alpha;
                },
                [=](float k) {
                    // The colour is read again at each step and only its alpha replaced, so
                    // changes made to red, green and blue meanwhile are kept.
                    Color c = get();
                    c.a = span->start + (span->end - span->start) * k;
                    set(c);
                }},
               nullptr);
}

Tween& TweenEngine::value(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    auto span = std::make_shared<Span<float>>();
    return add(duration,
               {[=](Tween& tw) {
                    // The getter is called only here; the steps work from the recorded start, so
                    // changes made to the value from outside are overwritten.
                    span->start = get();
                    span->end = tw.isRelative() ? span->start + to : to;
                },
                [=](float k) { set(span->start + (span->end - span->start) * k); }},
               nullptr);
}

Tween& TweenEngine::delayedCall(float delay, std::function<void()> call) {
    // The wait is the tween's duration, and the empty action leaves nothing to apply. Killing the
    // returned tween without completing it cancels the call.
    Tween& tween = add(delay, {}, nullptr);
    tween.onComplete(std::move(call));
    return tween;
}

Tween* TweenEngine::find(TweenId handle) {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->handle() == handle && t->isActive()) return t.get();
    return nullptr;
}

// Returns a separate list, so the calls by id below can run callbacks that make new tweens without
// upsetting their loops. Do not keep the pointers across frames, as an update frees the ended
// tweens.
std::vector<Tween*> TweenEngine::withId(std::string_view id) {
    std::vector<Tween*> out;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->isActive() && t->id() == id) out.push_back(t.get());
    return out;
}

int TweenEngine::play(std::string_view id) {
    // The count is of the live tweens with this id, including those already playing.
    auto list = withId(id);
    for (Tween* t : list) t->play();
    return int(list.size());
}

int TweenEngine::pause(std::string_view id) {
    auto list = withId(id);
    for (Tween* t : list) t->pause();
    return int(list.size());
}

int TweenEngine::restart(std::string_view id) {
    auto list = withId(id);
    for (Tween* t : list) t->restart();
    return int(list.size());
}

int TweenEngine::kill(std::string_view id, bool complete) {
    auto list = withId(id);
    for (Tween* t : list) t->kill(complete);
    return int(list.size());
}

void TweenEngine::kill(TweenId handle, bool complete) {
    if (Tween* t = find(handle)) t->kill(complete);
}

// Compares the linked object's address, so a transform's tweens are found through the Transform
// itself and not through its GameObject.
int TweenEngine::killTweensOf(const Object& target, bool complete) {
    int count = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->isActive() && t->hasLink_ && t->link_.get() == &target) {
                t->kill(complete);
                ++count;
            }
    return count;
}

void TweenEngine::killAll() {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list) t->kill();
}

int TweenEngine::activeCount() const {
    int count = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list) count += t->isActive();
    return count;
}

void TweenEngine::update(float gameDelta, float realDelta) {
    // While this is set, add() leaves `tweens_` alone, so a callback that makes a tween cannot
    // move the list during the loop. Such a tween is first advanced in the next update.
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->advance(gameDelta, realDelta);
    updating_ = false;
    // Removal waits until the loop is over, so a tween killed by another one's callback, or by its
    // own, is not freed while in use.
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t->isActive(); });
    // These join after the sweep, so one that was killed while waiting is removed by the next
    // update.
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

}  // namespace engine
