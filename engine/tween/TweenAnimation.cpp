/*
 * Builds one tween from the component's fields and steers it through a handle. Playing, pausing
 * and restarting go through ensureTween(), which looks the handle up and makes a paused tween if
 * none is alive. The fields are read at that moment, so a later change to them shows only after a
 * kill() and a new tween. The static calls run the same methods on each component with the given
 * id.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

namespace {

template <class F>
int forEachWithId(std::string_view id, F&& action) {
    int count = 0;
    for (TweenAnimation* a : GameObject::findObjectsOfType<TweenAnimation>(true))
        if (a->id == id) {
            action(*a);
            ++count;
        }
    return count;
}

}  // namespace

// The handle is tested first, so an animation without a tween does not touch the engine. A handle
// whose tween has ended finds nothing, so callers get null and not a stale pointer.
Tween* TweenAnimation::tween() const {
    if (!handle_) return nullptr;
    TweenEngine* tweens = Engine::current().findService<TweenEngine>();
    return tweens ? tweens->find(handle_) : nullptr;
}

Tween& TweenAnimation::make() {
    TweenEngine& tweens = TweenEngine::current();
    Transform& t = target ? *target : transform();
    Tween* made = nullptr;
    // A new kind needs a case here, since `made` is dereferenced below.
    switch (kind) {
        case TweenAnimationKind::Move: made = &tweens.move(t, endValue, duration); break;
        case TweenAnimationKind::LocalMove: made = &tweens.localMove(t, endValue, duration); break;
        case TweenAnimationKind::Rotate: made = &tweens.rotate(t, endValue, duration, rotateMode); break;
        case TweenAnimationKind::LocalRotate: made = &tweens.localRotate(t, endValue, duration, rotateMode); break;
        case TweenAnimationKind::Scale: made = &tweens.scale(t, endValue, duration); break;
        case TweenAnimationKind::Color:
        case TweenAnimationKind::Fade: {
            auto get = getColor ? getColor : [] { return Color{}; };
            auto set = setColor ? setColor : [](const Color&) {};
            made = kind == TweenAnimationKind::Color ? &tweens.color(get, set, endColor, duration)
                                                     : &tweens.fade(get, set, endAlpha, duration);
            // The engine links transform tweens to their transform but leaves colour and fade
            // tweens unlinked. Linking to this component ties the tween's life to the callbacks'
            // owner.
            made->setLink(this);
            break;
        }
    }
    made->setId(id)
        .setDelay(delay)
        .setEase(ease)
        .setLoops(loops, loopType)
        .setRelative(isRelative)
        .setIgnoreTimeScale(ignoreTimeScale)
        .setAutoKill(false);
    // The wrapper reads the field when it fires, so a callback replaced later is the one called.
    if (onComplete)
        made->onComplete([this] {
            if (onComplete) onComplete();
        });
    handle_ = made->handle();
    return *made;
}

Tween& TweenAnimation::ensureTween() {
    if (Tween* t = tween()) return *t;
    Tween& t = make();
    // start() makes a tween even without `autoplay`, so making one must not set it going.
    t.pause();
    return t;
}

void TweenAnimation::play() { ensureTween().play(); }

void TweenAnimation::pause() {
    // Noted before ensureTween() makes the tween. The flag outlives a kill(), so start() still
    // holds back after a pause and a kill.
    if (!tween()) pausedBeforeStart_ = true;
    ensureTween().pause();
}

void TweenAnimation::restart() { ensureTween().restart(); }

void TweenAnimation::kill() {
    if (Tween* t = tween()) t->kill();
    handle_ = {};
}

bool TweenAnimation::isPlaying() const {
    const Tween* t = tween();
    return t && t->isPlaying();
}

void TweenAnimation::start() {
    // Read before ensureTween(), after which there is always a tween. One made earlier by a script
    // keeps the state the script gave it.
    const bool made = tween() != nullptr;
    ensureTween();
    if (autoplay && !made && !pausedBeforeStart_) play();
}

void TweenAnimation::onDestroy() { kill(); }

int TweenAnimation::playAll(std::string_view id) {
    return forEachWithId(id, [](TweenAnimation& a) { a.play(); });
}
int TweenAnimation::pauseAll(std::string_view id) {
    return forEachWithId(id, [](TweenAnimation& a) { a.pause(); });
}
int TweenAnimation::restartAll(std::string_view id) {
    return forEachWithId(id, [](TweenAnimation& a) { a.restart(); });
}
int TweenAnimation::killAll(std::string_view id) {
    return forEachWithId(id, [](TweenAnimation& a) { a.kill(); });
}

}  // namespace engine
