#pragma once
// The directional light's depth map, fitted each frame around the part of the view within the
// shadow distance.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Fits the light's box around a sphere of the view; `lightDirection` is where the light travels.
    void fit(const Vec3& center, float radius, const Vec3& lightDirection, int resolution);
    void bindForWriting();
    void bindTexture(int unit) const;
    const Mat4& view() const { return view_; }
    const Mat4& projection() const { return projection_; }
    Mat4 viewProjection() const { return projection_ * view_; }
    int resolution() const { return resolution_; }
    float texel() const { return 1.0f / float(resolution_ > 0 ? resolution_ : 1); }
    // Depth-compare offset, in the map's 0..1 depth, worth about two texels of world size.
    float bias() const { return bias_; }
    void release();

private:
    int resolution_ = 0;
    uint32_t framebuffer_ = 0, texture_ = 0;
    Mat4 view_{1}, projection_{1};
    float bias_ = 0.001f;
};

}  // namespace engine
