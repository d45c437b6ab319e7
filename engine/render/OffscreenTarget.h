#pragma once
// A colour and depth framebuffer of the frame's size; multisampled, or with a colour texture
// that effects can read.
#include <cstdint>

namespace engine {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // (Re)creates the buffers when the size or the sample count changed.
    void ensure(int width, int height, int samples);
    void bind() const;
    uint32_t framebuffer() const { return framebuffer_; }
    uint32_t colorTexture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    void release();

private:
    int width_ = 0, height_ = 0, samples_ = -1;
    uint32_t framebuffer_ = 0, texture_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
