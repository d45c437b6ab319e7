// The race scene as the game opens it: scene 2 adds the saved map's environment, the three
// bicycles are spawned on their start marks, and a race after a first star runs headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/GreyscaleEffect.h"
#include "engine/ui/Button.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "game/camera/BicycleCamera.h"
#include "game/race/GameManager.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/NameTag.h"
#include "game/race/StartAnimation.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// The engine is left to each test as a local. It is therefore destroyed when the test body ends,
// before TearDown closes the preferences it may still use.
class RaceScene : public ::testing::Test {
protected:
    void SetUp() override { engine::PreferencesStore::openInMemory(); }
    void TearDown() override { engine::PreferencesStore::close(); }

    // Scene 2 through the game's scene list, and its first frame.
    static void Open(engine::Engine& e, const game::SceneList& list) {
        // The scenes must be registered before one is loaded by its number. Tests save their map,
        // mission and stars before calling this, because the race is built from those values.
        list.Register(e.scenes());
        e.scenes().loadScene(int(game::SceneId::Race));
        e.runFrame(0.02);
    }
    // The context is tied to this engine's scene manager, so a scene list made from it belongs
    // with that engine; the tests declare the engine first.
    static game::SceneContext Context(engine::Engine& e) {
        return game::SceneContext::Open(fs::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &e.scenes());
    }
};

TEST_F(RaceScene, ARaceAfterAStarRunsWithThreeBicyclesOnTheSavedMission) {
    engine::Engine e;
    // A fixed seed makes the random choices of the race, and so the distances checked below,
    // repeat from run to run.
    engine::Random::InitState(1);
    game::GameData::SetCurrentMapIndex(1);
    game::GameData::SetCurrentMissionIndex(3);
    game::GameData::SetCurrentBicycleIndex(6);
    // With a star saved, the race starts without the how-to-ride panel, which would otherwise stop
    // the clock. AFirstRaceShowsHowToRideAndWaitsForIt saves none and gets the panel.
    game::GameData::SetCurrentMissionStars(2, 1, 3);
    const game::SceneList list(Context(e));
    Open(e, list);
    ASSERT_NE(e.scenes().loadedScene(4), nullptr) << "the snow environment is added";
    // The environment is loaded next to the race scene, which must remain the active one.
    EXPECT_EQ(e.scenes().activeScene()->name(), "Game");
    game::GameManager* race = game::GameManager::Agent.get();
    ASSERT_TRUE(race && race->CurrentBicycle && race->AI1 && race->AI2);
    EXPECT_EQ(GameObject::findObjectsOfType<game::BicycleController>().size(), 3u);
    GameObject* start = GameObject::find("PlayerStart");
    ASSERT_NE(start, nullptr);
    // One frame has already run, so the bicycle may have moved a little from its mark; half a unit
    // allows for that.
    EXPECT_LT(glm::distance(race->CurrentBicycle->transform().position(), start->transform().position()), 0.5f);
    GameObject* camera = GameObject::findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, race->TPCamera.get());
    EXPECT_FALSE(camera->getComponent<engine::GreyscaleEffect>()->enabled());
    // Two tags for three bicycles.
    EXPECT_EQ(GameObject::findObjectsOfType<game::NameTag>().size(), 2u);

    // Copies of the positions, not references, so that the later distances are measured from where
    // the bicycles stood at the start.
    const engine::Vec3 ai1 = race->AI1->transform().position();
    const engine::Vec3 player = race->CurrentBicycle->transform().position();
    // The keys ride although the HUD's pedal buttons are bound: using them hands the bicycle over.
    e.service<engine::Input>().simulateKeyDown(engine::Key::UpArrow);
    // 350 frames are seven seconds, one short of the countdown, so the held key must not have
    // moved the bicycle beyond the slack left for settling.
    for (int frame = 0; frame < 7 * 50; ++frame) e.runFrame(0.02);
    EXPECT_EQ(e.time().timeScale(), 1);
    EXPECT_FALSE(race->SA->isAnimOver) << "the countdown lasts 8 s";
    EXPECT_LT(glm::distance(race->CurrentBicycle->transform().position(), player), 1.5f) << "the keys wait for it";
    EXPECT_LT(glm::distance(race->AI1->transform().position(), ai1), 1.5f) << "so do the computer riders";
    // Five more seconds bring the total to about twelve. The countdown ends at eight, which leaves
    // some four seconds to ride the five units asked for below.
    for (int frame = 0; frame < 5 * 50; ++frame) e.runFrame(0.02);
    EXPECT_TRUE(race->SA->isAnimOver);
    EXPECT_TRUE(game::GameplayUIManager::Agent->GameplayUIPanel->activeSelf());
    EXPECT_GT(glm::distance(race->AI1->transform().position(), ai1), 5.0f) << "AI1 rides off";
    EXPECT_GT(glm::distance(race->CurrentBicycle->transform().position(), player), 5.0f) << "the player rides off";
    // A bicycle that had dropped through the ground would by now be far below its start. Five
    // units leave room for a track that slopes down.
    for (const auto& bicycle : {race->CurrentBicycle, race->AI1, race->AI2})
        EXPECT_GT(bicycle->transform().position().y, start->transform().position().y - 5) << bicycle->name();
}

