/*
 * Paints small RGBA pictures pixel by pixel on the CPU and hands each out as a sprite over its own
 * new texture. A flag's index picks a design and three palette colours, and a per-pixel test then
 * chooses among the three; a portrait's index picks the disc and helmet colours. Nothing is random
 * and no state is kept between calls, so the same index gives the same picture each time.
 */
#include "game/race/RiderNamePool.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace game::RiderNamePool {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr std::array<Rgb, 8> kColours{{{206, 32, 41},
                                       {0, 82, 165},
                                       {255, 255, 255},
                                       {255, 206, 0},
                                       {0, 146, 70},
                                       {20, 20, 24},
                                       {0, 163, 224},
                                       {239, 125, 0}}};

enum class Design { ThreeBands, ThreeColumns, Cross, Diagonal, Disc, TwoBands };
// Has to match the number of Design values, since Flags casts i % kDesigns straight to a Design.
constexpr int kDesigns = 6;

// Which of the three colours paints the pixel at (x, y), 0..1 each, in a design.
int PaintAt(Design design, float x, float y) {
    switch (design) {
        // On 32 rows sampled at their centres this gives bands of 11, 10 and 11 rows.
        case Design::ThreeBands: return y < 1.0f / 3 ? 0 : (y < 2.0f / 3 ? 1 : 2);
        case Design::ThreeColumns: return x < 1.0f / 3 ? 0 : (x < 2.0f / 3 ? 1 : 2);
        case Design::Cross: {
            // An off-centre cross, the upright nearer the hoist.
            const bool upright = x > 0.30f && x < 0.42f;
            const bool bar = y > 0.42f && y < 0.58f;
            return upright || bar ? 1 : 0;
        }
        case Design::Diagonal: {
            // The band follows the line x = y, so in these 0..1 coordinates it runs corner to
            // corner whatever the picture's aspect.
            const float d = x - y;
            return d > 0.12f ? 0 : (d < -0.12f ? 2 : 1);
        }
        case Design::Disc: {
            // The 1.5 is the flag's 48:32 aspect; without it the disc would come out as a wide
            // ellipse. Its radius is sqrt(0.07), about 0.26 of the height.
            const float dx = (x - 0.5f) * 1.5f, dy = y - 0.5f;
            return dx * dx + dy * dy < 0.07f ? 1 : 0;
        }
        // Skips the middle colour, so the two bands take the first and third.
        case Design::TwoBands: return y < 0.5f ? 0 : 2;
    }
    return 0;
}

engine::ui::Sprite Paint(Design design, const std::array<Rgb, 3>& colours) {
    auto texture = std::make_shared<engine::ui::Texture>(kFlagWidth, kFlagHeight);
    uint8_t* p = texture->pixels();
    for (int y = 0; y < kFlagHeight; ++y)
        for (int x = 0; x < kFlagWidth; ++x, p += 4) {
            // Half a pixel is added to sample at the pixel's centre, which keeps both coordinates
            // strictly between 0 and 1.
            const Rgb c =
                colours[size_t(PaintAt(design, (float(x) + 0.5f) / kFlagWidth, (float(y) + 0.5f) / kFlagHeight))];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    texture->markChanged();
    return engine::ui::Sprite::whole(std::move(texture));
}

// The rider's colour: hues spread round the wheel, strong but not harsh.
Rgb RiderColour(int index) {
    constexpr std::array<Rgb, 10> kRiders{{{226, 74, 51},
                                           {46, 134, 222},
                                           {250, 190, 40},
                                           {60, 170, 90},
                                           {155, 89, 182},
                                           {236, 112, 160},
                                           {26, 188, 176},
                                           {240, 140, 30},
                                           {130, 200, 60},
                                           {200, 60, 90}}};
    // Wraps after ten riders, so index 11 gets the colour of index 1. The index must not be
    // negative.
    return kRiders[size_t(index) % kRiders.size()];
}

constexpr Rgb kGrey{120, 130, 150};

engine::ui::Sprite PaintPortrait(const Rgb& disc, const Rgb& helmet) {
    constexpr int n = kPortraitSize;
    auto texture = std::make_shared<engine::ui::Texture>(n, n);
    uint8_t* p = texture->pixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x, p += 4) {
            const float fx = (float(x) + 0.5f) / n - 0.5f, fy = (float(y) + 0.5f) / n - 0.5f;
            const float r = std::sqrt(fx * fx + fy * fy);
            // v grows downwards: the head sits a little high, the shoulders fill the bottom.
            const float hx = fx, hy = fy + 0.06f;
            const bool head = hx * hx + hy * hy < 0.045f;
            const bool visor = head && hy > -0.02f && hy < 0.07f && std::abs(hx) < 0.17f;
            const bool shell = head && hy < -0.02f;
            const bool shoulders = fy > 0.22f && std::abs(fx) < 0.34f;
            // Painted back to front, each later test overriding the earlier ones: the helmet and
            // visor cover the head, and the ring goes last so that it also trims the shoulders.
            Rgb c = disc;
            if (shoulders) c = {40, 44, 56};
            if (head) c = {238, 200, 170};
            if (shell) c = helmet;
            if (visor) c = {30, 34, 46};
            const bool ring = r > 0.46f;
            if (ring) c = {255, 255, 255};
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            // A hard cut-out circle. The pixels outside it keep the ring's white under their zero
            // alpha.
            p[3] = r < 0.5f ? 255 : 0;
        }
    texture->markChanged();
    return engine::ui::Sprite::whole(std::move(texture));
}

}  // namespace

std::vector<std::string> Names() {
    return {"Tobin Marsh",  "Ilka Verhoef", "Rasmo Quell",  "Juna Patrell", "Edvin Skarra",
            "Mireya Coss",  "Otto Brandl",  "Sable Nakari", "Fenn Okonra",  "Lisbet Varga",
            "Kasimir Dole", "Noor Vantell", "Pim Adeyrow",  "Cato Renquist"};
}

std::vector<engine::ui::Sprite> Flags(int count) {
    std::vector<engine::ui::Sprite> flags;
    for (int i = 0; i < count; ++i) {
        // Steps through designs and colourings together, so neighbours differ in both.
        const auto design = Design(i % kDesigns);
        // Moving on six flags returns to the same design but raises the shift by 9, one step round
        // the eight colours. Flag 0 uses colours 0, 2 and 5, flag 6 uses 1, 3 and 6, and only flag
        // 48 repeats flag 0.
        const size_t shift = size_t(i / kDesigns) * 3 + size_t(i);
        const std::array<Rgb, 3> colours{kColours[shift % kColours.size()], kColours[(shift + 2) % kColours.size()],
                                         kColours[(shift + 5) % kColours.size()]};
        flags.push_back(Paint(design, colours));
    }
    return flags;
}

std::vector<engine::ui::Sprite> Portraits(int count) {
    std::vector<engine::ui::Sprite> portraits;
    // The helmet is three places further round the ten colours, so it never matches its own disc.
    for (int i = 0; i < count; ++i) portraits.push_back(PaintPortrait(RiderColour(i), RiderColour(i + 3)));
    return portraits;
}

engine::ui::Sprite Stranger() { return PaintPortrait(kGrey, {90, 96, 110}); }

}  // namespace game::RiderNamePool
