#pragma once
// The --benchmark figures: every frame's time and what the renderer drew in it, summed up at the
// end as frame-time percentiles, frames a second, draw calls, triangles and peak memory.
#include <cstdint>
#include <string>
#include <vector>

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
    };

    Benchmark();
    // One frame that took `seconds` of wall time and drew what `drawn` says.
    void recordFrame(double seconds, const engine::RenderStats& drawn);
    Summary summary() const;

    static std::string text(const Summary& s);
    static std::string json(const Summary& s, int width, int height);
    // Returns an error text, empty on success.
    static std::string writeReport(const std::string& path, const Summary& s, int width, int height);

private:
    std::vector<float> frameMs_;
    uint64_t drawCalls_ = 0;
    uint64_t triangles_ = 0;
};

}  // namespace app
