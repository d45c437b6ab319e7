// Race play: swipes and the stunt keys to flips, the flips' angles from the bicycle's pitch, one
// payment per completed flip, and the nitro burst with the meter that drains under it and re-arms it.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/race/BicycleBehaviour.h"
#include "game/race/FlipMove.h"
#include "game/race/SwipeDetector.h"
#include "tests/race/RaceSetUp.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::Flip;
using game::FlipMove;
using game::SwipeDirection;
using racetest::RaceSetUp;

// Race play is checked at three depths. FlipMove::For is called as a plain table of turns,
// SwipeDetector is fed hand-made touches with a made-up clock, and RacePlay sends keys and touches
// through the engine's input into a running race. RacePlay then reads the outcome from the
// bicycle, the pickups, the nitro meter and the saved counters. Input takes effect when frames
// run, so its helpers run frames after each press or release, and the tests run on past a flip's
// or boost's length before they judge it.
TEST(FlipMoves, TurnFromThePitchTheFlipStartsAt) {
    struct Case {
        int index;
        float e;
        Vec3 rotation;
        float duration;
        engine::RotateMode mode;
    };
    using engine::RotateMode;
    // Flip 1 turns back by the starting pitch, so 10 gives -10. The side flips turn x by 360 less
    // the pitch, so 10 gives 350 and 350 gives 10, with a full turn about y: positive for 2,
    // negative for 3. Index 9 gets the same kind of turn as 3.
    for (const Case& c : {Case{1, 10, {-10, 0, 0}, 1.0f, RotateMode::FastBeyond360},
                          {1, 350, {-350, 0, 0}, 1.0f, RotateMode::FastBeyond360},
                          {0, 10, {620, 0, 0}, 1.5f, RotateMode::FastBeyond360},
                          {2, 10, {350, 360, 0}, 0.8f, RotateMode::WorldAxisAdd},
                          {3, 350, {10, -360, 0}, 0.8f, RotateMode::WorldAxisAdd},
                          {9, 0, {360, -360, 0}, 0.8f, RotateMode::WorldAxisAdd}}) {
        const FlipMove move = FlipMove::For(c.index, c.e);
        // Exact comparison works because these angles are whole numbers that a float holds
        // exactly.
        EXPECT_EQ(move.rotation, c.rotation) << "flip " << c.index << " at " << c.e;
        EXPECT_FLOAT_EQ(move.duration, c.duration);
        EXPECT_EQ(move.mode, c.mode);
    }
}

// Makes a touch with just a position and a phase. The time goes to Feed separately, so a test
// controls the clock.
engine::Touch At(Vec2 position, engine::TouchPhase phase) {
    engine::Touch touch;
    touch.position = position;
    touch.phase = phase;
    return touch;
}

TEST(Swipes, TakeTheLargerTravelMeasuredInScreenWidthsWithinHalfASecond) {
    struct Case {
        Vec2 travel;
        double seconds;
        SwipeDirection direction;
    };
    // For the travel of 100 by 90, dividing y by a 720 high screen would give 0.125 against 0.078
    // and turn it into an upward swipe. The time limit includes half a second itself: 0.5 counts
    // and 0.51 does not.
    for (const Case& c : {Case{{300, 40}, 0.2, SwipeDirection::Right},
                          {{-300, 40}, 0.2, SwipeDirection::Left},
                          {{20, 200}, 0.2, SwipeDirection::Up},
                          {{20, -200}, 0.2, SwipeDirection::Down},
                          // Both coordinates are divided by the width: 100 across beats 90 up.
                          {{100, 90}, 0.2, SwipeDirection::Right},
                          // No minimum length.
                          {{2, 0}, 0.1, SwipeDirection::Right},
                          {{300, 0}, 0.5, SwipeDirection::Right},
                          {{300, 0}, 0.51, SwipeDirection::None}}) {
        game::SwipeDetector swipe;
        const Vec2 from{400, 300};
        // The direction is given at the end of the touch; its start and the move halfway through
        // both return None.
        EXPECT_EQ(swipe.Feed(At(from, engine::TouchPhase::Began), 1280, 10), SwipeDirection::None);
        EXPECT_EQ(swipe.Feed(At(from + c.travel, engine::TouchPhase::Moved), 1280, 10 + c.seconds / 2),
                  SwipeDirection::None);
        EXPECT_EQ(swipe.Feed(At(from + c.travel, engine::TouchPhase::Ended), 1280, 10 + c.seconds), c.direction)
            << c.travel.x << "," << c.travel.y << " in " << c.seconds << " s";
    }
}

