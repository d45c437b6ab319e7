// Training play on a bare bicycle that floats where it is put (no gravity, no wheels), so only the
// test decides when it may stunt: the training ground's flips, which swipe starts which, how they
// chain, what they pay, the one nitro burst of a visit and the camera key.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "game/bicycle/BicycleController.h"
#include "game/race/BicycleBehaviour.h"
#include "game/race/FlipMove.h"
#include "game/state/GameData.h"
#include "game/training/TrainingManager.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::Flip;
using game::FlipMove;
using game::GameData;
using game::TrainingManager;

// StuntMove is called directly with a flip index and a pitch e, without a bicycle. The X turn
// added to e ends on a whole number of turns: 10 + 710 and 350 + 370 both make 720, 10 - 10 makes
// 0, and 10 + 350 makes 360. Index 7 shows that a number past the known flips gets the same turn
// as index 3.
TEST(TrainingFlips, AFrontFlipIsAWholeTurnAndSideFlipsTurnTwiceInOneAndAHalfSeconds) {
    struct Case {
        int index;
        float e;
        Vec3 rotation;
        float duration;
        engine::RotateMode mode;
    };
    using engine::RotateMode;
    for (const Case& c : {Case{0, 10, {710, 0, 0}, 1.5f, RotateMode::FastBeyond360},
                          {0, 350, {370, 0, 0}, 1.5f, RotateMode::FastBeyond360},
                          {1, 10, {-10, 0, 0}, 1.0f, RotateMode::FastBeyond360},
                          {2, 10, {350, 720, 0}, 1.5f, RotateMode::WorldAxisAdd},
                          {3, 350, {10, -720, 0}, 1.5f, RotateMode::WorldAxisAdd},
                          {7, 0, {360, -720, 0}, 1.5f, RotateMode::WorldAxisAdd}}) {
        const FlipMove move = TrainingManager::StuntMove(c.index, c.e);
        EXPECT_EQ(move.rotation, c.rotation) << "flip " << c.index << " at " << c.e;
        EXPECT_FLOAT_EQ(move.duration, c.duration);
        EXPECT_EQ(move.mode, c.mode);
    }
}

// Several flags are set at once in some cases to fix which one wins. Fat goes before mountain,
// penny and premium; mountain before offroad; offroad before penny; penny before premium. The last
// case has no flag and gets the default place.
TEST(TrainingFlips, TheFirstPersonCameraSitsByTheBicyclesKindTestedInOrder) {
    engine::Engine e;
    auto& bicycle = GameObject::create("Bicycle").addComponent<game::BicycleController>();
    struct Case {
        bool fat, mountain, offroad, penny, premium;
        Vec3 place;
    };
    for (const Case& c : {Case{true, true, false, true, true, {0, 0, 0}},
                          {false, true, true, false, false, {0, 0, 0.24f}},
                          {false, false, true, true, false, {0, 0, 0.18f}},
                          {false, false, false, true, true, {0, 18.5f, 5}},
                          {false, false, false, false, true, {0, 0.5f, -0.1f}},
                          {false, false, false, false, false, {0, 0, 0.16f}}}) {
        bicycle.isFatBike = c.fat;
        bicycle.isMountainBike = c.mountain;
        bicycle.isOffroadBike = c.offroad;
        bicycle.isPennyFarthing = c.penny;
        bicycle.isPremium = c.premium;
        EXPECT_EQ(TrainingManager::FirstPersonPlace(bicycle), c.place);
    }
}

