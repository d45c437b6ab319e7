#pragma once
// The quality table: each level sets the texture mip limit, anti-aliasing, the directional
// light's shadow map (resolution, distance and edge softness), the share of the surface the 3D
// scene is drawn at and whether surfaces are lit per vertex or per pixel. A software rasteriser
// draws every pixel on the processor, so it has its own table with the same level names, each
// row tuned to keep that level's frame rate there. The single values can be changed after a level.
#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
    std::string name;
    int textureMipLimit;         // mip levels skipped: 0 full resolution, 1 half, 2 quarter
    int antiAliasing;            // samples per pixel: 0 (off), 2, 4 or 8
    int shadowResolution;        // texels a side
    float shadowDistance;        // metres from the camera; 0 turns shadows off
    int shadowTaps;              // filtered shadow-map lookups a pixel: 1, or 4 for softer edges
    float renderScale;           // share of the surface's size the 3D scene is drawn at
    bool vertexLighting;         // light and fog worked out per vertex: far fewer instructions a pixel
    int shadowInterval;          // frames a shadow map serves: 1 draws it every frame, 2 every other one
    bool surfaceDetail = false;  // the grain of noise over surfaces that ask for it (the top level)
};

class QualitySettings {
public:
    QualitySettings();

    static const std::vector<QualityLevel>& table();
    static const std::vector<QualityLevel>& softwareTable();
    int level() const { return level_; }
    // Applies a row of the table in use; numbers outside it are clamped. While a level is pinned,
    // the pinned row is applied instead.
    void setLevel(int level);
    // Fixes the level for the run (the command line's choice), whatever the device check or the
    // settings ask for later.
    void pinLevel(int level);
    bool levelPinned() const { return pinned_; }
    // Switches to the software rasteriser's table (or back), applying the current level again.
    void setSoftwareRasteriser(bool on);
    bool softwareRasteriser() const { return software_; }
    const std::string& levelName() const { return current_.name; }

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
    // The player's (or the command line's) share of the surface's size for the 3D scene, kept
    // across levels; 1 until set.
    float renderScale() const { return renderScale_; }
    void setRenderScale(float scale);
    static constexpr float kMinRenderScale = 0.25f;
    // What the 3D scene is drawn at and stretched from; the interface stays at full resolution.
    // A share that was set wins, else the level's.
    float sceneScale() const { return renderScaleSet_ ? renderScale_ : current_.renderScale; }
    bool vertexLighting() const { return current_.vertexLighting; }
    void setVertexLighting(bool on) { current_.vertexLighting = on; }
    int shadowInterval() const { return current_.shadowInterval; }
    void setShadowInterval(int frames);
    bool surfaceDetail() const { return current_.surfaceDetail; }
    void setSurfaceDetail(bool on) { current_.surfaceDetail = on; }

private:
    int level_ = 0;
    QualityLevel current_;
    float renderScale_ = 1;
    bool renderScaleSet_ = false;
    bool software_ = false;
    bool pinned_ = false;
};

}  // namespace engine
