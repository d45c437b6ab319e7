#pragma once
// A race controller and HUD set up as the race scene sets them up, on a store in memory: the
// follow camera, the sound player, the start countdown's flag, the name-tag pools and, when asked,
// a real mission (its start marks and the riders' paths) to race on.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/audio/MyAudioManager.h"
#include "game/bicycle/BicycleController.h"
#include "game/camera/BicycleCamera.h"
#include "game/content/BicycleCatalog.h"
#include "game/level/LevelScene.h"
#include "game/race/GameManager.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/NameTag.h"
#include "game/race/RiderNamePool.h"
#include "game/race/StartAnimation.h"
#include "game/state/GameData.h"

namespace racetest {

namespace fs = std::filesystem;
using engine::GameObject;

inline const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";

inline game::NameTag& MakeNameTag() {
    engine::ui::UiBuilder ui;
    GameObject& canvas = ui.canvas("PlayerNameUI");
    auto& tag = canvas.addComponent<game::NameTag>();
    tag.FlagImage = &ui.image("FlagImage", canvas.transform(), {36, 24}, {1, 1, 1, 1});
    tag.PlayerName = &ui.text("PlayerName", canvas.transform(), "", 20, {140, 32});
    return tag;
}

class RaceSetUp : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        engine_.emplace();
        // The race adds its map's environment scene; here the test builds the mission itself.
        for (int scene = 3; scene <= 5; ++scene)
            engine_->scenes().registerScene(scene, "Environment", [](engine::Scene&) {});
        ASSERT_TRUE(catalog_.Load(kContent / "bicycles")) << catalog_.errorText();
    }
    void TearDown() override {
        engine_.reset();
        engine::PreferencesStore::close();
    }

    // The saved choices the race reads when it is created.
    static void Choose(int map, int mission, int bicycle, int stars) {
        game::GameData::SetCurrentMapIndex(map);
        game::GameData::SetCurrentMissionIndex(mission);
        game::GameData::SetCurrentBicycleIndex(bicycle);
        game::GameData::SetCurrentMissionStars(0, 0, stars);
    }

    // The mission's environment, as the race's own environment scene would hold it.
    void BuildMission(int map, int mission) {
        const auto built = game::LevelScene::Build(map, mission, kContent);
        ASSERT_EQ(built.error, "");
    }

    // The controller, not yet active: its scene values can still be changed before `Activate`.
    game::GameManager& Prepare() {
        GameObject& camera = GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        camera.addComponent<game::BicycleCamera>();
        GameObject& object = GameObject::create("GameManager");
        object.setActive(false);
        auto& race = object.addComponent<game::GameManager>();
        for (const auto& bicycle : catalog_.bicycles()) race.mBicycles.push_back(&bicycle);
        race.TPCamera = &camera;
        race.SA = &GameObject::create("StartAnimation").addComponent<game::StartAnimation>();
        race.myAudioManager = &game::MyAudioManager::addTo(GameObject::create("Audio"));
        race.PlayerNameUI = MakeNameTag;
        race.Flags = game::RiderNamePool::Flags(4);
        race.AINames = game::RiderNamePool::Names();
        race.AIFollowObj = {&GameObject::create("AI1FollowObj"), &GameObject::create("AI2FollowObj")};
        race.SpeedmeterUI = [](game::BicycleController&) -> GameObject& { return GameObject::create("SpeedUI"); };
        return race;
    }

    // Creates the controller and the HUD after it, and runs the first frame (their first activations).
    game::GameManager& Activate(game::GameManager& race) {
        race.gameObject().setActive(true);
        GameObject& canvas = GameObject::create("GameplayUI");
        canvas.setActive(false);
        hud_ = &canvas.addComponent<game::GameplayUIManager>();
        hud_->GM = &race;
        hud_->TutorialPanel = &GameObject::create("TutorialPanel", &canvas.transform());
        hud_->TutorialPanel->setActive(false);
        hud_->GameplayUIPanel = &GameObject::create("GameplayUIPanel", &canvas.transform());
        canvas.setActive(true);
        engine_->runFrame(0.02);
        return race;
    }

    game::GameManager& Race() { return Activate(Prepare()); }

    static game::BicycleController& Controller(const engine::Ref<GameObject>& bicycle) {
        return *bicycle->getComponent<game::BicycleController>();
    }
    float TimeScale() { return engine_->time().timeScale(); }
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine_->runFrame(0.02);
    }

    std::optional<engine::Engine> engine_;
    game::BicycleCatalog catalog_;
    game::GameplayUIManager* hud_ = nullptr;
};

}  // namespace racetest
