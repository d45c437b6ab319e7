/*
 * Turns an image's settings into geometry for the batch, in screen pixels. populate takes the
 * corners from the resolved rectangle, may narrow them to the picture's proportions, adds the
 * shadow first, and then emits either one whole quad or, for a partial fill, a polygon fan. The
 * fan's outline is measured from the rectangle's centre along its own two axes, so a turned
 * rectangle needs no case of its own.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatch.h"

namespace engine::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

// Follows a ray from the centre to the nearer of the vertical and horizontal sides. A cosine or
// sine near zero would divide by zero, so that side counts as 1e9 away and the other one wins.
// With half (1, 1) and 45 degrees both distances are about 1.414, which lands on the corner (1,
// 1).
Vec2 borderPoint(Vec2 half, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float tx = std::abs(c) > 1e-6f ? half.x / std::abs(c) : 1e9f;
    const float ty = std::abs(s) > 1e-6f ? half.y / std::abs(s) : 1e9f;
    const float t = std::min(tx, ty);
    return {c * t, s * t};
}

// The shown part of a linear fill as fractions of the rectangle.
Rect linearPart(FillMethod method, int origin, float amount) {
    // Origin 1 keeps the far end: an amount of 0.25 gives 0.75 to 1. Any other origin gives 0 to
    // 0.25.
    Rect r{{0, 0}, {1, 1}};
    if (method == FillMethod::Horizontal) {
        if (origin == 1) r.min.x = 1 - amount;
        else r.max.x = amount;
    } else {
        if (origin == 1) r.min.y = 1 - amount;
        else r.max.y = amount;
    }
    return r;
}

}  // namespace

// NaN needs its own test because std::clamp would hand it back unchanged.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f); }

// Gathers both ends of the sweep and the corners strictly between them, sorted along the sweep, so
// the fan follows the border instead of cutting a corner off. Amount 0.25 from the bottom,
// clockwise, gives the centre, (0, -1), (-1, -1) and (-1, 0), each multiplied by rectHalf.
std::vector<Vec2> Image::radialOutline(Vec2 rectHalf, float amount, int origin, bool clockwise) {
    // Angles are taken on a square stretched over the rectangle, so the share of the area shown
    // equals the amount whatever the rectangle's proportions.
    const Vec2 half(1, 1);
    const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    const float start = startAngles[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * kPi;
    std::vector<float> steps{0, sweep};
    const float corners[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x), std::atan2(-half.y, -half.x),
                              std::atan2(-half.y, half.x)};
    for (float corner : corners) {
        // fmod keeps the sign of its first argument, so two full turns are added to make it
        // positive before wrapping.
        float along = std::fmod((corner - start) * dir + 4 * kPi, 2 * kPi);
        if (along > 0 && along < sweep) steps.push_back(along);
    }
    std::sort(steps.begin(), steps.end());
    std::vector<Vec2> out{Vec2(0)};
    for (float s : steps) out.push_back(borderPoint(half, start + dir * s) * rectHalf);
    return out;
}

// Grows the corners by half the blur and shifts them down by 0.35 of it. A shadowSize of 20 at
// pixel scale 2 gives a blur of 40 pixels, so each side moves out by 20 and the whole shadow down
// by 14. The alpha follows the image's, so both fade together.
void Image::drawShadow(UiBatch& batch, const RectTransform& rect, float radius) {
    const float px = rect.pixelScale();
    const float size = shadowSize * px;
    const Vec2 offset(0, -size * 0.35f);
    Vec2 c[4];
    rect.screenCorners(c);
    const Vec2 grow[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) c[i] += grow[i] * (size * 0.5f) + offset;
    QuadStyle s;
    s.colorTop = s.colorBottom = {0, 0, 0, 0.32f * finalColor().a};
    s.radius = radius + size * 0.5f;
    s.softness = std::max(1.0f, size);
    batch.quad(c, s, nullptr);
}

void Image::populate(UiBatch& batch, const RectTransform& rect) {
    if ((filled && fillAmount_ <= 0) || finalColor().a <= 0) return;
    Vec2 c[4];
    rect.screenCorners(c);
    if (preserveAspect && sprite && sprite.size.x > 0 && sprite.size.y > 0) {
        // Shrink the rectangle to the picture's proportions, centred.
        const Vec2 size = rect.rect().size();
        // The smaller ratio makes both sides fit: a 50 x 50 sprite in a 200 x 100 rectangle gets k
        // = 2 and is shown at 100 x 100.
        const float k = std::min(size.x / sprite.size.x, size.y / sprite.size.y);
        const Vec2 shown = sprite.size * k;
        const Rect local{rect.rect().center() - shown * 0.5f, rect.rect().center() + shown * 0.5f};
        c[0] = rect.toScreenPoint(local.min);
        c[1] = rect.toScreenPoint({local.max.x, local.min.y});
        c[2] = rect.toScreenPoint(local.max);
        c[3] = rect.toScreenPoint({local.min.x, local.max.y});
    }
    // Edge lengths are measured between screen corners, so they hold under rotation too. The
    // radius is then capped at the shorter half side.
    const Vec2 halfPx(glm::length(c[1] - c[0]) * 0.5f, glm::length(c[3] - c[0]) * 0.5f);
    const float radius = std::min(cornerRadius * rect.pixelScale(), std::min(halfPx.x, halfPx.y));
    if (shadowSize > 0) drawShadow(batch, rect, radius);

    QuadStyle s;
    s.colorTop = finalColor();
    s.colorBottom = bottomColor ? multiply(*bottomColor, tint()) : s.colorTop;
    s.radius = radius;
    if (sprite) s.uv = sprite.uv;
    const Texture* texture = sprite ? sprite.texture.get() : nullptr;

    if (!filled || fillAmount_ >= 1) {
        batch.quad(c, s, texture);
        return;
    }
    // Unit vectors along the bottom and left edges. A side of zero length falls back to the screen
    // axis instead of dividing by zero.
    const Vec2 axisX = halfPx.x > 0 ? (c[1] - c[0]) / (2 * halfPx.x) : Vec2(1, 0);
    const Vec2 axisY = halfPx.y > 0 ? (c[3] - c[0]) / (2 * halfPx.y) : Vec2(0, 1);
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    std::vector<Vec2> outline;
    if (fillMethod == FillMethod::Radial360) {
        outline = radialOutline(halfPx, fillAmount_, fillOrigin, fillClockwise);
    } else {
        const Rect part = linearPart(fillMethod, fillOrigin, fillAmount_);
        // Maps fractions to offsets from the centre: with a half width of 50, the part 0 to 0.25
        // becomes -50 to -25.
        const Vec2 lo = -halfPx + part.min * 2.0f * halfPx, hi = -halfPx + part.max * 2.0f * halfPx;
        outline = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    }
    batch.fan(outline, centre, axisX, axisY, halfPx, s, texture);
}

}  // namespace engine::ui
