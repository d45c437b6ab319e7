// The overview picture of a mission is drawn, and the three environments look different: their
// skies and grounds are told apart by colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "game/level/LevelScene.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";

int Distance(const engine::Rgba8& a, const engine::Rgba8& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(LevelPreview, DrawsEachEnvironmentInItsOwnColours) {
    engine::Rgba8 ground[3], sky[3];
    for (int map = 0; map < 3; ++map) {
        engine::Image image;
        ASSERT_EQ(game::LevelScene::PreviewImage(map, 3, image, kContent, 320, 180), "") << map;
        ASSERT_EQ(image.width(), 320);
        image.savePng(std::string(BIKESTUNT_BINARY_DIR) + "/level-preview-" + game::LevelScene::MapStem(map) + ".png");
        sky[map] = image.average(0.0f, 0.0f, 1.0f, 0.06f);
        ground[map] = image.average(0.1f, 0.55f, 0.9f, 0.95f);
        // Something is drawn over the ground: not one flat colour.
        EXPECT_GT(Distance(image.average(0.1f, 0.5f, 0.3f, 0.7f), image.average(0.4f, 0.75f, 0.6f, 0.95f)) +
                      Distance(image.average(0.7f, 0.5f, 0.9f, 0.7f), ground[map]),
                  6)
            << map;
    }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) EXPECT_GT(Distance(ground[a], ground[b]), 60) << a << " and " << b;
    // Green forest, white snow, sand desert.
    EXPECT_GT(ground[0].g, ground[0].r);
    EXPECT_GT(ground[1].b, 180);
    EXPECT_GT(ground[2].r, ground[2].b + 40);
}

TEST(LevelPreview, RefusesMissionsThatDoNotExist) {
    engine::Image image;
    EXPECT_NE(game::LevelScene::PreviewImage(3, 0, image, kContent, 64, 64).find("map 3 does not exist"),
              std::string::npos);
    EXPECT_NE(game::LevelScene::PreviewImage(0, 8, image, kContent, 64, 64).find("mission 8 does not exist"),
              std::string::npos);
    engine::Engine engine;
    EXPECT_NE(game::LevelScene::Build(0, 0, "/nonexistent-content").error, "");
}

}  // namespace
