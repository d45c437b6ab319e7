/*
 * Paints a landscape for the image on its own object only if that has no sprite, so a picture
 * assigned beforehand is kept.
 */
#include "game/frontend/PaintedPicture.h"

#include "engine/ui/Image.h"
#include "game/frontend/LandscapePainter.h"

namespace game {

void PaintedPicture::onEnable() {
    auto* image = getComponent<engine::ui::Image>();
    if (image && !image->sprite) image->sprite = engine::ui::Sprite::whole(LandscapePainter::Paint(map, width, height));
}

}  // namespace game
