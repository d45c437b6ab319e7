/*
 * The component projects its own position into the viewport and pins the plate's anchors to that
 * point.
 */
#include "game/race/NameTag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

void NameTag::lateUpdate() {
    engine::ui::RectTransform* rect = plate.get();
    if (!rect) return;
    const engine::Camera* camera = engine::Camera::main();
    // Without a camera the depth is -1, so the test below hides the plate.
    const engine::Vec3 at = camera ? camera->worldToViewportPoint(transform().position()) : engine::Vec3(0, 0, -1);
    const bool shown = at.z > 0 && at.z < kReadableDistance;
    if (rect->gameObject().activeSelf() != shown) rect->gameObject().setActive(shown);
    if (!shown) return;
    rect->setAnchors({at.x, at.y}, {at.x, at.y});
    rect->anchoredPosition = {0, 0};
    // At distance 15 the size is 12 / 15 = 0.8; from about 18 the lower limit holds.
    const float size = engine::Mathf::Clamp(kFullSizeDistance / at.z, kSmallest, 1.0f);
    rect->scale = {size, size};
}

}  // namespace game
