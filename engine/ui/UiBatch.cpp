#include "engine/ui/UiBatch.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

uint8_t channel(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

uint32_t UiBatch::pack(const Color& c) {
    return uint32_t(channel(c.r)) | uint32_t(channel(c.g)) << 8 | uint32_t(channel(c.b)) << 16 | uint32_t(channel(c.a)) << 24;
}

void UiBatch::clear() {
    vertices_.clear();
    runs_.clear();
    clip_ = Rect::everything();
}

void UiBatch::push(const UiVertex& v, const Texture* texture) {
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, uint32_t(vertices_.size()), 0});
    vertices_.push_back(v);
    ++runs_.back().count;
}

void UiBatch::quad(const Vec2 c[4], const QuadStyle& style, const Texture* texture) {
    Rect bounds{glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])), glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]))};
    if (bounds.intersect(clip_).empty()) return;
    const bool axisAligned = c[0].y == c[1].y && c[0].x == c[3].x && c[1].x > c[0].x && c[3].y > c[0].y;
    if (axisAligned) {
        quadClipped(c, style, texture);
        return;
    }
    const Vec2 half(glm::length(c[1] - c[0]) * 0.5f, glm::length(c[3] - c[0]) * 0.5f);
    const Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    const Vec2 uv[4] = {{style.uv.min.x, style.uv.max.y}, {style.uv.max.x, style.uv.max.y}, {style.uv.max.x, style.uv.min.y},
                        {style.uv.min.x, style.uv.min.y}};
    const uint32_t bottom = pack(style.colorBottom), top = pack(style.colorTop);
    const uint32_t colors[4] = {bottom, bottom, top, top};
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        push({c[i].x, c[i].y, uv[i].x, uv[i].y, colors[i], local[i].x, local[i].y, half.x, half.y, style.radius, style.softness,
              style.mode},
             texture);
}

void UiBatch::quadClipped(const Vec2 c[4], const QuadStyle& style, const Texture* texture) {
    const Rect full{c[0], c[2]};
    const Rect cut = full.intersect(clip_);
    const Vec2 half = full.size() * 0.5f;
    const Vec2 centre = full.center();
    auto vertexAt = [&](Vec2 p) {
        const Vec2 t = (p - full.min) / full.size();  // 0..1 across the full quad
        const float u = style.uv.min.x + (style.uv.max.x - style.uv.min.x) * t.x;
        const float v = style.uv.max.y + (style.uv.min.y - style.uv.max.y) * t.y;
        const uint32_t col = pack(mix(style.colorBottom, style.colorTop, t.y));
        return UiVertex{p.x, p.y, u, v, col, p.x - centre.x, p.y - centre.y, half.x, half.y, style.radius, style.softness, style.mode};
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

void UiBatch::fan(const std::vector<Vec2>& local, Vec2 origin, Vec2 axisX, Vec2 axisY, Vec2 half, const QuadStyle& style,
                  const Texture* texture) {
    if (local.size() < 3) return;
    auto vertexAt = [&](Vec2 l) {
        const Vec2 p = origin + axisX * l.x + axisY * l.y;
        const Vec2 t = (l + half) / (2.0f * half);
        const float u = style.uv.min.x + (style.uv.max.x - style.uv.min.x) * t.x;
        const float v = style.uv.max.y + (style.uv.min.y - style.uv.max.y) * t.y;
        return UiVertex{p.x, p.y, u, v, pack(mix(style.colorBottom, style.colorTop, t.y)), l.x, l.y, half.x, half.y,
                        style.radius, style.softness, style.mode};
    };
    const UiVertex first = vertexAt(local[0]);
    for (size_t i = 1; i + 1 < local.size(); ++i) {
        push(first, texture);
        push(vertexAt(local[i]), texture);
        push(vertexAt(local[i + 1]), texture);
    }
}

}  // namespace engine::ui
