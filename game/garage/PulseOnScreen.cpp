/*
 * Copies the object's x and y scale to its rectangle on each late update; without a RectTransform
 * it does nothing.
 */
#include "game/garage/PulseOnScreen.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PulseOnScreen::lateUpdate() {
    if (auto* rect = getComponent<engine::ui::RectTransform>()) {
        const engine::Vec3 scale = transform().localScale();
        rect->scale = engine::Vec2(scale.x, scale.y);
    }
}

}  // namespace game
