#pragma once
// What the last drawn frame cost.
#include <cstdint>

#include "engine/render/PassTimer.h"

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    uint64_t triangles = 0;
    int visibleRenderers = 0;
    double cpuMilliseconds = 0;  // time spent issuing the frame
    uint64_t framesDrawn = 0;
    // Filled only while the renderer times its passes.
    PassFigures passes;
};

}  // namespace engine
