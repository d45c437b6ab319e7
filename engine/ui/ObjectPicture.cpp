#include "engine/ui/ObjectPicture.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine::ui {

Sprite ObjectPicture::attach(Camera& camera, int width, int height) {
    auto target = std::make_shared<RenderTexture>(width, height);
    camera.setTargetTexture(target);
    return fromRenderTexture(std::move(target));
}

Sprite ObjectPicture::fromRenderTexture(std::shared_ptr<RenderTexture> target) {
    const int w = target->width(), h = target->height();
    // The sprite keeps the target alive; the name is looked up at each draw.
    auto texture = std::make_shared<Texture>(
        Texture::drawnByRenderer([target] { return unsigned(target->texture()->glName()); }, w, h));
    Sprite s;
    s.texture = std::move(texture);
    // Drawn images start at the bottom row, so the picture's top is at v = 1.
    s.uv = {{0, 1}, {1, 0}};
    s.size = Vec2(float(w), float(h));
    return s;
}

}  // namespace engine::ui
