#pragma once
// The on-screen statistics: frames per second, frame time, draw calls and triangles.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class ShaderProgram;
struct RenderStats;

class StatsOverlay {
public:
    StatsOverlay();
    ~StatsOverlay();
    StatsOverlay(const StatsOverlay&) = delete;
    StatsOverlay& operator=(const StatsOverlay&) = delete;

    static std::string text(const RenderStats& stats, float frameSeconds);
    // Draws into the bound framebuffer, top left.
    void draw(const std::string& text, int widthPx, int heightPx);

private:
    std::unique_ptr<ShaderProgram> program_;
    uint32_t vao_ = 0, vbo_ = 0;
};

}  // namespace engine
