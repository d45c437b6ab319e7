#pragma once
// An off-screen target a camera can draw into; its colour is a texture materials can show.
#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // Binds the target for drawing, creating it in the current context if needed.
    void bindForDrawing();

private:
    void release();

    std::shared_ptr<Texture> texture_;
    uint64_t context_ = 0;
    uint32_t framebuffer_ = 0;
    uint32_t depth_ = 0;
};

}  // namespace engine
