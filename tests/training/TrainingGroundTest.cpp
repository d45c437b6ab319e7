// The training ground as the game opens it: scene 6 with the stunt park, the player's bicycle on
// the start mark, the flips of the training ground, the one nitro burst, the camera key and the
// time limit with its warning, its pop-up and its extension.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/bicycle/BicycleController.h"
#include "game/race/DistanceTravelled.h"
#include "game/race/TimerController.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"
#include "game/training/TrainingManager.h"
#include "game/training/TrainingUIManager.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;
using game::GameData;
using game::TrainingManager;
using game::TrainingUIManager;

constexpr double kFrame = 0.02;

// The engine is not built in SetUp but in Open, so a test can first store the bicycle index or the
// training time that the scene is to start with. The preferences stay open across several calls of
// Open, which lets a test make a second visit with what the first one saved.
class TrainingGround : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        // A fixed seed makes the random numbers the same on each run.
        engine::Random::InitState(1);
    }
    void TearDown() override {
        // The list was built with a pointer to the engine's scenes, so it goes before the engine,
        // and the store closes after both.
        list_.reset();
        engine_.reset();
        engine::PreferencesStore::close();
    }

    // Opens scene 6 afresh, as the loader does on every visit.
    void Open() {
        list_.reset();
        // Resetting first destroys the old engine before the new one is constructed; a plain
        // assignment would have both alive for a moment.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        list_ = std::make_unique<game::SceneList>(
            game::SceneContext::Open(fs::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &engine_->scenes()));
        list_->Register(engine_->scenes());
        engine_->scenes().loadScene(int(game::SceneId::Training));
        // One frame runs here so that the scene's objects are in place for the caller. It also
        // takes up to 0.02 s off the countdown, which the tolerances below allow for.
        engine_->runFrame(kFrame);
    }
    void Run(double seconds) {
        // Adding a half rounds to the nearest frame, so a quotient just under a whole number does
        // not lose one: 0.5 s gives 25 frames.
        for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) engine_->runFrame(kFrame);
    }
    engine::Input& input() { return engine_->service<engine::Input>(); }
    // The press and the release take a frame each, so a tap costs 0.04 s of frame time.
    void Tap(engine::Key key) {
        input().simulateKeyDown(key);
        engine_->runFrame(kFrame);
        input().simulateKeyUp(key);
        engine_->runFrame(kFrame);
    }
    // These helpers dereference the scene's Agents, so they may be called only after Open.
    TrainingManager& Training() { return *TrainingManager::Agent; }
    TrainingUIManager& Hud() { return *TrainingUIManager::Agent; }
    game::BicycleController& Bicycle() { return *Training().playerBicycle; }
    game::TimerController& Timer() { return *Hud().getComponent<game::TimerController>(); }
    float TimeScale() { return engine_->time().timeScale(); }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<game::SceneList> list_;
};

TEST_F(TrainingGround, OpensWithThePlayersBicycleAloneOnTheStartMarkAndTheClockRunning) {
    // Stored before Open, because the scene picks its bicycle while it opens.
    GameData::SetCurrentBicycleIndex(3);
    Open();
    ASSERT_TRUE(TrainingManager::Agent && TrainingUIManager::Agent);
    EXPECT_EQ(GameObject::findObjectsOfType<game::BicycleController>().size(), 1u) << "no computer riders";
    GameObject* start = GameObject::find("PlayerStart");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(glm::distance(Bicycle().transform().position(), start->transform().position()), 0.5f);
    EXPECT_EQ(Bicycle().gameObject().getComponent<game::DistanceTravelled>(), nullptr) << "no race progress";
    EXPECT_TRUE(Bicycle().inTraining);
    EXPECT_EQ(TimeScale(), 1) << "no start hold";
    Run(0.5);
    // No training time is stored here, so this also fixes the default at one minute: 60 less the
    // half second just run.
    EXPECT_NEAR(Timer().RawTimeCountDown, 59.5f, 0.05);
    // Only the minutes and whole seconds are compared; 59.5 shows as 59, not rounded up to 60.
    EXPECT_EQ(Hud().TimerText->text().substr(0, 5), "00:59");
}

// Ridden straight from the start with the pedal held: over the small kicker, then off the big
// air ramp with air enough for a front flip (1.5 s), landed on the landing without a crash.
TEST_F(TrainingGround, TheBigAirRampGivesAFrontFlipItsAirTimeAndTheLandingTakesIt) {
    Open();
    input().simulateKeyDown(engine::Key::UpArrow);
    bool flipped = false;
    float top = 0;
    for (int i = 0; i < int(11 / kFrame); ++i) {
        engine_->runFrame(kFrame);
        top = std::max(top, Bicycle().transform().position().y);
        // The bound on z passes over any earlier jump, so the flip is kept for the big ramp, and
        // flipped limits the ride to one press of X.
        if (!flipped && Bicycle().CanStunt && Bicycle().transform().position().z > -25) {
            // Held in the air, the pedal key would pitch the bicycle on its own.
            input().simulateKeyUp(engine::Key::UpArrow);
            input().simulateKeyDown(engine::Key::X);
            engine_->runFrame(kFrame);
            input().simulateKeyUp(engine::Key::X);
            flipped = true;
        }
    }
    EXPECT_TRUE(flipped);
    EXPECT_GT(top, 5) << "the big air ramp";
    EXPECT_EQ(GameData::GetFrontFlipsPerformed(), 1);
    // The count covers the whole ride, so a crash at the kicker, the ramp or the landing would
    // show here with its cause.
    EXPECT_EQ(Bicycle().respawnCount, 0) << Bicycle().lastRespawnCause;
}

