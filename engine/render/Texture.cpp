/*
 * Keeps an RGBA image in memory and copies it to a GL texture lazily, when bind() finds no texture
 * for a live context or a version newer than the uploaded one. Pixel writes touch only the memory
 * copy, so markChanged() has to follow them before bind() will notice. The GL bookkeeping is
 * mutable, which lets a const texture upload itself.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/GraphicsContext.h"

namespace engine {

namespace {
// Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, and values outside 0..1 are clamped
// first.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Sizes below 1 become 1, and the image starts opaque white.
Texture::Texture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(size_t(width_) * size_t(height_) * 4, 255) {}

Texture::~Texture() { release(); }

void Texture::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = toByte(c.r), p[1] = toByte(c.g), p[2] = toByte(c.b), p[3] = toByte(c.a);
}

Color Texture::pixel(int x, int y) const {
    if (pixels_.empty()) return {0, 0, 0, 0};
    // Reads outside the image return the nearest edge pixel, whereas setPixel() ignores writes
    // there.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Counts down to the 1x1 level from the longer side: 256x64 gives 1 + 8 = 9 levels.
int Texture::mipLevels() const { return 1 + int(std::floor(std::log2(float(std::max(width_, height_))))); }

uint32_t Texture::glName() const { return GraphicsContext::alive(context_) ? name_ : 0; }

void Texture::release() const {
    // A name from a dead context is just forgotten, because a later context may reuse the same
    // number for another texture.
    if (GraphicsContext::alive(context_) && name_) glDeleteTextures(1, &name_);
    name_ = 0;
    context_ = 0;
}

void Texture::upload() const {
    if (!GraphicsContext::alive(context_)) {
        context_ = GraphicsContext::generation();
        glGenTextures(1, &name_);
        // A new GL texture starts at base level 0, so the remembered limit is dropped and bind()
        // sets it again.
        appliedMipLimit_ = -1;
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    // Wrap and filter are read only during an upload; changing them later takes effect after
    // markChanged() and the next bind().
    const GLint wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    if (gpuOnly_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        filterNearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filterNearest ? GL_NEAREST : GL_LINEAR);
    }
    uploadedVersion_ = version_;
}

void Texture::bind(int unit, int mipLimit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    // A version change does not re-upload a GPU-only texture, since allocating its storage again
    // would discard what was drawn into it.
    if (!GraphicsContext::alive(context_) || (!gpuOnly_ && uploadedVersion_ != version_)) upload();
    else glBindTexture(GL_TEXTURE_2D, name_);
    if (gpuOnly_) return;
    // Clamped so that at least the smallest level remains: with 9 levels, a limit of 2 starts a
    // 256-pixel texture at 64 pixels, and 20 becomes 8.
    const int limit = std::clamp(mipLimit, 0, mipLevels() - 1);
    if (limit != appliedMipLimit_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, limit);
        appliedMipLimit_ = limit;
    }
}

}  // namespace engine
