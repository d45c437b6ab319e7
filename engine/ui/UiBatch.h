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
    float mode;              // see the modes below
};

// How a vertex is coloured: by a picture, by the coverage of one of the run's two glyph atlases,
// or by its colour alone.
constexpr float kModePicture = 0, kModeGlyphs = 1, kModePlain = 2, kModeGlyphsB = 3;

// Triangles drawn in one call: one picture texture and up to two glyph atlases (the regular and
// the bold face), so that captions, icons and plain panels drawn in turn stay in one run.
struct DrawRun {
    const Texture* texture;    // null: no picture in the run
    const Texture* glyphs[2];  // null: slot unused
    uint32_t first;
    uint32_t count;
};

// How one quad is shaded.
struct QuadStyle {
    Rect uv{{0, 0}, {1, 1}};
    Color colorTop{}, colorBottom{};
    float radius = 0;
    float softness = 1;
    float mode = kModePicture;  // or kModeGlyphs for a glyph from `texture`, an atlas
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
    // One triangle, cut to the clip rectangle.
    void triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const Texture* texture);
    // The mode a vertex takes in the open run, or -1 when the run cannot take its texture.
    static float modeInRun(DrawRun& run, bool glyph, const Texture* texture);
    void quadClipped(const Vec2 corners[4], const QuadStyle& style, const Texture* texture);

    std::vector<UiVertex> vertices_;
    std::vector<DrawRun> runs_;
    Rect clip_ = Rect::everything();
    // What the last vertex pushed went to, so that runs of one texture skip the slot search.
    const Texture* lastTexture_ = nullptr;
    bool lastGlyph_ = false;
    float lastMode_ = kModePlain;
};

}  // namespace engine::ui
