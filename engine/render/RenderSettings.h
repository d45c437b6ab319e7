#pragma once
// The scene's light and air: ambient light (flat, or sky/equator/ground by surface direction),
// linear fog and the sky: a gradient dome with optional clouds and up to two bands of distant
// hills or mountains standing on the horizon.
#include "engine/core/Math.h"

namespace engine {

enum class AmbientMode { Flat, Trilight };

struct RenderSettings {
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientLight{0.35f, 0.38f, 0.45f, 1};  // the flat colour
    Color ambientSkyColor{0.5f, 0.6f, 0.75f, 1};
    Color ambientEquatorColor{0.4f, 0.4f, 0.4f, 1};
    Color ambientGroundColor{0.2f, 0.18f, 0.15f, 1};

    // Linear: full colour before `fogStartDistance`, only fog beyond `fogEndDistance` (view depth).
    bool fog = false;
    Color fogColor{0.75f, 0.82f, 0.9f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    Color skyTopColor{0.28f, 0.5f, 0.86f, 1};
    Color skyHorizonColor{0.78f, 0.86f, 0.95f, 1};
    Color skyBottomColor{0.45f, 0.45f, 0.42f, 1};

    // Clouds on a plane high above: `cloudCover` 0 (clear) to 1 (overcast); `cloudScale` cloud
    // cells per sky unit (larger: smaller clouds). Lit on top (`cloudColor`), greyer underneath.
    float cloudCover = 0;
    float cloudScale = 1.6f;
    Color cloudColor{1, 1, 1, 1};
    Color cloudShadeColor{0.78f, 0.8f, 0.86f, 1};

    // A silhouette round the whole horizon: its highest point `height` radians above it (0: none),
    // its foot fading into the sky's horizon colour, `haze` of its colour given to the horizon's.
    enum class RangeShape { Hills, Peaks, Mesas };
    struct SkyRange {
        float height = 0;
        RangeShape shape = RangeShape::Hills;
        Color color{0.4f, 0.45f, 0.5f, 1};
        Color summitColor{0.4f, 0.45f, 0.5f, 1};  // the upper part: snow on peaks, sunlit rock
        float haze = 0.4f;
        float seed = 0;
        float roughness = 3;  // features round the horizon, in noise cells a radian
    };
    SkyRange farRange, nearRange;

    // Sets a colour from 0..255 channels.
    static Color rgb255(int r, int g, int b) { return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1}; }
};

}  // namespace engine
