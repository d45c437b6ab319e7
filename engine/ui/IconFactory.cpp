/*
 * Draws the interface icons in code and packs them into one texture. Each icon is a stack of
 * shapes given as signed distance functions; the painter evaluates them at every pixel of a cell
 * and blends the colours, and the finished cell is copied to its place in a grid eight cells wide.
 * The sheet is built once, on first use, and sprites are only windows onto it. The icon's number
 * fixes its cell both when painting and when looking it up, so the two must use the same layout.
 */
#include "engine/ui/IconFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine::ui {

namespace {

constexpr int kColumns = 8;
constexpr float kPi = 3.14159265358979f;

// Signed distances in pixels (negative inside), centred on the cell, y up.
float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// The box is shrunk by the corner radius and the distance then reduced by it, which rounds the
// corners without changing the outer size: with half size {44, 34} and radius 9, the point {44, 0}
// gives 9 - 9 = 0, right on the edge.
float box(Vec2 p, Vec2 c, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p - c) - (half - Vec2(radius));
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// The point is projected onto the line and held between its ends, so the ends come out round. The
// two ends must differ, as the squared length divides; the width is the full one.
float segment(Vec2 p, Vec2 a, Vec2 b, float width) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}

// Keeps the smallest squared distance to any edge and flips the sign at each edge crossed by a ray
// from the point, so an odd number of crossings means inside. The corners may run either way
// round, but the list must not be empty and neighbouring corners must differ.
float polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = (p.y < v[j].y), c3 = (e.x * w.y > e.y * w.x);
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Counter-clockwise for positive angles, as y is up: {1, 0} by 90 degrees becomes {0, 1}.
Vec2 rotate(Vec2 p, float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Starts with an outer point straight up and goes round in steps of 36 degrees, outer and inner
// radius in turn.
std::vector<Vec2> starPoints(float outer, float inner, Vec2 centre = Vec2(0)) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + float(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back(centre + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

Color rgb(float r, float g, float b) { return {r, g, b, 1}; }

// One cell being painted: layers composed over each other.
class Painter {
public:
    explicit Painter(std::vector<Color>& px) : px_(px) {}
    void fill(const std::function<float(Vec2)>& sdf, Color color) {
        for (int y = 0; y < IconFactory::kCellSize; ++y)
            for (int x = 0; x < IconFactory::kCellSize; ++x) {
                // Samples the middle of the pixel and flips y, so row 0 is the top: pixel (0, 0)
                // becomes (-63.5, 63.5). The 64 is half a cell of 128 and has to follow kCellSize.
                const Vec2 p(float(x) + 0.5f - 64.0f, 64.0f - (float(y) + 0.5f));
                // Smooths the edge over one pixel: half covered at distance 0, full from -0.5
                // inward and nothing from 0.5 outward. Shapes may therefore return any value of
                // 0.5 or more to leave a pixel alone.
                const float coverage = std::clamp(0.5f - sdf(p), 0.0f, 1.0f) * color.a;
                if (coverage <= 0) continue;
                Color& d = px_[size_t(y) * IconFactory::kCellSize + size_t(x)];
                const float a = coverage + d.a * (1 - coverage);
                auto over = [&](float src, float dst) {
                    // Dividing by the resulting alpha keeps the colour free of it: white at half
                    // coverage on an empty pixel stays white with alpha 0.5 and does not turn
                    // grey.
                    return a > 0 ? (src * coverage + dst * d.a * (1 - coverage)) / a : 0;
                };
                d = {over(color.r, d.r), over(color.g, d.g), over(color.b, d.b), a};
            }
    }

private:
    std::vector<Color>& px_;
};

const Color kWhite{1, 1, 1, 1};

// Later fills cover earlier ones, so the order within an icon matters. Shapes combine by distance:
// min joins two, max(a, -b) cuts b out of a, and subtracting a number grows a shape by that many
// pixels.
void paint(Icon icon, Painter& p) {
    switch (icon) {
        case Icon::Coin:
            // The darker disc sits lower, so it shows as a rim at the bottom, from y = -58 to -52,
            // and is covered at the top.
            p.fill([](Vec2 q) { return circle(q, {0, -2}, 56); }, rgb(0.80f, 0.52f, 0.08f));
            p.fill([](Vec2 q) { return circle(q, {0, 2}, 54); }, rgb(1.0f, 0.78f, 0.18f));
            // The absolute distance to a circle less 2.5 leaves a band 5 pixels wide around it.
            p.fill([](Vec2 q) { return std::abs(circle(q, {0, 2}, 41)) - 2.5f; }, rgb(0.86f, 0.58f, 0.10f));
            p.fill([](Vec2 q) { return polygon(q, starPoints(26, 11, {0, 2})); }, rgb(1.0f, 0.93f, 0.55f));
            break;
        case Icon::Gem: {
            const std::vector<Vec2> outline{{-36, 34}, {36, 34}, {58, 8}, {0, -54}, {-58, 8}};
            p.fill([&](Vec2 q) { return polygon(q, outline); }, rgb(0.10f, 0.55f, 0.85f));
            p.fill(
                [](Vec2 q) {
                    return polygon(q, {{-36, 34}, {36, 34}, {58, 8}, {-58, 8}});
                },
                rgb(0.45f, 0.88f, 1.0f));
            p.fill([](Vec2 q) { return polygon(q, {{-20, 8}, {20, 8}, {0, -54}}); }, rgb(0.25f, 0.74f, 0.98f));
            p.fill(
                [](Vec2 q) {
                    return polygon(q, {{-22, 34}, {22, 34}, {20, 8}, {-20, 8}});
                },
                rgb(0.75f, 0.96f, 1.0f));
            break;
        }
        case Icon::Star:
            p.fill([](Vec2 q) { return polygon(q, starPoints(60, 27, {0, -2})) - 2; }, rgb(0.86f, 0.55f, 0.05f));
            p.fill([](Vec2 q) { return polygon(q, starPoints(54, 24, {0, 0})); }, rgb(1.0f, 0.80f, 0.16f));
            p.fill([](Vec2 q) { return polygon(q, starPoints(30, 13, {0, 6})); }, Color{1.0f, 0.93f, 0.55f, 0.8f});
            break;
        case Icon::Lock:
            p.fill(
                [](Vec2 q) {
                    // The second term is positive below y = 10 and so keeps only the upper half of
                    // the ring.
                    const float arc = std::max(std::abs(circle(q, {0, 10}, 26)) - 5, -(q.y - 10));
                    const float legs = std::min(segment(q, {-26, 10}, {-26, -8}, 10),
                                                segment(q, {26, 10}, {26, -8}, 10));
                    return std::min(arc, legs);
                },
                kWhite);
            p.fill(
                [](Vec2 q) {
                    const float body = box(q, {0, -22}, {44, 34}, 9);
                    const float hole = std::min(circle(q, {0, -16}, 8), box(q, {0, -32}, {4, 12}, 2));
                    // The keyhole stays transparent: at {0, -16} the hole is -8, so the result is
                    // 8, well outside.
                    return std::max(body, -hole);
                },
                kWhite);
            break;
        case Icon::Play: p.fill([](Vec2 q) { return polygon(q, {{-26, 44}, {-26, -44}, {48, 0}}) - 4; }, kWhite); break;
        case Icon::Pause:
            p.fill(
                [](Vec2 q) {
                    return std::min(box(q, {-22, 0}, {13, 46}, 5), box(q, {22, 0}, {13, 46}, 5));
                },
                kWhite);
            break;
        case Icon::Home:
            p.fill(
                [](Vec2 q) {
                    const float roof = polygon(q, {{-58, 2}, {0, 54}, {58, 2}}) - 2;
                    const float body = box(q, {0, -24}, {40, 32}, 4);
                    const float door = box(q, {0, -40}, {12, 18}, 3);
                    return std::max(std::min(roof, body), -door);
                },
                kWhite);
            break;
        case Icon::Restart: {
            p.fill(
                [](Vec2 q) {
                    const float ring = std::abs(circle(q, {0, 0}, 38)) - 7;
                    const float angle = std::atan2(q.y, q.x) * 180 / kPi;
                    // Opens a gap from 20 to 80 degrees; 8 is far enough outside to paint nothing.
                    return angle > 20 && angle < 80 ? std::max(ring, 8.0f) : ring;
                },
                kWhite);
            const float a = glm::radians(20.0f);
            // The arrow head stands on the gap's edge at 20 degrees, 20 pixels to either side of
            // the ring's middle line, and its tip points counter-clockwise into the gap.
            const Vec2 at = Vec2(std::cos(a), std::sin(a)) * 38.0f, radial(std::cos(a), std::sin(a)),
                       tangent(-std::sin(a), std::cos(a));
            const std::vector<Vec2> head{at + radial * 20.0f, at - radial * 20.0f, at + tangent * 26.0f};
            p.fill([&](Vec2 q) { return polygon(q, head); }, kWhite);
            break;
        }
        case Icon::Settings:
            p.fill(
                [](Vec2 q) {
                    float d = circle(q, {0, 0}, 38);
                    // Turning the sample point back by 45 degrees a step lets one tooth, modelled
                    // at the top, serve for all eight. It starts at y = 30, inside the disc of
                    // radius 38, so no seam shows.
                    for (int i = 0; i < 8; ++i)
                        d = std::min(d, box(rotate(q, -45.0f * float(i)), {0, 44}, {10, 14}, 3));
                    return std::max(d, -circle(q, {0, 0}, 16));
                },
                kWhite);
            break;
        case Icon::Camera:
            p.fill(
                [](Vec2 q) {
                    const float body = std::min(box(q, {0, -8}, {56, 38}, 10), box(q, {-16, 34}, {20, 10}, 4));
                    return std::max(body, -circle(q, {4, -8}, 26));
                },
                kWhite);
            // Smaller than the hole of radius 26 cut above, which leaves a clear ring 11 pixels
            // wide around the lens.
            p.fill([](Vec2 q) { return circle(q, {4, -8}, 15); }, kWhite);
            break;
        case Icon::Nitro: {
            const std::vector<Vec2> bolt{{14, 60}, {-36, -2}, {-6, -2}, {-18, -60}, {38, 10}, {6, 10}};
            p.fill([&](Vec2 q) { return polygon(q, bolt) - 4; }, rgb(0.95f, 0.35f, 0.05f));
            p.fill([&](Vec2 q) { return polygon(q, bolt); }, rgb(1.0f, 0.84f, 0.15f));
            break;
        }
        case Icon::ArrowLeft:
        case Icon::ArrowRight:
        case Icon::ArrowUp:
        case Icon::ArrowDown: {
            const float turn = icon == Icon::ArrowRight  ? 0
                               : icon == Icon::ArrowUp   ? 90
                               : icon == Icon::ArrowLeft ? 180
                                                         : 270;
            const std::vector<Vec2> arrow{{-46, 13}, {2, 13}, {2, 42}, {50, 0}, {2, -42}, {2, -13}, {-46, -13}};
            // The arrow is modelled pointing right. Turning the sample point one way turns the
            // picture the other way: for the up arrow, {0, 50} is turned by -90 to {50, 0}, the
            // tip.
            p.fill([&](Vec2 q) { return polygon(rotate(q, -turn), arrow) - 3; }, kWhite);
            break;
        }
        case Icon::Flag:
            p.fill([](Vec2 q) { return segment(q, {-44, -58}, {-44, 54}, 9); }, rgb(0.85f, 0.87f, 0.9f));
            p.fill(
                [](Vec2 q) {
                    const Vec2 cell = glm::floor((q - Vec2(-40, 6)) / 22.0f);
                    // Tested against 0 and not 1, because the remainder is -1 for negative sums,
                    // as in the column just left of the flag.
                    const bool dark = (int(cell.x) + int(cell.y)) % 2 != 0;
                    const float flag = box(q, {8, 30}, {48, 24}, 3);
                    return dark ? 1.0f : flag;
                },
                kWhite);
            p.fill(
                [](Vec2 q) {
                    const Vec2 cell = glm::floor((q - Vec2(-40, 6)) / 22.0f);
                    const bool dark = (int(cell.x) + int(cell.y)) % 2 != 0;
                    const float flag = box(q, {8, 30}, {48, 24}, 3);
                    // The same squares as in the fill before with the choice reversed, so each
                    // pixel of the flag gets just one of the two colours. Change both together.
                    return dark ? flag : 1.0f;
                },
                rgb(0.12f, 0.13f, 0.16f));
            break;
        case Icon::Close:
            p.fill(
                [](Vec2 q) {
                    return std::min(segment(q, {-36, -36}, {36, 36}, 17), segment(q, {-36, 36}, {36, -36}, 17));
                },
                kWhite);
            break;
        case Icon::Count: break;
    }
}

std::shared_ptr<Texture> makeSheet() {
    // Rounds up, so a last row that is only partly used still gets its space: 17 icons would need
    // 3 rows.
    const int rows = (int(Icon::Count) + kColumns - 1) / kColumns;
    auto sheet = std::make_shared<Texture>(kColumns * IconFactory::kCellSize, rows * IconFactory::kCellSize);
    std::vector<Color> cell(size_t(IconFactory::kCellSize) * IconFactory::kCellSize);
    for (int i = 0; i < int(Icon::Count); ++i) {
        // The buffer is reused, and without clearing it the previous icon would show through.
        std::fill(cell.begin(), cell.end(), Color{0, 0, 0, 0});
        Painter painter(cell);
        paint(Icon(i), painter);
        // Icon 10, for example, goes to column 2 of row 1.
        const int ox = (i % kColumns) * IconFactory::kCellSize, oy = (i / kColumns) * IconFactory::kCellSize;
        for (int y = 0; y < IconFactory::kCellSize; ++y)
            for (int x = 0; x < IconFactory::kCellSize; ++x) {
                const Color& c = cell[size_t(y) * IconFactory::kCellSize + size_t(x)];
                uint8_t* d = sheet->pixels() + (size_t(oy + y) * size_t(sheet->width()) + size_t(ox + x)) * 4;
                // Rounds to the nearest step, so alpha 0.5 (127.5) is stored as 128.
                d[0] = uint8_t(std::lround(c.r * 255));
                d[1] = uint8_t(std::lround(c.g * 255));
                d[2] = uint8_t(std::lround(c.b * 255));
                d[3] = uint8_t(std::lround(c.a * 255));
            }
    }
    sheet->markChanged();
    return sheet;
}

}  // namespace

const std::shared_ptr<Texture>& IconFactory::sheet() {
    // A function static is initialised only once, even when several threads make the first call
    // together.
    static const std::shared_ptr<Texture> s = makeSheet();
    return s;
}

Sprite IconFactory::sprite(Icon icon) {
    const auto& s = sheet();
    // A value outside the list gives the first or last icon instead of a window off the sheet;
    // Icon::Count gives the last.
    const int i = std::clamp(int(icon), 0, int(Icon::Count) - 1);
    const float w = float(s->width()), h = float(s->height());
    const float x = float((i % kColumns) * kCellSize), y = float((i / kColumns) * kCellSize);
    // Icon 10 in column 2 of 8 spans u from 0.25 to 0.375.
    return {s, {{x / w, y / h}, {(x + kCellSize) / w, (y + kCellSize) / h}}, Vec2(kCellSize)};
}

}  // namespace engine::ui
