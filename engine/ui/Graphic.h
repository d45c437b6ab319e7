#pragma once
// Something the interface draws: a colour, whether it catches the pointer, and the tint its
// controlling widget lays over it (a pressed or disabled button).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectTransform;
class UiBatch;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void setTint(const Color& tint) { tint_ = tint; }
    const Color& tint() const { return tint_; }
    Color finalColor() const { return multiply(color, tint_); }
    RectTransform* rectTransform() const;

    // Adds this graphic's triangles for its rectangle (already laid out) to the batch.
    virtual void populate(UiBatch& batch, const RectTransform& rect) = 0;

    static Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace engine::ui