// A race released from its start hold, with the player on a bare bicycle that floats where it is
// put (no gravity, no wheels), so only the race decides when it may stunt.
class RacePlay : public RaceSetUp {
protected:
    // The base set-up runs first because it provides the engine and the HUD used below. The one
    // bicycle is then handed to the race, as its player and current bicycle, and to the HUD, so
    // that they all act on the same object.
    void SetUp() override {
        RaceSetUp::SetUp();
        // Swipes are measured against the screen width, so it is fixed here.
        engine::Screen::setSize(1280, 720);
        Choose(0, 0, 0, 1);
        race_ = &Race();
        GameObject& bare = GameObject::create("Player");
        bare.setTag("Player");
        bare.addComponent<engine::BoxCollider>().setSize({0.4f, 1, 1.6f});
        bare.addComponent<engine::Rigidbody>().setUseGravity(false);
        bicycle_ = &bare.addComponent<game::BicycleController>();
        // These are the values the nitro test expects back once a boost is over.
        bicycle_->topSpeed = 20;
        bicycle_->torque = 100;
        pickups_ = &bare.addComponent<game::BicycleBehaviour>();
        race_->playerBicycle = bicycle_;
        race_->CurrentBicycle = &bare;
        hud_->PlayerController = bicycle_;
        auto& fill = GameObject::create("NitroFill").addComponent<engine::ui::Image>();
        fill.setFillAmount(0);
        hud_->NitroFill.emplace_back(&fill);
        // Gives the new components a few frames to start before a test sends input.
        Run(0.1);
    }
    engine::Input& input() { return engine_->service<engine::Input>(); }
    // The key is held for one frame and released for another, so a second call is a new press.
    void Press(engine::Key key) {
        input().simulateKeyDown(key);
        engine_->runFrame(0.02);
        input().simulateKeyUp(key);
        engine_->runFrame(0.02);
    }
    // The touch lasts one 0.02 s frame, far inside the half second allowed. The frame after its
    // end gives a flip time to start turning before the test looks.
    void Swipe(Vec2 travel) {
        const Vec2 from{600, 300};
        input().simulateTouchBegin(0, from);
        engine_->runFrame(0.02);
        input().simulateTouchEnd(0, from + travel);
        engine_->runFrame(0.02);
        engine_->runFrame(0.02);
    }
    float Meter() const { return hud_->NitroFill[0]->fillAmount(); }

    game::GameManager* race_ = nullptr;
    game::BicycleController* bicycle_ = nullptr;
    game::BicycleBehaviour* pickups_ = nullptr;
};

