/*
 * Paints a landscape into a canvas of float colours, back to front, and converts it to a texture
 * of bytes at the end. Finished and running paintings share one cache keyed by map, width and
 * height: `Paint` fills a slot on the calling thread or waits for it, `PaintAhead` fills slots
 * from worker threads, and `Painted` only looks. The cache has no lock, so these three have to be
 * called from one thread; the workers run `Render` alone and never see the cache. Shapes are
 * placed in fractions of the picture, so any size gives the same composition.
 */
#include "game/frontend/LandscapePainter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Texture.h"

namespace game::LandscapePainter {

namespace {

using engine::Color;

Color rgb(int r, int g, int b) { return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1}; }

// A `k` above 1 can push a channel past 1. That is allowed on the canvas; `Render` clamps when it
// converts to bytes.
Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Color mix(const Color& a, const Color& b, float t) {
    // Callers let their gradients overrun and rely on this clamp: in `PaintLayers` a depth of 0.7
    // asks for 0.7 * 1.6 = 1.12 and gets the second colour unmixed.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// One environment's palette and the shape of its ground.
struct Look {
    // `sun` colours both the disc and the glow around it; `haze` is mixed into the layers, most
    // into the farthest.
    Color skyTop, skyHorizon, sun, haze;
    std::array<Color, 4> layers;  // farthest first
    float roughness;              // how jagged the skylines are (peaks high, dunes low)
    float ridge;                  // 0 rounded, 1 sharp
    // Each prop is split down its middle: `props` on the left half, `propsDark` on the right.
    Color track, props, propsDark;
    int propsKind;  // 0 pines, 1 rocks with snow, 2 cacti
    // Centre of the sun as fractions of the width and the height, measured from the top left
    // corner.
    float sunX, sunY;
};

// The values are listed in the order of `Look`'s fields, so moving a field means moving its value
// in all three lists. Any index other than 1 or 2 gets the pines.
Look LookOf(int map) {
    switch (map) {
        case 1:
            return {rgb(74, 128, 205),
                    rgb(214, 230, 246),
                    rgb(255, 252, 236),
                    rgb(230, 238, 250),
                    {rgb(178, 196, 224), rgb(226, 236, 250), rgb(150, 172, 204), rgb(246, 249, 255)},
                    1.0f,
                    1.0f,
                    rgb(150, 120, 96),
                    rgb(70, 92, 104),
                    rgb(48, 62, 72),
                    1,
                    0.72f,
                    0.26f};
        case 2:
            return {rgb(226, 128, 72),
                    rgb(250, 214, 150),
                    rgb(255, 244, 200),
                    rgb(246, 206, 160),
                    {rgb(214, 150, 110), rgb(200, 120, 76), rgb(228, 164, 96), rgb(240, 186, 112)},
                    0.45f,
                    0.1f,
                    rgb(170, 110, 70),
                    rgb(78, 128, 72),
                    rgb(52, 96, 52),
                    2,
                    0.3f,
                    0.3f};
        default:
            return {rgb(88, 156, 222),
                    rgb(222, 238, 226),
                    rgb(255, 250, 220),
                    rgb(206, 226, 220),
                    {rgb(140, 178, 160), rgb(104, 156, 112), rgb(78, 136, 80), rgb(98, 160, 78)},
                    0.6f,
                    0.35f,
                    rgb(168, 124, 82),
                    rgb(38, 100, 58),
                    rgb(24, 70, 40),
                    0,
                    0.78f,
                    0.3f};
    }
}

// Height of layer `layer`'s skyline at x (0..1), as a fraction of the picture from the top.
float Skyline(const Look& look, int layer, float x) {
    // Nearer layers start lower: 0.42, 0.54, 0.66 and 0.78 of the height for layers 0 to 3.
    const float base = 0.42f + 0.12f * float(layer);
    const float scale = 2.0f + float(layer) * 1.3f;
    float h = 0;
    // Nearer skylines are also flatter: with roughness 1 the first octave has 0.16 for layer 0 and
    // about 0.07 for layer 3.
    float amplitude = 0.16f * look.roughness / (1.0f + 0.45f * float(layer));
    float frequency = scale;
    for (int octave = 0; octave < 4; ++octave) {
        // The offsets by layer read a different stretch of the noise for each, so the skylines
        // don't repeat one outline.
        float n = engine::Mathf::PerlinNoise(x * frequency + float(layer) * 17.3f, float(layer) * 3.1f + 0.5f);
        // Folds the noise around its middle, which turns smooth swells into creases: 0.5 becomes
        // 1, the summit, while 0.9 becomes 0.2. `ridge` says how much of the folded value is used.
        if (look.ridge > 0) n = engine::Mathf::Lerp(n, 1.0f - std::abs(n * 2 - 1), look.ridge);
        h += (n - 0.5f) * amplitude;
        amplitude *= 0.5f;
        frequency *= 2.1f;
    }
    // Rows count downward, so a hill is raised by subtracting.
    return base - h;
}

// Pixels lie row by row from the top. `at` does not check its coordinates; `blend` drops points
// outside the picture, which lets props hang over the sides without clipping of their own.
struct Canvas {
    int w, h;
    std::vector<Color> px;
    Color& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
    void blend(int x, int y, const Color& c, float alpha) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        Color& d = at(x, y);
        d = mix(d, c, alpha);
    }
};

void PaintSky(Canvas& c, const Look& look) {
    const float sunR = 0.07f * float(c.h);
    for (int y = 0; y < c.h; ++y) {
        const float t = float(y) / float(c.h);
        // The horizon colour is reached at 0.55 of the height and kept below that. The power holds
        // the top colour longer: halfway there, only about 0.38 of the horizon colour is mixed in.
        const Color sky = mix(look.skyTop, look.skyHorizon, std::pow(std::min(t / 0.55f, 1.0f), 1.4f));
        for (int x = 0; x < c.w; ++x) {
            const float dx = float(x) - look.sunX * float(c.w), dy = float(y) - look.sunY * float(c.h);
            const float d = std::sqrt(dx * dx + dy * dy);
            Color p = sky;
            // The share starts at 0.55 in the centre and has fallen to about 0.2 at 3.5 sun radii.
            p = mix(p, look.sun, std::exp(-d / (sunR * 3.5f)) * 0.55f);  // the glow
            // The disc is solid up to 1.5 pixels inside its radius and fades out over those last
            // pixels, which smooths its rim.
            p = mix(p, look.sun, std::clamp((sunR - d) / 1.5f, 0.0f, 1.0f));
            c.at(x, y) = p;
        }
    }
    // A few soft clouds.
    for (int y = 0; y < c.h / 2; ++y)
        for (int x = 0; x < c.w; ++x) {
            // Both coordinates are divided by the height, so clouds keep their shape in a wider
            // picture. The larger factors on `v` below flatten them into streaks.
            const float u = float(x) / float(c.h), v = float(y) / float(c.h);
            const float n = engine::Mathf::PerlinNoise(u * 3.2f, v * 9.0f) * 0.7f +
                            engine::Mathf::PerlinNoise(u * 8.0f + 3, v * 20.0f) * 0.3f;
            // Noise under 0.58 leaves clear sky and 0.83 gives full cover. The last factor thins
            // the clouds downward, to about a fifth at half the height, where the loop ends.
            const float cover = std::clamp((n - 0.58f) * 4.0f, 0.0f, 1.0f) * (1.0f - v * 1.6f);
            if (cover > 0) c.blend(x, y, {1, 1, 1, 1}, cover * 0.75f);
        }
}

void PaintLayers(Canvas& c, const Look& look) {
    // Each layer is filled down to the bottom edge and then covered by the next nearer one, so no
    // sky shows between them.
    for (int layer = 0; layer < 4; ++layer) {
        // The haze takes 0.55, 0.38, 0.21 and 0.04 of the colour from the farthest layer to the
        // nearest.
        const Color far = mix(look.layers[size_t(layer)], look.haze, 0.55f - 0.17f * float(layer));
        for (int x = 0; x < c.w; ++x) {
            const float top = Skyline(look, layer, float(x) / float(c.w)) * float(c.h);
            for (int y = std::max(0, int(top)); y < c.h; ++y) {
                const float depth = (float(y) - top) / float(c.h);
                Color p = mix(far, scaled(look.layers[size_t(layer)], 0.82f), depth * 1.6f);
                // Snow caps on the peaks of the mountains.
                if (look.propsKind == 1 && layer < 3 && depth < 0.05f + 0.02f * float(layer))
                    p = mix(p, rgb(250, 252, 255), 0.9f);
                // The row the skyline cuts through is covered only in part: with `top` at 100.25,
                // row 100 gets 0.75 and the rows below get 1. Without it the outline would show
                // steps.
                const float edge = std::clamp(float(y) - top + 1, 0.0f, 1.0f);
                c.blend(x, y, p, edge);
            }
        }
    }
}

// The track: a band that winds from the foreground to the last hills.
void PaintTrack(Canvas& c, const Look& look) {
    // `bottom` lies a little below the picture, so `t` ends near 0.93 instead of 1.
    const float horizon = 0.72f, bottom = 1.02f;
    for (int y = int(horizon * float(c.h)); y < c.h; ++y) {
        const float t = (float(y) / float(c.h) - horizon) / (bottom - horizon);  // 0 far, 1 near
        const float centre = 0.52f + 0.16f * std::sin(t * 4.2f + 0.6f) * (1 - t * 0.5f);
        // The square makes the band open up quickly toward the viewer: half its width is 0.006 of
        // the picture far away and about 0.095 at `t` 0.9.
        const float half = 0.006f + 0.11f * t * t;
        for (int x = 0; x < c.w; ++x) {
            const float u = float(x) / float(c.w);
            // Distance from the centre line in half widths. The band is opaque to about 0.98,
            // fades out by 1.15, and is darkened from 0.92 on.
            const float d = std::abs(u - centre) / half;
            if (d > 1.15f) continue;
            Color p = mix(look.track, scaled(look.track, 1.15f), engine::Mathf::PerlinNoise(u * 60, t * 30));
            if (d > 0.92f) p = scaled(p, 0.8f);  // its edges
            c.blend(x, y, p, std::clamp((1.15f - d) * 6.0f, 0.0f, 1.0f));
        }
    }
}

// `t` runs from 0 at the tip to 1 at the foot, and `tier` restarts three times on the way, which
// makes the skirts of branches. For a size of 100 the half width grows to about 14.7 just above a
// third of the height and drops back to about 8.1 just below it.
void PaintPine(Canvas& c, float x, float base, float size, const Look& look) {
    const int top = int(base - size), foot = int(base);
    for (int y = std::max(top, 0); y < std::min(foot, c.h); ++y) {
        const float t = (float(y) - float(top)) / size;
        const float tier = std::fmod(t * 3.0f, 1.0f);
        const float half = size * 0.26f * (0.35f + 0.65f * t) * (0.55f + 0.45f * tier);
        for (int px = int(x - half); px <= int(x + half); ++px) {
            const bool shade = float(px) > x;
            c.blend(px, y, shade ? look.propsDark : look.props, 1);
        }
    }
    // The trunk is drawn below `base`, an eighth or so of the tree's size.
    for (int y = foot; y < std::min(foot + int(size * 0.12f), c.h); ++y)
        for (int px = int(x - size * 0.03f); px <= int(x + size * 0.03f); ++px) c.blend(px, y, rgb(90, 60, 40), 1);
}

void PaintRock(Canvas& c, float x, float base, float size, const Look& look) {
    for (int y = int(base - size * 0.6f); y < int(base); ++y) {
        const float t = (float(y) - (base - size * 0.6f)) / (size * 0.6f);
        // The root gives a domed outline: a quarter of the way down the rock already has half its
        // full width. The first row can start a fraction above the top, since `int` cuts off
        // decimals, and without the `max` its negative `t` would make the root NaN.
        const float half = size * 0.5f * std::sqrt(std::max(t, 0.0f));
        for (int px = int(x - half); px <= int(x + half); ++px) {
            Color p = float(px) > x ? look.propsDark : look.props;
            if (t < 0.25f) p = rgb(248, 250, 255);
            c.blend(px, y, p, 1);
        }
    }
}

void PaintCactus(Canvas& c, float x, float base, float size, const Look& look) {
    const auto bar = [&](float x0, float x1, float y0, float y1) {
        for (int y = std::max(int(y0), 0); y < std::min(int(y1), c.h); ++y)
            for (int px = int(x0); px <= int(x1); ++px)
                c.blend(px, y, float(px) > (x0 + x1) * 0.5f ? look.propsDark : look.props, 1);
    };
    // The trunk comes first, then for each arm an upright and the bar that joins it to the trunk.
    // Both bars end level with the foot of their upright, so the two meet in a corner.
    const float w = size * 0.09f;
    bar(x - w, x + w, base - size, base);
    bar(x - size * 0.3f, x - size * 0.3f + w * 1.6f, base - size * 0.7f, base - size * 0.35f);
    bar(x - size * 0.3f, x, base - size * 0.42f, base - size * 0.35f);
    bar(x + size * 0.22f, x + size * 0.22f + w * 1.6f, base - size * 0.8f, base - size * 0.5f);
    bar(x, x + size * 0.3f, base - size * 0.57f, base - size * 0.5f);
}

void PaintProps(Canvas& c, const Look& look, int map) {
    // Back to front, so nearer props cover farther ones.
    for (int row = 0; row < 3; ++row) {
        const float base = (0.74f + 0.09f * float(row)) * float(c.h);
        const float size = float(c.h) * (0.07f + 0.08f * float(row));
        // Rows of 16, 12 and 8 props, growing larger and standing lower toward the viewer.
        const int count = 16 - row * 4;
        for (int i = 0; i < count; ++i) {
            // One noise value sets both the shift and the size of a prop. It depends only on the
            // map, the row and the place in it, so a map gets the same props each time.
            const float jitter = engine::Mathf::PerlinNoise(float(i) * 1.7f + float(map) * 5, float(row) * 2.3f);
            float x = (float(i) + 0.5f + (jitter - 0.5f) * 0.8f) / float(count) * float(c.w);
            // Keep the track clear.
            const float trackAt = (0.52f + 0.16f * std::sin((base / float(c.h) - 0.72f) / 0.3f * 4.2f + 0.6f)) *
                                  float(c.w);
            // The clearing widens with the track, to 0.05, 0.11 and 0.17 of the width on either
            // side. `trackAt` repeats the curve constants of `PaintTrack`, so a change to the bend
            // there has to be made here too.
            if (std::abs(x - trackAt) < float(c.w) * (0.05f + 0.06f * float(row))) continue;
            const float s = size * (0.75f + jitter * 0.5f);
            switch (look.propsKind) {
                case 1: PaintRock(c, x, base, s, look); break;
                case 2: PaintCactus(c, x, base, s, look); break;
                default: PaintPine(c, x, base, s, look); break;
            }
        }
    }
}

// A soft darkening toward the corners, so captions over the picture stay readable.
void Vignette(Canvas& c) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float u = float(x) / float(c.w) - 0.5f, v = float(y) / float(c.h) - 0.5f;
            // The middle of a side loses about 0.22 of its brightness. A corner would lose 0.45,
            // but the clamp stops at 0.35.
            const float k = 1.0f - std::clamp((u * u + v * v) * 0.9f, 0.0f, 0.35f);
            Color& p = c.at(x, y);
            p = {p.r * k, p.g * k, p.b * k, 1};
        }
}

