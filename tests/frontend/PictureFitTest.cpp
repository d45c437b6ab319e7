// Full-screen pictures keep their proportions on every window shape, and the stage camera shows
// the width of a 16:9 screen on narrower ones.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/CoverPicture.h"
#include "game/frontend/StageCamera.h"

namespace {

TEST(CoverPicture, CutsTheSameFromBothSidesOfTheLongerAxisOnly) {
    struct Case {
        engine::Vec2 picture, area;
        engine::ui::Rect expected;
    };
    const Case cases[] = {
        {{1600, 900}, {1280, 720}, {{0, 0}, {1, 1}}},             // same shape: nothing cut
        {{1600, 900}, {2560, 1080}, {{0, 0.125f}, {1, 0.875f}}},  // 64:27: top and bottom cut
        {{1600, 900}, {1024, 768}, {{0.125f, 0}, {0.875f, 1}}},   // 4:3: the sides cut
        {{1600, 900}, {0, 720}, {{0, 0}, {1, 1}}},                // no area yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.x << "x" << c.area.y);
        const engine::ui::Rect uv = game::CoverPicture::CroppedUv(c.picture, c.area);
        EXPECT_NEAR(uv.min.x, c.expected.min.x, 1e-3f);
        EXPECT_NEAR(uv.min.y, c.expected.min.y, 1e-3f);
        EXPECT_NEAR(uv.max.x, c.expected.max.x, 1e-3f);
        EXPECT_NEAR(uv.max.y, c.expected.max.y, 1e-3f);
        // What is shown has the area's proportions.
        if (c.area.x > 0) {
            EXPECT_NEAR(uv.width() * c.picture.x / (uv.height() * c.picture.y), c.area.x / c.area.y, 1e-3f);
        }
    }
}

TEST(StageCamera, NarrowScreensSeeTheWidthOfAWideOne) {
    const float wide = game::StageCamera::kWideAspect;
    const auto halfWidth = [](float fov, float aspect) { return std::tan(fov * 0.5f * 3.14159265f / 180) * aspect; };
    EXPECT_FLOAT_EQ(game::StageCamera::FieldOfViewFor(36, wide), 36);
    EXPECT_FLOAT_EQ(game::StageCamera::FieldOfViewFor(36, 21.0f / 9), 36);
    for (const float aspect : {16.0f / 10, 4.0f / 3}) {
        const float fov = game::StageCamera::FieldOfViewFor(36, aspect);
        EXPECT_GT(fov, 36);
        EXPECT_NEAR(halfWidth(fov, aspect), halfWidth(36, wide), 1e-4f);
    }
}

}  // namespace
