#pragma once
// The scene's light and air: ambient light (flat, or sky/equator/ground by surface direction),
// linear fog and the colours of the gradient sky.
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

    // Sets a colour from 0..255 channels.
    static Color rgb255(int r, int g, int b) { return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1}; }
};

}  // namespace engine
