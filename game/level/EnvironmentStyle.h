#pragma once
// The look of each environment: sky, sun, ambient light and fog, how the ground is shaped and
// painted, which props stand beside the track and what the obstacles look like.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSettings.h"
#include "engine/render/RenderSettings.h"

namespace engine {
class Renderer;
}

namespace game {

struct PropKind {
    std::shared_ptr<engine::Mesh> mesh;
    float weight = 1;   // share among the props of its band
    float nearest = 6;  // metres from the track's edge
    float farthest = 80;
    float minScale = 0.8f, maxScale = 1.3f;
    bool upright = true;  // false: tilted with the ground (grass, snow banks)
};

class EnvironmentStyle {
public:
    int map = 0;
    std::string name;

    engine::Color skyTop, skyHorizon, skyBottom, fog, ambientSky, ambientEquator, ambientGround, sun;
    float sunIntensity = 1;
    engine::Vec3 sunAngles{45, -30, 0};
    float fogStart = 30, fogEnd = 260;
    // Clouds and the distant silhouettes on the horizon; the sky's horizon is the fog's colour,
    // so the ground fades into it without a seam.
    float cloudCover = 0.4f, cloudScale = 1.6f;
    engine::Color cloudColor{1, 1, 1, 1}, cloudShade{0.8f, 0.82f, 0.88f, 1};
    engine::RenderSettings::SkyRange farRange, nearRange;

    float hillHeight = 8;      // rolling ground beside the track
    float hillScale = 0.015f;  // noise cells per metre
    float ridgeHeight = 0;     // rises far from the track (mountains, dunes)
    engine::Color groundLow, groundHigh, groundSteep, groundNearTrack;
    engine::Color deck, deckEdge, wood, water;
    float propsPerHectare = 40;

    std::vector<PropKind> props;
    std::vector<PropKind> landmarks;  // few and large, far from the track
    std::shared_ptr<engine::Mesh> lowObstacle, blockObstacle;
    engine::ParticleSettings air;  // drifting leaves, snowflakes or sand around the view
    engine::ParticleSettings trackDust;

    static const EnvironmentStyle& ForMap(int map);
    // A colour lightened (or, below 0, darkened) by `by` in every channel.
    static engine::Color Shade(const engine::Color& c, float by);

    // Sky, fog and ambient light of the environment.
    void applyAtmosphere(engine::Renderer& renderer) const;
    // Colour of a ground triangle from its centre, its normal and its distance from the track's centre line.
    engine::Color paintGround(const engine::Vec3& center, const engine::Vec3& normal, float fromTrack,
                              float trackHalfWidth) const;

    // Shared meshes of the track furniture.
    static std::shared_ptr<engine::Mesh> CoinMesh();
    static std::shared_ptr<engine::Mesh> GemMesh();
};

}  // namespace game
