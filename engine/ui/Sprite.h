#pragma once
// A picture for an image: a region of a texture and its size in pixels.
#include <memory>

#include "engine/ui/Rect.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect uv{{0, 0}, {1, 1}};  // v = 0 is the top row of the texture
    Vec2 size{0};

    explicit operator bool() const { return texture != nullptr; }
    static Sprite whole(std::shared_ptr<Texture> t) {
        const Vec2 s(t->width(), t->height());
        return {std::move(t), {{0, 0}, {1, 1}}, s};
    }
};

}  // namespace engine::ui
