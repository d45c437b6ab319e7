#pragma once
// Textures made by code: value noise, gradients and checks, for ground, sky and props.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

namespace TextureGenerator {

// Perlin noise of `octaves` layers, `scale` cells across, blended from `low` to `high`.
std::shared_ptr<Texture> noise(int size, float scale, const Color& low, const Color& high, int octaves = 3,
                               unsigned seed = 1);
// From `top` (row 0) to `bottom` (last row).
std::shared_ptr<Texture> verticalGradient(int width, int height, const Color& top, const Color& bottom);
std::shared_ptr<Texture> checker(int size, int cells, const Color& a, const Color& b);

}  // namespace TextureGenerator

}  // namespace engine
