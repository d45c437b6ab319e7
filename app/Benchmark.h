#pragma once
// The --benchmark figures: every frame's time and what the renderer drew in it, summed up at the
// end as frame-time percentiles, frames a second, draw calls, triangles and peak memory.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PassTimer.h"

namespace engine {
struct RenderStats;
}

namespace app {

class Benchmark {
public:
    struct Summary {
        long frames = 0;
        double seconds = 0;  // wall time of the frames measured
        double medianMs = 0;
        double p95Ms = 0;
        double p99Ms = 0;
        double framesPerSecond = 0;
        double drawCalls = 0;  // a frame's, on average
        double triangles = 0;  // a frame's, on average
        double peakMemoryMB = 0;
        std::string loadAverage;  // the machine's, at the end (the figures depend on it)
        // A frame's time and fragments in each pass, on average, when the renderer timed them.
        bool passesTimed = false;
        std::array<double, engine::PassFigures::kCount> passMs{};
        std::array<double, engine::PassFigures::kCount> passFragments{};
    };

    Benchmark();
    // One frame that took `seconds` of wall time and drew what `drawn` says.
    void recordFrame(double seconds, const engine::RenderStats& drawn);
    Summary summary() const;

    static std::string text(const Summary& s);
    // The passes' table: milliseconds, share of the frame and fragments per pixel of the scene
    // (`scenePixels`), or of the whole surface for the interface.
    static std::string passTable(const Summary& s, double scenePixels, double surfacePixels);
    static std::string json(const Summary& s, int width, int height);
    // Returns an error text, empty on success.
    static std::string writeReport(const std::string& path, const Summary& s, int width, int height);

private:
    std::vector<float> frameMs_;
    uint64_t drawCalls_ = 0;
    uint64_t triangles_ = 0;
    bool passesTimed_ = false;
    std::array<double, engine::PassFigures::kCount> passMs_{};
    std::array<double, engine::PassFigures::kCount> passFragments_{};
};

}  // namespace app