// Builds a manager, two plain objects as cameras and a bicycle by hand, without loading a scene.
// The tests set CanStunt themselves in place of a real jump.
class TrainingPlay : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        engine::Screen::setSize(1280, 720);
        engine_ = std::make_unique<engine::Engine>();
        GameObject& object = GameObject::create("TrainingManager");
        // Kept inactive while the manager is added and given its cameras, so both are set by the
        // time it becomes active.
        object.setActive(false);
        training_ = &object.addComponent<TrainingManager>();
        tp_ = &GameObject::create("TPCamera");
        fp_ = &GameObject::create("FPCamera");
        fp_->setActive(false);
        training_->TPCamera = tp_;
        training_->FPCamera = fp_;
        object.setActive(true);
        GameObject& bare = GameObject::create("Player");
        bare.addComponent<engine::BoxCollider>().setSize({0.4f, 1, 1.6f});
        bare.addComponent<engine::Rigidbody>().setUseGravity(false);
        bicycle_ = &bare.addComponent<game::BicycleController>();
        // The round figures make the nitro burst easy to read: torque goes from 100 to 160 and top
        // speed from 20 to 30.
        bicycle_->topSpeed = 20;
        bicycle_->torque = 100;
        pickups_ = &bare.addComponent<game::BicycleBehaviour>();
        // Five frames let the bicycle's components start before the manager is given the bicycle
        // and before a test sets CanStunt.
        Run(0.1);
        training_->playerBicycle = bicycle_;
        training_->CurrentBicycle = &bare;
    }
    void TearDown() override {
        engine_.reset();
        engine::PreferencesStore::close();
    }
    engine::Input& input() { return engine_->service<engine::Input>(); }
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine_->runFrame(0.02);
    }
    // Takes two frames, 0.04 s, which count towards the times in the tests. The key is down for a
    // single frame.
    void Press(engine::Key key) {
        input().simulateKeyDown(key);
        engine_->runFrame(0.02);
        input().simulateKeyUp(key);
        engine_->runFrame(0.02);
    }
    // The finger goes down in one frame and lifts in the next at from + travel; the third frame
    // lets the flip get under way. That makes 0.06 s in all. The tests give travel a small
    // sideways part as well, such as 20 across to 250 up, so the larger part must decide the
    // direction.
    void Swipe(Vec2 travel) {
        const Vec2 from{600, 300};
        input().simulateTouchBegin(0, from);
        engine_->runFrame(0.02);
        input().simulateTouchEnd(0, from + travel);
        engine_->runFrame(0.02);
        engine_->runFrame(0.02);
    }
    // The height of the forward vector: 0 when level, 1 or -1 when pointing straight up or down.
    // Upside down also reads 0, so the tests check the flip counters along with it.
    float Pitch() const { return bicycle_->transform().forward().y; }

    std::unique_ptr<engine::Engine> engine_;
    // These pointers own nothing. SetUp fills them for each test, and they must not be used once
    // TearDown has reset the engine.
    TrainingManager* training_ = nullptr;
    GameObject* tp_ = nullptr;
    GameObject* fp_ = nullptr;
    game::BicycleController* bicycle_ = nullptr;
    game::BicycleBehaviour* pickups_ = nullptr;
};

TEST_F(TrainingPlay, ASwipeUpFlipsForwardFrontFlipsChainAndABackFlipEndsTheJump) {
    bicycle_->CanStunt = true;
    Swipe({20, 250});
    EXPECT_GT(std::abs(Pitch()), 0.05f) << "pitching through a front flip";
    // A front flip lasts 1.5 s, and the frames of the swipe come on top, so it is over and counted
    // by now.
    Run(1.5);
    EXPECT_EQ(GameData::GetFrontFlipsPerformed(), 1);
    EXPECT_TRUE(bicycle_->CanStunt) << "a front flip leaves the jump open";
    EXPECT_LT(std::abs(Pitch()), 0.02f) << "a whole turn ends level";

    // CanStunt is not set again, so this second flip works only because the first left the jump
    // open.
    Press(engine::Key::X);
    Run(1.5);
    EXPECT_EQ(GameData::GetFrontFlipsPerformed(), 2);

    Swipe({-10, -250});
    Run(1.0);
    EXPECT_EQ(GameData::GetBackFlipsPerformed(), 1);
    EXPECT_FALSE(bicycle_->CanStunt) << "the back flip ends the jump's flips";
    Press(engine::Key::X);
    Swipe({20, 250});
    // Longer than a front flip, so one wrongly started by the key or the swipe would have been
    // counted by now.
    Run(1.6);
    EXPECT_EQ(GameData::GetFrontFlipsPerformed(), 2);

    // Two front flips and one back flip are paid, all at the same reward; the refused ones add
    // nothing.
    EXPECT_EQ(pickups_->coinsCollected, 3 * TrainingManager::kFlipReward) << "the visit's own count";
    EXPECT_EQ(GameData::GetTotalCoins(), 0) << "nothing is credited";
    // The test asks whether the key exists at all, which is stricter than finding a progress of 0.
    for (int counter = 0; counter < 7; ++counter)
        EXPECT_FALSE(engine::Prefs::HasKey("testmissionProgress_" + std::to_string(counter)))
            << "no daily mission moves, counter " << counter;
}

