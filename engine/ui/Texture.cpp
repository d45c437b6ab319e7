/*
 * Creates, moves and frees textures that either own CPU pixels or stand for a GL texture made
 * elsewhere. Both factories start from a 0 by 0 texture so that no pixel memory is allocated, then
 * set the real size and the external mark, which keeps the destructor from deleting the name.
 */
#include "engine/ui/Texture.h"

#include <epoxy/gl.h>

#include "engine/render/GraphicsContext.h"

namespace engine::ui {

// Pixels start at zero; the size_t casts keep the product from overflowing int.
Texture::Texture(int width, int height, Format format)
    : width_(width),
      height_(height),
      format_(format),
      pixels_(size_t(width) * size_t(height) * (format == Format::Rgba8 ? 4 : 1), 0) {}

Texture Texture::wrapGlTexture(unsigned id, int width, int height) {
    Texture t(0, 0);
    t.width_ = width;
    t.height_ = height;
    t.glId = id;
    t.external_ = true;
    t.contextGeneration = GraphicsContext::generation();
    return t;
}

Texture Texture::drawnByRenderer(std::function<unsigned()> glName, int width, int height) {
    Texture t(0, 0);
    t.width_ = width;
    t.height_ = height;
    t.external_ = true;
    t.source_ = std::move(glName);
    return t;
}

Texture::Texture(Texture&& other) noexcept
    : glId(other.glId),
      uploadedVersion(other.uploadedVersion),
      contextGeneration(other.contextGeneration),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      pixels_(std::move(other.pixels_)),
      version_(other.version_),
      external_(other.external_),
      source_(std::move(other.source_)) {
    // Without this both objects would delete the same GL name.
    other.glId = 0;
}

Texture::~Texture() {
    // Only free through the context that made it; a context that has gone took it along.
    if (glId && !external_ && GraphicsContext::alive(contextGeneration)) glDeleteTextures(1, &glId);
}

}  // namespace engine::ui
