/*
 * Decides phone or tablet once, at start, and scales the backdrop by it; `agent` is filled only if
 * it is empty.
 */
#include "game/settings/AspectRatioL.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void AspectRatioL::start() {
    if (!agent) agent = this;
    const engine::Camera* main = engine::Camera::main();
    // Without a main camera the ratio is 0, which counts as a phone.
    aspect = main ? main->aspect() : 0;
    isMobile = IsPhoneShape(aspect);
    if (BG) BG->transform().setLocalScale(engine::Vec3(isMobile ? 9.0f : 6.0f));
}

}  // namespace game
