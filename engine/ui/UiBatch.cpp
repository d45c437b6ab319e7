/*
 * Collects the interface's triangles as one vertex list split into draw runs, clipping them to the
 * current rectangle on the CPU. Upright quads take a short path through quadClipped, while turned
 * quads and fans go through triangle, which cuts polygons. Both end in push, which assigns the
 * texture slot and extends or starts a run. Vertices stay in the order they were added, so later
 * shapes are drawn over earlier ones.
 */
#include "engine/ui/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

namespace {

uint8_t channel(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Blends each of the four packed bytes on its own, so no channel carries into the next.
uint32_t lerpColor(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xffu), cb = float((b >> shift) & 0xffu);
        out |= uint32_t(std::lround(std::clamp(ca + (cb - ca) * t, 0.0f, 255.0f))) << shift;
    }
    return out;
}

// The last five values come from a unchanged because they are the same over a whole shape. Keeping
// the half size while blending the local position lets a cut piece still describe its place in the
// uncut shape.
UiVertex lerp(const UiVertex& a, const UiVertex& b, float t) {
    auto f = [t](float x, float y) { return x + (y - x) * t; };
    return {f(a.x, b.x),
            f(a.y, b.y),
            f(a.u, b.u),
            f(a.v, b.v),
            lerpColor(a.color, b.color, t),
            f(a.localX, b.localX),
            f(a.localY, b.localY),
            a.halfW,
            a.halfH,
            a.radius,
            a.softness,
            a.mode};
}

// Cuts a convex polygon to the side of a line where `inside` is not negative.
template <class Inside>
std::vector<UiVertex> cut(const std::vector<UiVertex>& polygon, Inside inside) {
    std::vector<UiVertex> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const UiVertex& a = polygon[i];
        const UiVertex& b = polygon[(i + 1) % polygon.size()];
        const float da = inside(a), db = inside(b);
        if (da >= 0) out.push_back(a);
        // The edge crosses the line, so the crossing point is added. With distances 3 and -1 it
        // lies at 3 / 4 of the way from a to b; the signs differ, so the divisor is not zero.
        if ((da >= 0) != (db >= 0)) out.push_back(lerp(a, b, da / (da - db)));
    }
    return out;
}

}  // namespace

uint32_t UiBatch::pack(const Color& c) {
    // Red is the lowest byte: opaque red packs to 0xff0000ff.
    return uint32_t(channel(c.r)) | uint32_t(channel(c.g)) << 8 | uint32_t(channel(c.b)) << 16 |
           uint32_t(channel(c.a)) << 24;
}

void UiBatch::clear() {
    vertices_.clear();
    runs_.clear();
    lastTexture_ = nullptr;
    lastGlyph_ = false;
    clip_ = Rect::everything();
}

// Finds the slot for a texture in a run, claiming a free one, and returns the mode that selects
// it, or -1 when the run has no room. A run holds one picture and two glyph atlases, so a picture
// with regular and bold text fits in one draw, while a second picture does not. Untextured shapes
// fit any run.
float UiBatch::modeInRun(DrawRun& run, bool glyph, const Texture* texture) {
    if (!texture) return kModePlain;
    if (!glyph) {
        if (run.texture && run.texture != texture) return -1;
        run.texture = texture;
        return kModePicture;
    }
    for (int slot = 0; slot < 2; ++slot)
        if (!run.glyphs[slot] || run.glyphs[slot] == texture) {
            run.glyphs[slot] = texture;
            return slot == 0 ? kModeGlyphs : kModeGlyphsB;
        }
    return -1;
}

void UiBatch::push(const UiVertex& v, const Texture* texture) {
    // A run ends only when a picture or an atlas does not fit its slots, so that a screen drawn
    // back to front costs few draws.
    const bool glyph = v.mode == kModeGlyphs;
    float mode = lastMode_;
    // The slot search is skipped while texture and kind repeat. After clear the empty run list
    // forces a new search, so a stale lastMode_ is not used.
    if (runs_.empty() || texture != lastTexture_ || glyph != lastGlyph_) {
        mode = runs_.empty() ? -1 : modeInRun(runs_.back(), glyph, texture);
        if (mode < 0) {
            runs_.push_back({nullptr, {nullptr, nullptr}, uint32_t(vertices_.size()), 0});
            // Cannot fail: the slots of a new run are all free.
            mode = modeInRun(runs_.back(), glyph, texture);
        }
        lastTexture_ = texture;
        lastGlyph_ = glyph;
        lastMode_ = mode;
    }
    vertices_.push_back(v);
    // Replaces the mode asked for by the slot's mode, which may be the second atlas.
    vertices_.back().mode = mode;
    ++runs_.back().count;
}

