/*
 * Sets the camera's field of view and sideways position in each late update, from the current
 * screen size and the menu's stage shift.
 */
#include "game/frontend/StageCamera.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/frontend/TopPanel.h"

namespace game {

float StageCamera::FieldOfViewFor(float fov, float aspect) {
    if (aspect >= kWideAspect || aspect <= 0) return fov;
    // Half the width seen at distance 1 on a 16:9 screen; dividing by the real aspect gives the
    // half height needed. 36 degrees becomes about 47 at 4:3.
    const float halfWidth = std::tan(fov * 0.5f * engine::Mathf::Deg2Rad) * kWideAspect;
    return 2 * std::atan(halfWidth / aspect) * engine::Mathf::Rad2Deg;
}

void StageCamera::lateUpdate() {
    const float aspect = float(engine::Screen::width()) / float(engine::Screen::height());
    if (auto* camera = getComponent<engine::Camera>()) camera->setFieldOfView(FieldOfViewFor(fieldOfView, aspect));
    engine::Vec3 at = transform().position();
    // Only x is replaced, so height and depth stay as placed in the scene.
    at.x = baseX + (menu ? menu->StageShift() : 0);
    transform().setPosition(at);
}

}  // namespace game
