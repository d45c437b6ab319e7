#pragma once
// The frame's interface geometry: triangles in screen pixels with texture coordinates, colours and
// the parameters the shader needs for rounded corners, grouped into runs that share a texture.
// Built on the CPU; the interface renderer hands it to the GPU.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Texture;

struct UiVertex {
    float x, y, u, v;
    uint32_t color;
    float localX, localY;    // pixels from the shape's centre, in the shape's own axes
    float halfW, halfH;      // the shape's half size in pixels
    float radius, softness;  // corner radius and edge softness in pixels
    float mode;              // 0 picture or colour, 1 glyph coverage
};

struct DrawRun {
    const Texture* texture;
    uint32_t first;
    uint32_t count;
};

// How one quad is shaded.
struct QuadStyle {
    Rect uv{{0, 0}, {1, 1}};
    Color colorTop{}, colorBottom{};
    float radius = 0;
    float softness = 1;
    float mode = 0;
};

class UiBatch {
public:
    void clear();
    // Everything drawn after this is cut to `clip` (screen pixels).
    void setClip(const Rect& clip) { clip_ = clip; }
    const Rect& clip() const { return clip_; }

    // A quad given by its screen corners (bottom left, bottom right, top right, top left).
    void quad(const Vec2 corners[4], const QuadStyle& style, const Texture* texture);
    // A triangle fan around corners-space points: `local` are pixels in the shape's axes from its
    // centre, mapped to the screen by `origin`, `axisX`, `axisY` (used by radial fills).
    void fan(const std::vector<Vec2>& local, Vec2 origin, Vec2 axisX, Vec2 axisY, Vec2 half, const QuadStyle& style,
             const Texture* texture);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<DrawRun>& runs() const { return runs_; }
    size_t quadCount() const { return vertices_.size() / 6; }

    static uint32_t pack(const Color& c);

private:
    void push(const UiVertex& v, const Texture* texture);
    void quadClipped(const Vec2 corners[4], const QuadStyle& style, const Texture* texture);

    std::vector<UiVertex> vertices_;
    std::vector<DrawRun> runs_;
    Rect clip_ = Rect::everything();
};

}  // namespace engine::ui
