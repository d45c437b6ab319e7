#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Texture.h"
#include "engine/ui/UiBatch.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Panels, icons and captions of two faces drawn in turn share one draw; a vertex samples the
// slot its texture went to, so a glyph never reads another face's atlas.
TEST(UiBatchRuns, PlainPicturesAndTwoAtlasesShareARunUntilATextureDoesNotFit) {
    Texture icons(8, 8), otherPicture(8, 8);
    Texture regular(8, 8, Texture::Format::Alpha8), bold(8, 8, Texture::Format::Alpha8),
        third(8, 8, Texture::Format::Alpha8);
    const Vec2 c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    QuadStyle plain, picture, glyph;
    glyph.mode = kModeGlyphs;
    UiBatch batch;
    auto modeOfLast = [&] { return batch.vertices().back().mode; };

    batch.quad(c, plain, nullptr);
    EXPECT_EQ(modeOfLast(), kModePlain);
    batch.quad(c, picture, &icons);
    EXPECT_EQ(modeOfLast(), kModePicture);
    batch.quad(c, glyph, &regular);
    EXPECT_EQ(modeOfLast(), kModeGlyphs);
    batch.quad(c, glyph, &bold);
    EXPECT_EQ(modeOfLast(), kModeGlyphsB);
    batch.quad(c, glyph, &regular);
    EXPECT_EQ(modeOfLast(), kModeGlyphs);
    batch.quad(c, plain, nullptr);
    batch.quad(c, picture, &icons);
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_EQ(batch.runs()[0].texture, &icons);
    EXPECT_EQ(batch.runs()[0].glyphs[0], &regular);
    EXPECT_EQ(batch.runs()[0].glyphs[1], &bold);
    EXPECT_EQ(batch.runs()[0].count, 7u * 6u);

    batch.quad(c, glyph, &third);  // no free atlas slot
    ASSERT_EQ(batch.runs().size(), 2u);
    EXPECT_EQ(modeOfLast(), kModeGlyphs);
    EXPECT_EQ(batch.runs()[1].glyphs[0], &third);
    batch.quad(c, picture, &otherPicture);  // the new run has no picture yet
    batch.quad(c, picture, &icons);         // but only room for one
    ASSERT_EQ(batch.runs().size(), 3u);
    EXPECT_EQ(batch.runs()[1].texture, &otherPicture);
    EXPECT_EQ(batch.runs()[2].texture, &icons);
    EXPECT_EQ(batch.runs()[2].first, batch.runs()[1].first + batch.runs()[1].count);
}

float area(const UiBatch& batch) {
    float total = 0;
    const auto& v = batch.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        total += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                          (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
                 0.5f;
    return total;
}

// A turned widget and a partial fill inside a scroll view's viewport are cut to it, not drawn over
// what lies around the view.
TEST(UiBatchClip, TurnedQuadsAndFillsAreCutToTheClip) {
    const Vec2 diamond[4] = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};  // a square of area 200
    QuadStyle style;
    UiBatch batch;
    batch.quad(diamond, style, nullptr);
    EXPECT_NEAR(area(batch), 200, 1e-3);

    batch.clear();
    batch.setClip({{0, -100}, {100, 100}});
    batch.quad(diamond, style, nullptr);
    EXPECT_NEAR(area(batch), 100, 1e-3);
    for (const UiVertex& v : batch.vertices()) EXPECT_GE(v.x, -1e-4f);

    batch.clear();
    batch.setClip({{0, 0}, {5, 5}});
    const std::vector<Vec2> fill{{0, 0}, {-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    batch.fan(fill, {0, 0}, {1, 0}, {0, 1}, {10, 10}, style, nullptr);
    EXPECT_NEAR(area(batch), 25, 1e-3);

    batch.setClip({{50, 50}, {60, 60}});  // wholly outside: nothing
    const size_t before = batch.vertices().size();
    batch.quad(diamond, style, nullptr);
    batch.fan(fill, {0, 0}, {1, 0}, {0, 1}, {10, 10}, style, nullptr);
    EXPECT_EQ(batch.vertices().size(), before);
}

}  // namespace
