#pragma once
// What the last drawn frame cost.
#include <cstdint>

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    uint64_t triangles = 0;
    int visibleRenderers = 0;
    double cpuMilliseconds = 0;  // time spent issuing the frame
    uint64_t framesDrawn = 0;
};

}  // namespace engine
