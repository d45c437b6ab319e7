// The settings screen over a race: its volumes act on the race's own sounds, Esc goes back to the
// pause panel without resuming, and the computer riders get their off-screen hiding.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScenarioRunner.h"
#include "engine/ui/Slider.h"
#include "game/audio/MyAudioManager.h"
#include "game/bicycle/BicycleController.h"
#include "game/race/GameManager.h"
#include "game/race/GameplayUIManager.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/settings/CustomCullingMask.h"
#include "game/settings/RAMCheck.h"
#include "game/settings/SettingsScreen.h"
#include "game/settings/VolumeControl.h"
#include "game/state/GameData.h"

namespace {

using engine::GameObject;
using engine::ui::ScenarioRunner;

// Fixture that loads the race scene on in-memory preferences. `race` is only borrowed from the
// scene. The engine is declared before the scene list, so it is built first and destroyed last;
// `list` was opened with a pointer to the engine's scenes, so keep that order.
class SettingsInRace : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        engine::Random::InitState(1);
        // A fixed reading of 8192 stands in for the real machine, so the dust expectation below
        // does not depend on where the test runs. The source is static, which is why TearDown
        // clears it.
        game::RAMCheck::memorySource = [] { return int64_t(8192); };
        game::GameData::SetCurrentMissionStars(0, 0, 1);  // no first-race tutorial
        // The two volumes differ so that a source given the wrong one is noticed. They must be
        // stored before the scene loads, since the first test expects them already applied.
        game::GameData::SetSFXVolume(0.25f);
        game::GameData::SetMusicVolume(0.5f);
        list = std::make_unique<game::SceneList>(
            game::SceneContext::Open(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &e.scenes()));
        list->Register(e.scenes());
        e.scenes().loadScene(int(game::SceneId::Race));
        e.runFrames(3, 0.02);
        race = game::GameManager::Agent.get();
        ASSERT_NE(race, nullptr);
    }
    void TearDown() override {
        game::RAMCheck::memorySource = nullptr;
        engine::PreferencesStore::close();
    }
    // Press and release each get a frame of their own, so one tap advances the engine by two
    // frames, 0.04 s in all.
    void tap(engine::Key key) {
        e.service<engine::Input>().simulateKeyDown(key);
        e.runFrame(0.02);
        e.service<engine::Input>().simulateKeyUp(key);
        e.runFrame(0.02);
    }
    engine::AudioSource* music() const { return game::MyAudioManager::instance->BGMAudioSource.get(); }

    engine::Engine e;
    std::unique_ptr<game::SceneList> list;
    game::GameManager* race = nullptr;
};

TEST_F(SettingsInRace, TheStoredVolumesReachTheRacesSoundsAndTheSliderActsOnAllOfThem) {
    auto* volumes = GameObject::findObjectOfType<game::VolumeControl>();
    ASSERT_NE(volumes, nullptr);
    ASSERT_TRUE(volumes->AllMiscAudio.has_value());
    // More than two sources guarantees that the loops below also cover effects, not just the
    // music.
    ASSERT_GT(race->AllAudio.size(), 2u);
    for (const auto& source : race->AllAudio)
        EXPECT_FLOAT_EQ(source->volume(), source.get() == music() ? 0.5f : 0.25f) << source->gameObject().name();
    // Moving the slider is the only action here; no change operation is called. The music source
    // goes from 0.5 to 0.75 with the rest, because it is in the race's list too.
    volumes->SFXVolumeslider->setValue(0.75f);
    for (const auto& source : race->AllAudio) EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    EXPECT_FLOAT_EQ(game::GameData::GetSFXVolume(), 0.75f);
}

TEST_F(SettingsInRace, EscClosesTheScreenBackToThePausePanelAndTheRaceStaysHeld) {
    // 500 frames of 0.02 s make 10 s of race time.
    e.runFrames(500, 0.02);  // past the countdown
    tap(engine::Key::Escape);
    auto* hud = game::GameplayUIManager::Agent.get();
    ASSERT_TRUE(hud->Paused());
    ScenarioRunner::findObject("SettingsButton")->getComponent<engine::ui::Button>()->click();
    e.runFrames(2, 0.02);
    auto* screen = GameObject::findObjectOfType<game::SettingsScreen>();
    ASSERT_TRUE(screen->isOpen());
    // This press must be used up by the screen alone. If the pause panel saw it too, the race
    // would resume and the time scale would leave 0.
    tap(engine::Key::Escape);
    EXPECT_FALSE(screen->isOpen());
    EXPECT_TRUE(hud->Paused()) << "the same Esc does not resume the race";
    EXPECT_EQ(e.time().timeScale(), 0);
    tap(engine::Key::Escape);
    EXPECT_FALSE(hud->Paused());
}

TEST_F(SettingsInRace, TheDevicesClassSwitchesTheBicyclesDustAndTheComputerRidersAreWatched) {
    for (const auto* bicycle : {&race->CurrentBicycle, &race->AI1, &race->AI2})
        EXPECT_TRUE((*bicycle)->getComponent<game::BicycleController>()->isParticleOn)
            << "an 8 GB machine rides with dust";
    for (const auto* rider : {&race->AI1, &race->AI2}) {
        auto masks = (*rider)->getComponentsInChildren<game::CustomCullingMask>(true);
        ASSERT_EQ(masks.size(), 1u);
        // Each mask has to point at the rider it sits under; a mask holding the other rider would
        // pass the count above.
        EXPECT_EQ(masks.front()->bicycle.get(), rider->get());
    }
    EXPECT_TRUE(race->CurrentBicycle->getComponentsInChildren<game::CustomCullingMask>(true).empty());
}

}  // namespace