TEST_F(TrainingPlay, ASideFlipTurnsTwiceAboutTheVerticalInOneAndAHalfSecondsAndEndsTheJump) {
    bicycle_->CanStunt = true;
    const Vec3 before = bicycle_->transform().forward();
    Swipe({300, 20});
    // Times add up from the swipe: 0.06 + 0.3 + 1.06 makes 1.42 s, less the frame before the
    // finger lifted, so the 1.5 s flip is still running. A further 0.16 s takes it past the end.
    Run(0.3);
    EXPECT_LT(glm::dot(before, bicycle_->transform().forward()), 0.99f) << "turning";
    Run(1.06);
    EXPECT_EQ(GameData::GetRightFlipsPerformed(), 0) << "still turning at 1.4 s";
    Run(0.16);
    EXPECT_EQ(GameData::GetRightFlipsPerformed(), 1);
    // Two whole turns bring the bicycle back to its first heading, here to within about 2.6
    // degrees. No turn at all would pass as well, so the check at 0.3 s is needed to show that it
    // moved.
    EXPECT_GT(glm::dot(before, bicycle_->transform().forward()), 0.999f) << "two whole turns";
    EXPECT_FALSE(bicycle_->CanStunt);
    Press(engine::Key::M);
    Run(1.6);
    EXPECT_EQ(GameData::GetLeftFlipsPerformed(), 0) << "the jump's flips are over";
}

TEST_F(TrainingPlay, OnTheGroundNoSwipeOrKeyFlips) {
    bicycle_->CanStunt = false;
    for (engine::Key key : {engine::Key::X, engine::Key::Z, engine::Key::K, engine::Key::M}) Press(key);
    Swipe({20, 250});
    Run(1.6);
    // One sum covers the four counters, so a flip of any kind makes the test fail.
    EXPECT_EQ(GameData::GetFrontFlipsPerformed() + GameData::GetBackFlipsPerformed() +
                  GameData::GetLeftFlipsPerformed() + GameData::GetRightFlipsPerformed(),
              0);
}

TEST_F(TrainingPlay, BGivesOneFiveSecondBurstAVisitHoweverOftenItIsPressed) {
    Press(engine::Key::B);
    EXPECT_FLOAT_EQ(bicycle_->torque, 160);
    EXPECT_FLOAT_EQ(bicycle_->topSpeed, 30);
    Press(engine::Key::B);
    EXPECT_FLOAT_EQ(bicycle_->torque, 160) << "a second press adds nothing";
    // The two presses took 0.08 s, so this ends at about 4.9 s, just inside the burst; the next
    // 0.3 s goes beyond 5 s.
    Run(4.8);
    EXPECT_FLOAT_EQ(bicycle_->torque, 160);
    Run(0.3);
    EXPECT_FLOAT_EQ(bicycle_->torque, 100) << "the burst ends after 5 s without a race HUD";
    EXPECT_FLOAT_EQ(bicycle_->topSpeed, 20);
    Press(engine::Key::B);
    EXPECT_FLOAT_EQ(bicycle_->torque, 100) << "spent for the rest of the visit";
}

// SetUp leaves the follow camera on and the first-person one off. Both are checked after each
// press, so a press that turned on one camera without turning off the other would fail.
TEST_F(TrainingPlay, KeyCSwitchesBetweenTheFollowAndTheFirstPersonCamera) {
    Press(engine::Key::C);
    EXPECT_TRUE(fp_->activeSelf());
    EXPECT_FALSE(tp_->activeSelf());
    Press(engine::Key::C);
    EXPECT_FALSE(fp_->activeSelf());
    EXPECT_TRUE(tp_->activeSelf());
}

}  // namespace
