#pragma once
// A coloured line segment from the physics world for the renderer's debug view.
#include "engine/core/Math.h"

namespace engine {

struct DebugLine {
    Vec3 from{0};
    Vec3 to{0};
    Color color;
};

}  // namespace engine