// The store is empty, so there is no star yet. That is the condition for the tutorial panel, which
// holds the race at time scale 0 until it is closed.
TEST_F(RaceScene, AFirstRaceShowsHowToRideAndWaitsForIt) {
    engine::Engine e;
    const game::SceneList list(Context(e));
    Open(e, list);
    game::GameplayUIManager* hud = game::GameplayUIManager::Agent.get();
    ASSERT_TRUE(hud && hud->TutorialPanel);
    EXPECT_TRUE(hud->TutorialPanel->activeInHierarchy());
    // The frames still run while game time stands still, so the countdown must not have moved on.
    for (int frame = 0; frame < 20; ++frame) e.runFrame(0.02);
    EXPECT_EQ(e.time().timeScale(), 0);
    EXPECT_FALSE(game::GameManager::Agent->SA->isAnimOver);
    GameObject* close = GameObject::find("CloseTutorial");
    ASSERT_NE(close, nullptr);
    // Clicks the button through its component, with no pointer involved. The frames that follow
    // let the click take effect.
    close->getComponent<engine::ui::Button>()->click();
    for (int frame = 0; frame < 5; ++frame) e.runFrame(0.02);
    EXPECT_EQ(e.time().timeScale(), 1);
    EXPECT_FALSE(hud->TutorialPanel->activeInHierarchy());
    EXPECT_FALSE(game::GameManager::Agent->SA->isAnimOver) << "the countdown runs from here";
    // 405 frames are 8.1 seconds, just over the countdown's eight. Time spent reading the tutorial
    // does not count towards them.
    for (int frame = 0; frame < 8 * 50 + 5; ++frame) e.runFrame(0.02);
    EXPECT_TRUE(game::GameManager::Agent->SA->isAnimOver);
}

TEST_F(RaceScene, TheHopButtonJumpsAndTheRKeyPutsTheBicycleBack) {
    engine::Engine e;
    game::GameData::SetCurrentMissionStars(0, 0, 1);
    const game::SceneList list(Context(e));
    Open(e, list);
    // One second lets the bicycle settle on its wheels, so the height taken next is its resting
    // height. The countdown is still running, so the hop and the reset are tested before the
    // start.
    for (int frame = 0; frame < 50; ++frame) e.runFrame(0.02);
    game::BicycleController& bike = *game::GameManager::Agent->playerBicycle;
    auto* hop = game::GameplayUIManager::Agent->mButtonBHop->getComponent<game::MobileButtonHandler>();
    ASSERT_TRUE(hop);
    const float standing = bike.transform().position().y;
    hop->Press();
    // The peak over half a second is kept, because the bicycle may already be on its way down when
    // the last frame is read.
    float highest = standing;
    for (int frame = 0; frame < 25; ++frame) {
        e.runFrame(0.02);
        highest = std::max(highest, bike.transform().position().y);
    }
    hop->Release();
    EXPECT_GT(highest, standing + 0.2f) << "the hop button jumps";
    // Checked just before the key is pressed, so the count of 1 that follows can come only from
    // the key and not from the hop.
    EXPECT_EQ(bike.respawnCount, 0);
    e.service<engine::Input>().simulateKeyDown(engine::Key::R);
    e.runFrame(0.02);
    EXPECT_EQ(bike.respawnCount, 1);
    // The cause is a C string, so it is compared by its characters; EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(bike.lastRespawnCause, "key R");
}

}  // namespace

namespace {

TEST_F(RaceScene, TheFlipButtonsStartTheFrontAndBackFlipsWhileTheBicycleMayStunt) {
    engine::Engine e;
    game::GameData::SetCurrentMissionStars(0, 0, 1);
    const game::SceneList list(Context(e));
    Open(e, list);
    // Nine seconds take the race past its eight-second countdown.
    for (int frame = 0; frame < 9 * 50; ++frame) e.runFrame(0.02);
    game::BicycleController& bike = *game::GameManager::Agent->playerBicycle;
    auto* camera = game::GameManager::Agent->TPCamera->getComponent<game::BicycleCamera>();
    ASSERT_NE(camera, nullptr);
    for (const char* name : {"FrontFlip", "BackFlip"}) {
        GameObject* button = GameObject::find(name);
        ASSERT_NE(button, nullptr) << name;
        // The flag is written by hand just before each click, so the test does not depend on
        // whether the bicycle happens to be in the air.
        bike.CanStunt = false;
        button->getComponent<engine::ui::Button>()->click();
        e.runFrame(0.02);
        EXPECT_FALSE(camera->stuntStarted) << name << ": the bicycle may not stunt on the ground";
        bike.CanStunt = true;
        button->getComponent<engine::ui::Button>()->click();
        e.runFrame(0.02);
        EXPECT_TRUE(camera->stuntStarted) << name;
        // Two seconds are enough for the flip to finish. The camera's flag must be clear again, or
        // the refusal checked at the start of the next button's pass would fail.
        for (int frame = 0; frame < 2 * 50; ++frame) e.runFrame(0.02);
        EXPECT_FALSE(camera->stuntStarted) << name << ": cleared when the flip completes";
    }
}

}  // namespace
