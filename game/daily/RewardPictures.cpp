/*
 * Paints small pictures from signed distance functions: a shape says how far a point is from its
 * edge, and the canvas turns that into pixel coverage and blends the colour in. Later fills lie
 * over earlier ones, so the order of the calls is the stacking order. Inside one fill, the minimum
 * of two distances joins shapes and the maximum keeps their overlap.
 */
#include "game/daily/RewardPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

constexpr int kSize = 128;

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// Finds the nearest point on the line from `a` to `b`; clamping h to 0..1 gives the stroke round
// ends. The two points must differ, since their squared distance is the divisor.
float Segment(Vec2 p, Vec2 a, Vec2 b, float width) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}

// Lays shapes given by signed distances (pixels, negative inside, y up from the centre) over
// each other on a clear square.
class Canvas {
public:
    Canvas() : texture_(std::make_shared<engine::ui::Texture>(kSize, kSize)) {
        std::fill(texture_->pixels(), texture_->pixels() + kSize * kSize * 4, uint8_t(0));
    }
    void fill(const std::function<float(Vec2)>& sdf, const Color& color) {
        uint8_t* px = texture_->pixels();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Samples the pixel's centre and flips y, as rows run downwards: pixel (0, 0)
                // becomes (-63.5, 63.5).
                const Vec2 p(float(x) + 0.5f - kSize / 2.0f, kSize / 2.0f - (float(y) + 0.5f));
                // Makes an edge one pixel wide: a distance of -0.5 is fully covered, 0 is half
                // covered and 0.5 is clear.
                const float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f) * color.a;
                // Besides saving work, this keeps `a` above zero for the division below.
                if (cover <= 0) continue;
                uint8_t* d = px + (size_t(y) * kSize + size_t(x)) * 4;
                // The colours are stored without alpha multiplied in, so the blend weights both
                // layers by their alpha and divides by the result. Half cover over a clear pixel
                // gives alpha 0.5 and the full source colour.
                const float da = d[3] / 255.0f, a = cover + da * (1 - cover);
                const float src[3] = {color.r, color.g, color.b};
                for (int c = 0; c < 3; ++c)
                    d[c] = uint8_t(std::lround((src[c] * cover + d[c] / 255.0f * da * (1 - cover)) / a * 255));
                d[3] = uint8_t(std::lround(a * 255));
            }
    }
    engine::ui::Sprite sprite() {
        texture_->markChanged();
        return engine::ui::Sprite::whole(texture_);
    }

private:
    std::shared_ptr<engine::ui::Texture> texture_;
};

}  // namespace

engine::ui::Sprite RewardPictures::Bicycle(const Color& frame, const Color& tyres) {
    Canvas c;
    const Vec2 rear(-34, -18), front(34, -18), crank(-2, -18), seat(-14, 22), head(22, 24);
    for (const Vec2 hub : {rear, front}) {
        // The absolute value turns the circle's edge into a band 4.5 pixels to either side, a ring
        // from radius 19.5 to 28.5.
        c.fill([hub](Vec2 p) { return std::abs(Circle(p, hub, 24)) - 4.5f; }, tyres);
        c.fill([hub](Vec2 p) { return Circle(p, hub, 4); }, tyres);
    }
    // The six tubes are joined into one shape before filling, so their overlaps are blended once
    // and a translucent colour shows no darker joints.
    c.fill(
        [&](Vec2 p) {
            float d = Segment(p, rear, crank, 6);
            d = std::min(d, Segment(p, crank, seat, 6));
            d = std::min(d, Segment(p, rear, seat, 6));
            d = std::min(d, Segment(p, seat, head, 6));
            d = std::min(d, Segment(p, crank, head, 6));
            d = std::min(d, Segment(p, head, front, 6));
            return d;
        },
        frame);
    c.fill(
        [&](Vec2 p) {
            return std::min(Segment(p, seat + Vec2(-10, 6), seat + Vec2(6, 6), 7),
                            Segment(p, seat, seat + Vec2(-2, 6), 5));
        },
        tyres);
    c.fill([&](Vec2 p) { return Segment(p, head, head + Vec2(-8, 12), 5); }, tyres);
    c.fill([&](Vec2 p) { return Segment(p, head + Vec2(-14, 12), head + Vec2(0, 12), 6); }, tyres);
    // Drawn after the tubes so that the disc covers the point where three of them meet.
    c.fill([&](Vec2 p) { return Circle(p, crank, 7); }, frame);
    return c.sprite();
}

engine::ui::Sprite RewardPictures::Heart(const Color& color) {
    Canvas c;
    c.fill(
        [](Vec2 p) {
            const float lobes = std::min(Circle(p, {-22, 14}, 28), Circle(p, {22, 14}, 28));
            // The point: a wedge from the bottom tip up to the lobes.
            const Vec2 q(std::abs(p.x), p.y);
            // Its sides are the tangents from the tip to the lobes.
            const float side = glm::dot(q - Vec2(0, -52), glm::normalize(Vec2(1, -0.903f)));
            // The side line passes a lobe's centre (22, 14) at (22 - 0.903 × 66) / 1.347, about
            // -27.9, which nearly matches the radius 28 and so makes the join smooth. A change to
            // the tip, the lobes or the slope needs the others, and the 4.8, worked out again.
            return std::min(lobes, std::max(side, q.y + 4.8f));  // up to where the tangents touch
        },
        color);
    return c.sprite();
}

}  // namespace game
