#pragma once
// Draws an interface batch with OpenGL 3.3 core: one buffer of triangles, one draw per texture run,
// alpha blended over whatever is in the bound framebuffer. Its GPU objects follow the current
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
    void release();
    unsigned textureFor(const Texture* texture);

    uint64_t generation_ = 0;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0, clear_ = 0;
    int screenUniform_ = -1;
    bool failed_ = false;
};

}  // namespace engine::ui
