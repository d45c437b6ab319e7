#pragma once
// The quality table: each level sets the texture mip limit, anti-aliasing and the directional
// light's shadow map (resolution, distance and edge softness). The single values can be changed
// after a level.
#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
    std::string name;
    int textureMipLimit;   // mip levels skipped: 0 full resolution, 1 half, 2 quarter
    int antiAliasing;      // samples per pixel: 0 (off), 2, 4 or 8
    int shadowResolution;  // texels a side
    float shadowDistance;  // metres from the camera; 0 turns shadows off
    int shadowTaps;        // filtered shadow-map lookups a pixel: 1, or 4 for softer edges
};

class QualitySettings {
public:
    QualitySettings();

    static const std::vector<QualityLevel>& table();
    int level() const { return level_; }
    // Applies a row of the table; numbers outside it are clamped.
    void setLevel(int level);

    int textureMipLimit() const { return current_.textureMipLimit; }
    void setTextureMipLimit(int levels);
    int antiAliasing() const { return current_.antiAliasing; }
    void setAntiAliasing(int samples);
    int shadowResolution() const { return current_.shadowResolution; }
    void setShadowResolution(int texels);
    float shadowDistance() const { return current_.shadowDistance; }
    void setShadowDistance(float metres);
    bool shadows() const { return current_.shadowDistance > 0; }
    int shadowTaps() const { return current_.shadowTaps; }
    void setShadowTaps(int taps);
    // The 3D scene is drawn at this share of the surface's size and stretched to fill it; the
    // interface stays at full resolution. Kept across levels; 1 draws every pixel.
    float renderScale() const { return renderScale_; }
    void setRenderScale(float scale);
    static constexpr float kMinRenderScale = 0.25f;

private:
    int level_ = 0;
    QualityLevel current_;
    float renderScale_ = 1;
};

}  // namespace engine
