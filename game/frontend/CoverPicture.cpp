/*
 * Narrows the sprite's texture window to the rectangle's proportions, working it out again on each
 * late update so that it follows a resize.
 */
#include "game/frontend/CoverPicture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

engine::ui::Rect CoverPicture::CroppedUv(engine::Vec2 picture, engine::Vec2 area) {
    // An empty size would divide by zero below; the whole picture is used instead.
    if (picture.x <= 0 || picture.y <= 0 || area.x <= 0 || area.y <= 0) return {{0, 0}, {1, 1}};
    const float pictureAspect = picture.x / picture.y, areaAspect = area.x / area.y;
    if (areaAspect > pictureAspect) {
        // A 200 × 100 picture in a 400 × 100 area has aspects 2 and 4: keep is 0.5, so v runs from
        // 0.25 to 0.75.
        const float keep = pictureAspect / areaAspect;  // of the height
        return {{0, (1 - keep) * 0.5f}, {1, (1 + keep) * 0.5f}};
    }
    const float keep = areaAspect / pictureAspect;  // of the width
    return {{(1 - keep) * 0.5f, 0}, {(1 + keep) * 0.5f, 1}};
}

void CoverPicture::lateUpdate() {
    auto* image = getComponent<engine::ui::Image>();
    auto* rect = getComponent<engine::ui::RectTransform>();
    if (!image || !rect || !image->sprite) return;
    image->sprite.uv = CroppedUv(image->sprite.size, rect->rect().size());
}

}  // namespace game
