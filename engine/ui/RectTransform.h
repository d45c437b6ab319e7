#pragma once
// Where a widget sits inside its parent: anchors (fractions of the parent's rectangle), a pivot
// (fraction of its own), a position of the pivot relative to the anchors, a size added to the
// anchored span, and a scale and rotation about the pivot. Units are canvas units; the canvas maps
// them to pixels. The interface system works the rectangles out once per frame before use.
#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100};
    Vec2 scale{1};
    float rotation = 0;  // degrees, counter-clockwise

    // Anchors and pivot at once, the common presets.
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void stretchToParent(float inset = 0) {
        setAnchors({0, 0}, {1, 1});
        anchoredPosition = Vec2(0);
        sizeDelta = Vec2(-2 * inset);
    }

    // The rectangle in its own units, pivot at the origin (valid after layout).
    const Rect& rect() const { return rect_; }
    // Own units to screen pixels.
    const glm::mat3& toScreen() const { return toScreen_; }
    // Pixels per own unit along x (canvas scale times every scale on the way down).
    float pixelScale() const { return pixelScale_; }
    // The rectangle's corners on the screen: bottom left, bottom right, top right, top left.
    void screenCorners(Vec2 out[4]) const;
    // Axis-aligned bounds on the screen.
    Rect screenBounds() const;
    Vec2 screenCenter() const { return toScreenPoint(rect_.center()); }
    Vec2 toScreenPoint(Vec2 local) const;
    Vec2 toLocalPoint(Vec2 screen) const;
    bool containsScreenPoint(Vec2 screen) const { return rect_.contains(toLocalPoint(screen)); }

    // Works out this rectangle inside a parent rectangle (parent units) and the parent's matrix.
    void resolve(const Rect& parentRect, const glm::mat3& parentToScreen, float parentPixelScale);
    // Sets the size along each axis through sizeDelta so that the rectangle gets `size` (given the
    // parent rectangle's size used last).
    void setSizeWithCurrentAnchors(Vec2 size);
    Vec2 parentSize() const { return parentSize_; }

private:
    Rect rect_;
    glm::mat3 toScreen_{1};
    glm::mat3 toLocal_{1};
    float pixelScale_ = 1;
    Vec2 parentSize_{0};
};

}  // namespace engine::ui