TEST_F(RacePlay, ARightSwipeInTheAirTurnsARightSideFlipAndPaysItOnce) {
    ASSERT_EQ(TimeScale(), 1) << "the race runs";
    // The bicycle has no wheels to leave the ground with, so the test grants the permission to
    // stunt by hand.
    bicycle_->CanStunt = true;
    const Vec3 before = bicycle_->transform().forward();
    Swipe({300, 20});
    // A dot product under 0.999 means the bicycle has turned by more than about 2.6 degrees.
    EXPECT_LT(glm::dot(before, bicycle_->transform().forward()), 0.999f) << "turning";
    EXPECT_EQ(pickups_->coinsCollected, 0) << "paid when it completes";
    // A side flip takes 0.8 s, so it is complete after this and has paid.
    Run(0.9);
    EXPECT_EQ(pickups_->coinsCollected, game::GameManager::kFlipReward);
    EXPECT_EQ(game::GameData::GetRightFlipsPerformed(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("testmissionProgress_5"), 1);
    EXPECT_FALSE(bicycle_->CanStunt);

    // The first flip used up CanStunt, and nothing grants it again. Both a swipe and a key are
    // tried, so neither way in may skip the check.
    Swipe({300, 20});
    Press(engine::Key::M);
    Run(0.9);
    EXPECT_EQ(pickups_->coinsCollected, game::GameManager::kFlipReward) << "no second flip in the same jump";
    EXPECT_EQ(game::GameData::GetLeftFlipsPerformed(), 0);
}

TEST_F(RacePlay, TheStuntKeysFlipSidewaysAndAVerticalSwipeDoesNothing) {
    bicycle_->CanStunt = true;
    Swipe({10, 300});
    Press(engine::Key::X);
    Press(engine::Key::Z);
    // The longest flip takes 1.5 s, so a flip started by the swipe or by X or Z would have paid by
    // now.
    Run(1.6);
    EXPECT_EQ(pickups_->coinsCollected, 0);
    EXPECT_TRUE(bicycle_->CanStunt);
    // CanStunt is still set after the ignored input, so M can use it for a left flip.
    Press(engine::Key::M);
    Run(0.9);
    EXPECT_EQ(game::GameData::GetLeftFlipsPerformed(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("testmissionProgress_5"), 1) << "side flips share counter 5";
    EXPECT_EQ(pickups_->coinsCollected, game::GameManager::kFlipReward);
}

TEST_F(RacePlay, NitroAtTheStartBoostsFiveSecondsWhileTheMeterDrainsAndAFullMeterReArmsIt) {
    // The meter is empty here, yet the first press boosts: speed goes from 20 to 30 and torque
    // from 100 to 160.
    Press(engine::Key::B);
    EXPECT_FLOAT_EQ(bicycle_->topSpeed, 30) << "before the meter was ever full";
    EXPECT_FLOAT_EQ(bicycle_->torque, 160);
    Run(5.2);
    EXPECT_FLOAT_EQ(bicycle_->topSpeed, 20);
    EXPECT_FLOAT_EQ(bicycle_->torque, 100);
    Press(engine::Key::B);
    EXPECT_FLOAT_EQ(bicycle_->topSpeed, 20) << "spent until the meter is full again";

    // The refill is noticed in a later frame, which clears isNitroON, so some time has to run
    // before the next press.
    hud_->NitroFill[0]->setFillAmount(1);
    Run(0.1);
    EXPECT_FALSE(race_->isNitroON) << "a full meter re-arms it";
    Press(engine::Key::B);
    EXPECT_FLOAT_EQ(bicycle_->topSpeed, 30);
    EXPECT_TRUE(bicycle_->NitroBoost);
    // The press itself took 0.04 s, so 2.04 s have passed. The meter and NitroBoost end together
    // here, while the raised top speed runs on its own five seconds.
    Run(2.0);
    EXPECT_FLOAT_EQ(Meter(), 0) << "a full meter drains in 2 s";
    EXPECT_FALSE(bicycle_->NitroBoost);
    EXPECT_FLOAT_EQ(bicycle_->topSpeed, 30) << "while the boost lasts 5 s";
    // This brings the time since the press to 5.14 s, just past the boost's end.
    Run(3.1);
    EXPECT_FLOAT_EQ(bicycle_->topSpeed, 20);
}

TEST_F(RacePlay, PastTheFinishAFastBicycleBrakesAndASlowOneStopsDead) {
    hud_->OnPreMissionFinished();
    auto* body = bicycle_->getComponent<engine::Rigidbody>();
    // At 8 the bicycle is braked and its body stays free to move. At 3, below, its position is
    // frozen instead, so the switch lies somewhere between the two speeds.
    body->setVelocity({0, 0, 8});
    engine_->runFrame(0.02);
    EXPECT_TRUE(hud_->isLevelOver);
    EXPECT_EQ(bicycle_->rawCustomAccelerationAxis, -1);
    EXPECT_FALSE(engine::hasFlag(body->constraints(), engine::RigidbodyConstraints::FreezePosition));
    body->setVelocity({0, 0, 3});
    engine_->runFrame(0.02);
    EXPECT_TRUE(engine::hasFlag(body->constraints(), engine::RigidbodyConstraints::FreezePosition));
}

TEST_F(RacePlay, TheNitroFillBoosterFillsTheMeterOnceARace) {
    engine::ui::Button& button = GameObject::create("NitroBoosterBtn").addComponent<engine::ui::Button>();
    // The button must be set before the call, because filling the meter also disables it. That is
    // what keeps it to one use.
    hud_->NitroBoosterBtn = &button;
    hud_->NitroFillBooster();
    EXPECT_FLOAT_EQ(Meter(), 1);
    EXPECT_FALSE(button.interactable());
}

}  // namespace
