// The showcase scene drawn headless: lit, shadowed, fogged geometry under a sky.
#include <cstdio>

#include "game/scenes/showcase/RenderShowcase.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Rgba8;

TEST(Showcase, HeadlessScreenshotShowsSkyGroundAndBicycle) {
    engine::Engine e;
    auto& r = e.service<engine::Renderer>();
    ASSERT_EQ(r.openHeadless(640, 360), "");
    game::RenderShowcase::build();
    e.runFrame(1.0 / 60.0);
    const std::string path = std::string(BIKESTUNT_BINARY_DIR) + "/render-showcase.png";
    std::remove(path.c_str());
    ASSERT_EQ(r.captureScreenshot(path), "");
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {0};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');

    const engine::Image image = r.renderToImage();
    // Sky at the top: blue dominant and bright.
    const Rgba8 sky = image.average(0.0f, 0.0f, 1.0f, 0.08f);
    EXPECT_GT(sky.b, sky.r) << sky;
    EXPECT_GT(sky.b, 150) << sky;
    // Ground at the bottom: not sky-coloured.
    const Rgba8 ground = image.average(0.0f, 0.9f, 1.0f, 1.0f);
    EXPECT_LT(ground.b, ground.r + 10) << ground;
    EXPECT_GT(r.stats().drawCalls, 5);
    EXPECT_GT(r.stats().triangles, 1000u);

    // Shadows and fog are in the picture: turning each off changes it where they were.
    auto changed = [&image](const engine::Image& other, bool brighter) {
        int n = 0;
        for (size_t i = 0; i < image.pixels().size(); ++i) {
            const Rgba8 a = image.pixels()[i], b = other.pixels()[i];
            const int before = a.r + a.g + a.b, after = b.r + b.g + b.b;
            n += brighter ? after > before + 45 : std::abs(after - before) > 45;
        }
        return n;
    };
    r.quality().setShadowDistance(0);
    EXPECT_GT(changed(r.renderToImage(), true), 1000) << "shadows darken the ground near the riders";
    r.settings().fog = false;
    r.quality().setLevel(3);
    EXPECT_GT(changed(r.renderToImage(), false), 5000) << "the fog veils the distance";
}

}  // namespace
