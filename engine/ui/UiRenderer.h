#pragma once
// Draws an interface batch with OpenGL 3.3 core: one buffer of triangles, one draw per texture run,
// alpha blended over whatever is in the bound framebuffer. Each run's program samples only the
// textures the run uses: a software rasteriser would fetch from all three for every pixel. Its GPU objects follow the current
// graphics context and are made again after a context change.
#include <cstdint>

namespace engine::ui {

class Texture;
class UiBatch;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void draw(const UiBatch& batch, int widthPx, int heightPx);

private:
    bool ensureResources();
    // The program for a run that uses these slots (bit 0 picture, 1 glyphs, 2 bold glyphs); 0 on failure.
    unsigned programFor(int slots);
    void release();
    unsigned textureFor(const Texture* texture);

    uint64_t generation_ = 0;
    static constexpr int kPrograms = 8;
    unsigned programs_[kPrograms] = {};
    int screenUniforms_[kPrograms] = {};
    unsigned vao_ = 0, vbo_ = 0, white_ = 0, clear_ = 0;
    bool failed_ = false;
};

}  // namespace engine::ui