std::shared_ptr<engine::ui::Texture> Render(int map, int width, int height) {
    const Look look = LookOf(map);
    Canvas c{width, height, std::vector<Color>(size_t(width) * size_t(height))};
    // Each pass paints over the ones before, so this order is the depth order. The darkening comes
    // last because it has to reach everything.
    PaintSky(c, look);
    PaintLayers(c, look);
    PaintTrack(c, look);
    PaintProps(c, look, map);
    Vignette(c);
    auto texture = std::make_shared<engine::ui::Texture>(width, height);
    uint8_t* out = texture->pixels();
    for (const Color& p : c.px) {
        *out++ = uint8_t(std::clamp(p.r, 0.0f, 1.0f) * 255.0f + 0.5f);
        *out++ = uint8_t(std::clamp(p.g, 0.0f, 1.0f) * 255.0f + 0.5f);
        *out++ = uint8_t(std::clamp(p.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        *out++ = 255;
    }
    texture->markChanged();
    return texture;
}

using Painting = std::map<std::array<int, 3>, std::shared_future<std::shared_ptr<engine::ui::Texture>>>;

// Entries are not removed, so each size asked for keeps its textures for the whole run. The
// futures are shared ones because a plain future gives up its result at the first `get`.
Painting& Paintings() {
    static Painting painted;
    return painted;
}

}  // namespace

bool Painted(int map, int width, int height) {
    // `find` rather than `[]`, so that asking leaves no empty slot behind. A zero wait only polls:
    // a picture still being painted counts as not painted.
    const auto found = Paintings().find({std::clamp(map, 0, kPictures - 1), width, height});
    return found != Paintings().end() && found->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<engine::ui::Texture> Paint(int map, int width, int height) {
    map = std::clamp(map, 0, kPictures - 1);
    // A new key gets an empty future, and `valid()` then tells a painting never begun from one
    // that is running or finished.
    auto& slot = Paintings()[{map, width, height}];
    if (!slot.valid()) {
        // Wraps a picture painted right here in a future, so that later calls read it the same way
        // as one from `PaintAhead`.
        std::promise<std::shared_ptr<engine::ui::Texture>> painted;
        painted.set_value(Render(map, width, height));
        slot = painted.get_future().share();
    }
    // Blocks while a worker is still painting this picture.
    return slot.get();
}

// Painting touches nothing but its own canvas, so the three can be painted on other cores.
void PaintAhead(int width, int height) {
    for (int map = 0; map < kPictures; ++map) {
        auto& slot = Paintings()[{map, width, height}];
        // The future has to be kept: one from `std::async` waits for its task when it is
        // destroyed, so dropping it would paint the pictures one after another while the caller
        // stands still.
        if (!slot.valid()) slot = std::async(std::launch::async, Render, map, width, height).share();
    }
}

}  // namespace game::LandscapePainter
