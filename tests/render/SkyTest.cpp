// The sky drawn behind everything: its gradient, the bands of distant hills standing on the
// horizon and the clouds, with the clouds worked out per corner (vertex-lit levels) or per pixel.
#include "tests/render/RenderFixture.h"

namespace {

using engine::Color;
using engine::Rgba8;
using engine::Vec3;

class SkyTest : public test::RenderFixture {
public:
    // A camera at the origin looking level along +Z (or `pitch` degrees, negative up) at an
    // empty world: every pixel is sky. Green overhead, blue round the horizon and below.
    engine::Camera& skyCamera(float pitch = 0) {
        engine::Camera& c = makeCamera();
        c.setClearFlags(engine::ClearFlags::Skybox);
        c.transform().setEulerAngles(Vec3(pitch, 0, 0));
        engine::RenderSettings& s = renderer().settings();
        s.skyTopColor = {0, 1, 0, 1};
        s.skyHorizonColor = {0, 0, 1, 1};
        s.skyBottomColor = {0, 0, 1, 1};
        return c;
    }
    // Sky about 0.09 rad above the horizon, and the top rows (about 0.5 rad up) of a 60 degree view.
    static Rgba8 justAboveHorizon(const engine::Image& image) { return image.average(0.2f, 0.415f, 0.8f, 0.43f); }
    static Rgba8 topRows(const engine::Image& image) { return image.average(0.0f, 0.0f, 1.0f, 0.03f); }
};

TEST_F(SkyTest, GradientRunsFromTheHorizonColourUpToTheTopColour) {
    skyCamera();
    const auto image = frame();
    const Rgba8 low = justAboveHorizon(image), high = topRows(image);
    EXPECT_GT(low.b, 150) << low;
    EXPECT_GT(high.g, low.g + 80) << high << " over " << low;
}

// Red where the band shows its colour (its upper part: the lower is hazed into the horizon's blue).
int RedPixels(const engine::Image& image) {
    int red = 0;
    for (const Rgba8& p : image.pixels()) red += p.r > p.b ? 1 : 0;
    return red;
}

TEST_F(SkyTest, RangeStandsOnTheHorizonAndLeavesTheSkyAboveIt) {
    skyCamera();
    engine::RenderSettings::SkyRange& r = renderer().settings().farRange;
    r.color = r.summitColor = {1, 0, 0, 1};
    r.haze = 0;
    for (auto shape : {engine::RenderSettings::RangeShape::Hills, engine::RenderSettings::RangeShape::Peaks,
                       engine::RenderSettings::RangeShape::Mesas}) {
        r.shape = shape;
        r.height = 0.4f;
        const auto image = frame();
        keep(image, "sky-range");
        EXPECT_GT(RedPixels(image), kWidth * kHeight / 40) << int(shape);
        const Rgba8 high = topRows(image), below = image.average(0.0f, 0.52f, 1.0f, 1.0f);
        EXPECT_LT(high.r, 20) << int(shape) << ": " << high;
        EXPECT_LT(below.r, 20) << int(shape) << ": " << below;
        r.height = 0;
        EXPECT_EQ(RedPixels(frame()), 0) << int(shape) << ": no range, no red";
    }
}

TEST_F(SkyTest, NearRangeIsDrawnOverTheFarOne) {
    skyCamera();
    engine::RenderSettings& s = renderer().settings();
    // A low red far band wholly behind a taller white near one: no red is left.
    s.farRange.height = 0.1f;
    s.nearRange.height = 0.45f;
    s.farRange.haze = s.nearRange.haze = 0;
    s.farRange.color = s.farRange.summitColor = {1, 0, 0, 1};
    s.nearRange.color = s.nearRange.summitColor = {1, 1, 1, 1};
    const auto image = frame();
    int white = 0;
    for (const Rgba8& p : image.pixels()) white += p.r > 150 && p.g > 150 ? 1 : 0;
    EXPECT_GT(white, kWidth * kHeight / 40);
    EXPECT_EQ(RedPixels(image), 0);
    s.nearRange.height = 0;
    EXPECT_GT(RedPixels(frame()), 0);
}

TEST_F(SkyTest, CloudsCoverTheSkyOverheadAsTheirCoverGrows) {
    skyCamera(-80);
    engine::RenderSettings& s = renderer().settings();
    for (bool perVertex : {true, false}) {
        renderer().quality().setVertexLighting(perVertex);
        s.cloudColor = s.cloudShadeColor = {1, 1, 1, 1};
        s.cloudCover = 0;
        const Rgba8 clear = center(frame());
        EXPECT_TRUE(test::near(clear, 0, 255, 0, 40)) << perVertex << ": " << clear;
        s.cloudCover = 1;
        const auto image = frame();
        keep(image, perVertex ? "sky-clouds-vertex" : "sky-clouds-pixel");
        const Rgba8 overcast = center(image);
        EXPECT_GT(overcast.r, 200) << perVertex << ": " << overcast;
        EXPECT_GT(overcast.b, 200) << perVertex << ": " << overcast;
        s.cloudCover = 0.5f;
        // Half cover: clouds and clear sky side by side, not one flat colour.
        const auto broken = frame();
        int cloudy = 0, clearSky = 0;
        for (const Rgba8& p : broken.pixels()) {
            if (p.r > 180) ++cloudy;
            if (p.r < 60) ++clearSky;
        }
        EXPECT_GT(cloudy, 100) << perVertex;
        EXPECT_GT(clearSky, 100) << perVertex;
    }
}

}  // namespace
