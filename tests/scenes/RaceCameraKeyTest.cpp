// The race scene's cameras on the keys: once the start is over, key C goes to the first-person
// camera, at the rider's head, at the first press and back at the next.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "game/camera/FirstPersonEye.h"
#include "game/race/GameManager.h"
#include "game/race/StartAnimation.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"

namespace {

TEST(RaceCameraKey, KeyCSwitchesToTheFirstPersonCameraAtTheFirstPressAndBack) {
    engine::PreferencesStore::openInMemory();
    {
        engine::Engine e;
        game::GameData::SetCurrentMissionStars(0, 0, 1);
        game::GameData::SetCurrentBicycleIndex(6);  // a mountain bike, which has the first-person view
        const game::SceneList list(
            game::SceneContext::Open(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &e.scenes()));
        list.Register(e.scenes());
        e.scenes().loadScene(int(game::SceneId::Race));
        e.runFrames(9 * 50, 0.02);
        game::GameManager& race = *game::GameManager::Agent;
        ASSERT_TRUE(race.SA->isAnimOver);
        auto& input = e.service<engine::Input>();
        const auto tapC = [&] {
            input.simulateKeyDown(engine::Key::C);
            e.runFrame(0.02);
            input.simulateKeyUp(engine::Key::C);
            e.runFrame(0.02);
        };
        tapC();
        EXPECT_TRUE(race.FPCamera->activeInHierarchy());
        const auto* eye = race.FPCamera->getComponentInChildren<engine::Camera>();
        ASSERT_NE(eye, nullptr);
        EXPECT_TRUE(eye->enabled());
        EXPECT_FALSE(race.TPCamera->activeSelf());
        // The eye is the rider's, not the frame's: at the head, well over the frame.
        auto* placed = eye->gameObject().getComponent<game::FirstPersonEye>();
        ASSERT_NE(placed, nullptr);
        ASSERT_NE(placed->Head(), nullptr);
        const engine::Transform& bicycle = race.CurrentBicycle->transform();
        EXPECT_LT(glm::length(eye->transform().position() - placed->Head()->position()), 0.3f);
        EXPECT_GT(glm::dot(eye->transform().position() - bicycle.position(), bicycle.up()), 1.0f);
        tapC();
        EXPECT_FALSE(race.FPCamera->activeSelf());
        EXPECT_TRUE(race.TPCamera->activeSelf());
    }
    engine::PreferencesStore::close();
}

}  // namespace
