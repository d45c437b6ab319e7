/*
 * Fills new textures pixel by pixel on the CPU. Every generator writes through setPixel(), marks
 * the texture changed and returns it, leaving the GL upload to the first bind. The loops use the
 * texture's own size, which is at least 1 even when a smaller one was requested.
 */
#include "engine/render/TextureGenerator.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

std::shared_ptr<Texture> TextureGenerator::noise(int size, float scale, const Color& low, const Color& high,
                                                 int octaves, unsigned seed) {
    auto tex = std::make_shared<Texture>(size, size);
    // The seed shifts the sampled area by the same amount on both axes. It repeats every 997:
    // seeds 1 and 998 both shift by 17.31.
    const float offset = float(seed % 997) * 17.31f;
    for (int y = 0; y < tex->height(); ++y)
        for (int x = 0; x < tex->width(); ++x) {
            // With scale 4 and size 64 the first octave steps 0.0625 per pixel, 4 units across the
            // image. Each further octave doubles the frequency and halves the weight.
            float sum = 0, amp = 1, norm = 0, freq = scale / float(size);
            for (int o = 0; o < std::max(octaves, 1); ++o) {
                sum += Mathf::PerlinNoise(float(x) * freq + offset, float(y) * freq + offset) * amp;
                norm += amp;
                amp *= 0.5f;
                freq *= 2;
            }
            // Dividing by the summed weights, 1.75 for three octaves, keeps the range independent
            // of the octave count.
            tex->setPixel(x, y, mix(low, high, std::clamp(sum / norm, 0.0f, 1.0f)));
        }
    tex->markChanged();
    return tex;
}

std::shared_ptr<Texture> TextureGenerator::verticalGradient(int width, int height, const Color& top,
                                                            const Color& bottom) {
    auto tex = std::make_shared<Texture>(width, height);
    // Clamping stops filtering from blending the top row with the bottom one at the edges.
    tex->wrap = TextureWrap::Clamp;
    for (int y = 0; y < tex->height(); ++y) {
        // Dividing by height - 1 lets the last row reach `bottom` exactly; a single row takes
        // `top`.
        const Color c = mix(top, bottom, tex->height() > 1 ? float(y) / float(tex->height() - 1) : 0.0f);
        for (int x = 0; x < tex->width(); ++x) tex->setPixel(x, y, c);
    }
    tex->markChanged();
    return tex;
}

std::shared_ptr<Texture> TextureGenerator::checker(int size, int cells, const Color& a, const Color& b) {
    auto tex = std::make_shared<Texture>(size, size);
    // At least one pixel, which keeps the divisions below valid. The division rounds down, so 10
    // pixels with 4 cells gives 2-pixel cells and 5 of them across.
    const int cell = std::max(1, size / std::max(cells, 1));
    for (int y = 0; y < tex->height(); ++y)
        for (int x = 0; x < tex->width(); ++x) tex->setPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    tex->markChanged();
    return tex;
}

}  // namespace engine
