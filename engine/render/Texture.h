#pragma once
// An RGBA image on the GPU with mipmaps. The quality's mip limit skips the largest levels.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA, 8 bits a channel, row by row.
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void setPixel(int x, int y, const Color& c);
    Color pixel(int x, int y) const;
    void markChanged() { ++version_; }

    TextureWrap wrap = TextureWrap::Repeat;
    bool filterNearest = false;

    // Binds to texture unit `unit`, uploading first if needed; `mipLimit` levels are skipped.
    void bind(int unit, int mipLimit) const;
    // The GL name once uploaded in the current context (0 otherwise).
    uint32_t glName() const;
    int mipLevels() const;

private:
    friend class RenderTexture;
    void upload() const;
    void release() const;

    int width_, height_;
    std::vector<uint8_t> pixels_;
    bool gpuOnly_ = false;  // a render target: storage only, written by drawing
    uint64_t version_ = 1;
    mutable uint64_t uploadedVersion_ = 0;
    mutable uint64_t context_ = 0;
    mutable uint32_t name_ = 0;
    mutable int appliedMipLimit_ = -1;
};

}  // namespace engine
