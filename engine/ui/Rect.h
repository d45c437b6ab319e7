/*
 * Stores only the two corners and computes size, centre and overlap from them on demand.
 */
#pragma once
// An axis-aligned rectangle, min corner and max corner (y up).
#include <algorithm>

#include "engine/core/Math.h"

namespace engine::ui {

struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    // Rectangles that do not meet give a maximum below the minimum, which empty() detects: 0 to 10
    // with 20 to 30 becomes 20 to 10.
    Rect intersect(const Rect& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    static Rect everything() { return {{-1e9f, -1e9f}, {1e9f, 1e9f}}; }
};

}  // namespace engine::ui
