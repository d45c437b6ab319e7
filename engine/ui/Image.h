#pragma once
// A picture or a plain colour in a rectangle, optionally with rounded corners, a vertical gradient,
// a soft drop shadow, and a fill amount that shows part of it (horizontal, vertical or radial).
#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Sprite sprite;
    float cornerRadius = 0;            // canvas units
    std::optional<Color> bottomColor;  // when set, the colour fades from `color` at the top to this
    float shadowSize = 0;              // canvas units; 0 draws no shadow
    bool preserveAspect = false;

    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    void populate(UiBatch& batch, const RectTransform& rect) override;

    // The outline of the shown part of a radial fill, in pixels from the centre of a rectangle
    // of half size `half`: the centre first, then points along the border.
    static std::vector<Vec2> radialOutline(Vec2 half, float amount, int origin, bool clockwise);

private:
    void drawShadow(UiBatch& batch, const RectTransform& rect, float radius);
    float fillAmount_ = 1;
};

}  // namespace engine::ui
