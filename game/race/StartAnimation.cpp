/*
 * Runs the countdown as one coroutine: it raises the fly-over camera above the main one, plays two
 * tweened shots with two numbers each, then lowers and deactivates the camera and announces the
 * end. Without a camera, the numbers and signals still run on time.
 */
#include "game/race/StartAnimation.h"

#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"

namespace game {

namespace {

constexpr float kNumberSeconds = 2;

}  // namespace

engine::Routine StartAnimation::PlayStartAnimation() {
    using engine::TweenAnimation;
    using engine::WaitForSeconds;
    DA = animCamera ? animCamera->getComponent<TweenAnimation>() : nullptr;
    SetDepthFromMain(+1);
    if (animCamera) animCamera->gameObject().setActive(true);
    Place(0);
    TweenAnimation::playAll("One");
    Show(0, true);
    co_await WaitForSeconds{kNumberSeconds};

    Show(0, false);
    Show(1, true);
    co_await WaitForSeconds{kNumberSeconds};

    // Stops the first shot's tweens before the camera is moved, so that they can't pull it off the
    // second shot's start.
    TweenAnimation::killAll("One");
    Place(1);
    TweenAnimation::playAll("Two");
    Show(0, false);
    Show(1, false);
    Show(2, true);
    co_await WaitForSeconds{kNumberSeconds};

    Show(2, false);
    Show(3, true);
    co_await WaitForSeconds{kNumberSeconds};

    SetDepthFromMain(-1);
    if (animCamera) animCamera->gameObject().setActive(false);
    // Set before the signal, so listeners already find the flag true.
    isAnimOver = true;
    animOver.emit();
}

void StartAnimation::Place(int shot) {
    if (!animCamera) return;
    animCamera->transform().setPositionAndRotation(InitialPos[size_t(shot)],
                                                   engine::rotation::euler(InitialRot[size_t(shot)]));
}

void StartAnimation::Show(int number, bool shown) {
    if (const auto& object = numbers[size_t(number)]) object->setActive(shown);
    // Emitted even when the number has no object; hiding emits nothing.
    if (shown) numberShown.emit(number);
}

// The main camera is the one the race is seen through; the fly-over camera may itself be the
// only enabled one, and then it keeps its place against nothing.
void StartAnimation::SetDepthFromMain(float offset) {
    if (!animCamera) return;
    const engine::Camera* main = engine::Camera::main();
    if (main && main != animCamera.get()) animCamera->setDepth(main->depth() + offset);
}

}  // namespace game