TEST_F(TrainingGround, TheHalfPipesWallThrowsARiderUpAndOutWithoutACrash) {
    Open();
    // The bicycle is set down away from the start mark, turned 20 degrees so that it heads mostly
    // along +z and a little along +x.
    Bicycle().transform().setPositionAndRotation(Vec3(-50, 0, -44), engine::rotation::euler(0, 20, 0));
    input().simulateKeyDown(engine::Key::UpArrow);
    float top = 0;
    for (int i = 0; i < int(7 / kFrame); ++i) {
        engine_->runFrame(kFrame);
        top = std::max(top, Bicycle().transform().position().y);
    }
    EXPECT_GT(top, 2) << "up the wall";
    EXPECT_EQ(Bicycle().respawnCount, 0) << Bicycle().lastRespawnCause;
}

TEST_F(TrainingGround, APennyFarthingCarriesTheFirstPersonCameraHighOnItsFrame) {
    GameData::SetCurrentBicycleIndex(17);
    Open();
    // The camera place checked below belongs to this kind of bicycle, so the test stops if index
    // 17 is another kind.
    ASSERT_TRUE(Bicycle().isPennyFarthing);
    Run(0.2);
    GameObject* camera = Training().FPCamera.get();
    ASSERT_NE(camera, nullptr);
    // As a child of the bicycle the camera moves with it, and the local position below is its
    // offset from the bicycle. It is the penny-farthing place that FirstPersonPlace gives.
    EXPECT_EQ(camera->transform().parent(), &Bicycle().transform());
    EXPECT_EQ(camera->transform().localPosition(), Vec3(0, 18.5f, 5));
}

TEST_F(TrainingGround, OneMinuteWarnsAtSixSecondsLeftAndEndsUnderOneWithThePopUp) {
    GameData::SetTrainingTime(1);
    Open();
    // The steps fall on either side of the two limits. After 53.8 s about 6.2 s are left and there
    // is no warning; 0.4 s later 5.8 s are left and it shows. At 58.8 s about 1.2 s are left and
    // play goes on; at 59.2 s, with 0.8 s left, the pop-up is up.
    Run(53.8);
    EXPECT_FALSE(Hud().TimeDone->activeSelf());
    Run(0.4);
    EXPECT_TRUE(Hud().TimeDone->activeSelf()) << Timer().RawTimeCountDown;
    Run(4.6);
    EXPECT_FALSE(Hud().TimeupPopup->activeSelf()) << Timer().RawTimeCountDown;
    EXPECT_EQ(TimeScale(), 1);
    Run(0.4);
    EXPECT_TRUE(Hud().TimeupPopup->activeSelf()) << "about 59 s after the start";
    EXPECT_FALSE(Hud().TimeDone->activeSelf());
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_FALSE(Timer().inTraining);
    EXPECT_LT(Timer().RawTimeCountDown, 1);
}

TEST_F(TrainingGround, AnExtensionSetsFiveMinutesEachTimeAndTheNextVisitKeepsThem) {
    GameData::SetTrainingTime(1);
    Open();
    // Runs past the end on purpose: the pop-up sets the time scale to 0 after about 59 s, so the
    // remaining frames change nothing.
    Run(59.5);
    ASSERT_TRUE(Hud().TimeupPopup->activeSelf());
    Hud().TimeExtended();
    EXPECT_FLOAT_EQ(Timer().RawTimeCountDown, 300);
    EXPECT_FALSE(Hud().TimeupPopup->activeSelf());
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FLOAT_EQ(GameData::GetTrainingTime(), 5);
    Run(10);
    EXPECT_NEAR(Timer().RawTimeCountDown, 290, 0.05) << "counting again";
    // With 290 s left, adding five minutes would give 590; the expected 300 shows that the clock
    // is set afresh.
    Hud().TimeExtended();
    EXPECT_FLOAT_EQ(Timer().RawTimeCountDown, 300) << "set, not added";

    // A new engine and scene start from the stored 5 minutes, not from the 1 minute set at the
    // top.
    Open();
    EXPECT_NEAR(Timer().RawTimeCountDown, 300, 0.05);
}

TEST_F(TrainingGround, WhilePausedTheCountdownStandsStill) {
    Open();
    Run(2);
    Tap(engine::Key::Escape);
    ASSERT_TRUE(Hud().Paused());
    EXPECT_FALSE(Hud().GameplayUIPanel->activeSelf());
    EXPECT_EQ(TimeScale(), 0);
    // Read after the tap is over, so the frames of the tap itself do not count against the pause.
    const float left = Timer().RawTimeCountDown;
    // Longer than the whole minute, so a clock that still ran would have brought up the pop-up.
    Run(70);
    EXPECT_FLOAT_EQ(Timer().RawTimeCountDown, left);
    EXPECT_FALSE(Hud().TimeupPopup->activeSelf());
    Tap(engine::Key::Escape);
    EXPECT_FALSE(Hud().Paused());
    Run(1);
    // The extra 0.02 s is a frame of the second tap, which already runs with the game going again.
    EXPECT_NEAR(Timer().RawTimeCountDown, left - 1.02f, 0.05);
}

}  // namespace