void UiBatch::triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const Texture* texture) {
    const auto inside = [&](const UiVertex& v) { return clip_.contains({v.x, v.y}); };
    if (inside(a) && inside(b) && inside(c)) {
        // All three share texture and mode, so a new run can start at the first vertex but not
        // inside the triangle.
        push(a, texture);
        push(b, texture);
        push(c, texture);
        return;
    }
    // Part of it lies outside the clip (a turned widget, a fill in a scroll view): keep the rest.
    std::vector<UiVertex> polygon{a, b, c};
    polygon = cut(polygon, [&](const UiVertex& v) { return v.x - clip_.min.x; });
    polygon = cut(polygon, [&](const UiVertex& v) { return clip_.max.x - v.x; });
    polygon = cut(polygon, [&](const UiVertex& v) { return v.y - clip_.min.y; });
    polygon = cut(polygon, [&](const UiVertex& v) { return clip_.max.y - v.y; });
    // Cutting a convex shape leaves it convex, so a fan fills it. Writing i + 1 < size also
    // handles an empty polygon, where size - 1 would wrap round.
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        push(polygon[0], texture);
        push(polygon[i], texture);
        push(polygon[i + 1], texture);
    }
}

void UiBatch::quad(const Vec2 c[4], const QuadStyle& style, const Texture* texture) {
    Rect bounds{glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])),
                glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]))};
    if (bounds.intersect(clip_).empty()) return;
    // Corners run from the lower left through lower right and upper right to upper left. Mirrored
    // quads fail the last two tests and take the general path, as quadClipped needs a positive
    // size to divide by.
    const bool axisAligned = c[0].y == c[1].y && c[0].x == c[3].x && c[1].x > c[0].x && c[3].y > c[0].y;
    if (axisAligned) {
        quadClipped(c, style, texture);
        return;
    }
    const Vec2 half(glm::length(c[1] - c[0]) * 0.5f, glm::length(c[3] - c[0]) * 0.5f);
    const Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    // The lower corners get the larger v, because v = 0 is the top row of the texture.
    const Vec2 uv[4] = {{style.uv.min.x, style.uv.max.y},
                        {style.uv.max.x, style.uv.max.y},
                        {style.uv.max.x, style.uv.min.y},
                        {style.uv.min.x, style.uv.min.y}};
    const uint32_t bottom = pack(style.colorBottom), top = pack(style.colorTop);
    const uint32_t colors[4] = {bottom, bottom, top, top};
    UiVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {c[i].x,     c[i].y, uv[i].x, uv[i].y,      colors[i],      local[i].x,
                local[i].y, half.x, half.y,  style.radius, style.softness, style.mode};
    triangle(v[0], v[1], v[2], texture);
    triangle(v[0], v[2], v[3], texture);
}

void UiBatch::quadClipped(const Vec2 c[4], const QuadStyle& style, const Texture* texture) {
    const Rect full{c[0], c[2]};
    const Rect cut = full.intersect(clip_);
    const Vec2 half = full.size() * 0.5f;
    const Vec2 centre = full.center();
    auto vertexAt = [&](Vec2 p) {
        // Texture position and colour are worked out against the full quad, so clipping crops the
        // picture and does not squeeze it: a quad from 0 to 100 cut at 50 starts at t.x = 0.5.
        const Vec2 t = (p - full.min) / full.size();  // 0..1 across the full quad
        const float u = style.uv.min.x + (style.uv.max.x - style.uv.min.x) * t.x;
        const float v = style.uv.max.y + (style.uv.min.y - style.uv.max.y) * t.y;
        const uint32_t col = pack(mix(style.colorBottom, style.colorTop, t.y));
        return UiVertex{
            p.x,       p.y, u, v, col, p.x - centre.x, p.y - centre.y, half.x, half.y, style.radius, style.softness,
            style.mode};
    };
    const UiVertex v0 = vertexAt(cut.min), v1 = vertexAt({cut.max.x, cut.min.y}), v2 = vertexAt(cut.max),
                   v3 = vertexAt({cut.min.x, cut.max.y});
    push(v0, texture);
    push(v1, texture);
    push(v2, texture);
    push(v0, texture);
    push(v2, texture);
    push(v3, texture);
}

void UiBatch::fan(const std::vector<Vec2>& local, Vec2 origin, Vec2 axisX, Vec2 axisY, Vec2 half,
                  const QuadStyle& style, const Texture* texture) {
    // Fewer than three points enclose nothing, and local[0] below needs at least one.
    if (local.size() < 3) return;
    auto vertexAt = [&](Vec2 l) {
        const Vec2 p = origin + axisX * l.x + axisY * l.y;
        // Maps -half..half to 0..1, so half must not be zero on either axis.
        const Vec2 t = (l + half) / (2.0f * half);
        const float u = style.uv.min.x + (style.uv.max.x - style.uv.min.x) * t.x;
        const float v = style.uv.max.y + (style.uv.min.y - style.uv.max.y) * t.y;
        return UiVertex{p.x,
                        p.y,
                        u,
                        v,
                        pack(mix(style.colorBottom, style.colorTop, t.y)),
                        l.x,
                        l.y,
                        half.x,
                        half.y,
                        style.radius,
                        style.softness,
                        style.mode};
    };
    const UiVertex first = vertexAt(local[0]);
    // Each triangle starts at the first point, which fills a convex outline correctly.
    for (size_t i = 1; i + 1 < local.size(); ++i) triangle(first, vertexAt(local[i]), vertexAt(local[i + 1]), texture);
}

}  // namespace engine::ui
