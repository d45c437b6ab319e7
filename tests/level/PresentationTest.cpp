// The environment's small components: the world bend handed to the shaders, the spinning pickups,
// and the mission switch that leaves exactly one level live.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/level/CurvedWorld.h"
#include "game/level/LevelDetail.h"
#include "game/level/LevelScene.h"
#include "game/level/MapLevels.h"
#include "game/level/Rotate.h"

namespace {

using engine::Vec3;
using engine::Vec4;

TEST(CurvedWorld, HandsTheScaledCurvatureAndDistanceToTheShaders) {
    struct Case {
        Vec3 curvature;
        float unit;
        Vec4 expected;
    };
    const Case cases[] = {
        {{0, 0.5f, 0}, 1000, {0, 0.0005f, 0, 0}}, {{1, 2, 3}, 0, {1, 2, 3, 0}}, {{0, -4, 0}, 2, {0, -2, 0, 0}}};
    for (const Case& c : cases) {
        engine::Engine engine;
        auto& bend = engine::GameObject::create("Bend").addComponent<game::CurvedWorld>();
        bend.Curvature = c.curvature;
        bend.CurvatureScaleUnit = c.unit;
        bend.Distance = 42;
        engine.runFrame(0.02);
        auto& globals = engine.service<engine::Renderer>().globals();
        const Vec4 v = globals.getVector("_Curvature");
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v[i], c.expected[i]) << i;
        EXPECT_FLOAT_EQ(globals.getFloat("_Distance"), 42);
    }
}

TEST(Rotate, SpinsAHundredDegreesASecondAboutTheVertical) {
    engine::Engine engine;
    engine::GameObject& coin = engine::GameObject::create("Coin");
    coin.transform().setEulerAngles(Vec3(0, 30, 0));
    coin.addComponent<game::Rotate>();
    engine.runFrames(25, 0.02);
    // Every frame turns it, the first included: 0.5 s.
    EXPECT_NEAR(coin.transform().eulerAngles().y, 30 + 50, 0.01f);
}

TEST(MapLevels, ShowingAnotherMissionHandsOverTheLevelDetail) {
    engine::Engine engine;
    const auto built = game::LevelScene::Build(1, 2, std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content");
    ASSERT_EQ(built.error, "");
    ASSERT_NE(built.levels, nullptr);
    EXPECT_EQ(built.levels->CurrentLevelIndex, 2);
    EXPECT_EQ(game::LevelDetail::Agent->gameObject().name(), "Mission_2");

    built.levels->ShowLevel(5);
    EXPECT_EQ(game::LevelDetail::Agent->gameObject().name(), "Mission_5");
    EXPECT_EQ(engine::GameObject::findObjectsOfType<game::LevelDetail>().size(), 1u);
    engine::GameObject* path = engine::GameObject::find("Waypoint1_");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->transform().parent()->gameObject().name(), "Mission_5");
    // Out of range clamps to the last mission.
    built.levels->ShowLevel(99);
    EXPECT_EQ(built.levels->CurrentLevelIndex, 7);
    EXPECT_EQ(game::LevelDetail::Agent->gameObject().name(), "Mission_7");
}

TEST(MapLevels, ShowingALevelBuiltBeforeMakesItsDetailTheLiveOneAgain) {
    engine::Engine engine;
    const auto built = game::LevelScene::Build(0, 1, std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content");
    ASSERT_EQ(built.error, "");
    built.levels->ShowLevel(4);
    ASSERT_EQ(game::LevelDetail::Agent->gameObject().name(), "Mission_4");
    // Mission 1 was built when the environment opened; showing it again must not leave the
    // hidden mission 4 in charge of the progress path.
    built.levels->ShowLevel(1);
    ASSERT_TRUE(game::LevelDetail::Agent);
    EXPECT_EQ(game::LevelDetail::Agent->gameObject().name(), "Mission_1");
    EXPECT_TRUE(game::LevelDetail::Agent->gameObject().activeInHierarchy());
}

}  // namespace
