/*
 * Turns a drag or a right stick into a smoothed pitch and yaw laid over a base direction. Each
 * late update passes Drag() to Look(), which eases the input into _smoothMouse, sums that into
 * _mouseAbsolute and rebuilds the local rotation from targetDirection. With autoRotate, once the
 * smoothing has died down, the base is retaken from the transform and the sum cleared.
 */
#include "game/camera/PerfectMouseLook.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/BicycleCamera.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

void PerfectMouseLook::start() {
    bicycleCamera = getComponent<BicycleCamera>();
    TakeBase();
}

void PerfectMouseLook::TakeBase() {
    const Vec3 e = transform().localEulerAngles();
    targetDirection = Vec2(e.x, e.y);
}

Vec2 PerfectMouseLook::Drag() {
    auto* input = engine::Engine::current().findService<engine::Input>();
    if (!input) return Vec2(0);
    const auto* ui = engine::Engine::current().findService<engine::ui::UiSystem>();
    for (const engine::Touch& touch : input->touches()) {
        const bool looking = std::find(lookFingers_.begin(), lookFingers_.end(), touch.fingerId) != lookFingers_.end();
        if (touch.phase == engine::TouchPhase::Began && !looking && !(ui && ui->raycast(touch.position)))
            lookFingers_.push_back(touch.fingerId);
        if (touch.phase == engine::TouchPhase::Ended) std::erase(lookFingers_, touch.fingerId);
    }
    // Drops fingers that left the touch list without an Ended being seen; a stale one would keep
    // the drag held and shut out the stick.
    std::erase_if(lookFingers_, [&](int finger) {
        return std::none_of(input->touches().begin(), input->touches().end(),
                            [finger](const engine::Touch& t) { return t.fingerId == finger; });
    });
    if (!lookFingers_.empty()) return Vec2(input->getAxisRaw("Mouse X"), input->getAxisRaw("Mouse Y"));
    // A controller's right stick turns the camera at a steady rate while it is held over.
    const Vec2 stick(input->getAxisRaw("Look X"), input->getAxisRaw("Look Y"));
    // Look() multiplies by sensitivity and smoothing again, so dividing here leaves degrees: at 60
    // frames a second a full stick gives 120 / 60 = 2 degrees a frame.
    return stick * stickDegreesPerSecond * engine::Engine::current().time().unscaledDeltaTime() /
           (sensitivity * smoothing);
}

void PerfectMouseLook::lateUpdate() { Look(Drag()); }

void PerfectMouseLook::Look(Vec2 drag) {
    const engine::Quat base = engine::rotation::euler(targetDirection.x, targetDirection.y, 0);
    targetCharacterDirection = Vec2(0);
    const Vec2 d = drag * sensitivity * smoothing;
    // With smoothing 3 a third of the gap closes each frame, so a one-frame target of 6 adds 2,
    // 1.33, 0.89 and so on, 6 in total.
    for (int axis = 0; axis < 2; ++axis)
        _smoothMouse[axis] += (d[axis] - _smoothMouse[axis]) * std::clamp(1.0f / smoothing[axis], 0.0f, 1.0f);
    _mouseAbsolute += _smoothMouse;
    if (glm::dot(_smoothMouse, _smoothMouse) < 1e-10f && autoRotate) {
        TakeBase();
        _mouseAbsolute = Vec2(0);
        movement = false;
        return;
    }
    movement = true;
    // Clamping the sum itself keeps a pull past the limit from being stored up; 180 allows 90
    // either way, 360 leaves the axis free.
    for (int axis = 0; axis < 2; ++axis)
        if (clampInDegrees[axis] < 360)
            _mouseAbsolute[axis] = std::clamp(_mouseAbsolute[axis], -clampInDegrees[axis] / 2,
                                              clampInDegrees[axis] / 2);
    engine::Transform& t = transform();
    t.setLocalRotation(engine::rotation::angleAxis(-_mouseAbsolute.y, base * Vec3(1, 0, 0)) * base);
    // The yaw axis is world up seen from the camera after its pitch, so the pitch has to be set
    // first.
    t.setLocalRotation(t.localRotation() *
                       engine::rotation::angleAxis(_mouseAbsolute.x, t.inverseTransformDirection(Vec3(0, 1, 0))));
}

}  // namespace game
