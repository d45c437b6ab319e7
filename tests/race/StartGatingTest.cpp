// Until a race's start presentation is over, the player's keys do nothing, the computer riders
// stand still and every bicycle is silent; the on-screen controls ride at once. Then the keys
// ride, the riders set off after their half-second to one-second delay, and the sound comes on.
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "tests/race/RaceSetUp.h"

namespace {

using racetest::RaceSetUp;

// Runs a whole race on a built mission and checks what may move or sound before and after
// `isAnimOver` is set. `SetUp` needs its order: the base opens the store and the engine, then the
// random seed is fixed and the choices are saved, all before a test creates the race that reads
// them. The tests feed in a key or an on-screen button, run frames, and read the result from
// `customAccelerationAxis` and the distance ridden.
class StartGating : public RaceSetUp {
protected:
    void SetUp() override {
        RaceSetUp::SetUp();
        engine::Random::InitState(3);
        Choose(0, 2, 0, 1);
        BuildMission(0, 2);
    }
    engine::Input& Keys() { return engine_->service<engine::Input>(); }
    static float Moved(const engine::Ref<engine::GameObject>& bicycle, const engine::Vec3& from) {
        return glm::distance(bicycle->transform().position(), from);
    }
};

TEST_F(StartGating, KeysRidersAndSoundWaitForTheEndOfTheStartPresentation) {
    game::GameManager& race = Race();
    ASSERT_TRUE(race.AI1 && race.AI2 && race.CurrentBicycle);
    ASSERT_FALSE(Controller(race.AI1).waypoint.empty()) << "the riders have their paths";
    const engine::Vec3 ai1 = race.AI1->transform().position(), ai2 = race.AI2->transform().position();
    const engine::Vec3 player = race.CurrentBicycle->transform().position();
    game::BicycleController& bike = Controller(race.CurrentBicycle);
    // The key stays down for the rest of the test, so the player sets off later without a new
    // press, as soon as the keys are let through.
    Keys().simulateKeyDown(engine::Key::UpArrow);
    Run(2);
    EXPECT_EQ(bike.customAccelerationAxis, 0) << "the keys are held back";
    EXPECT_LT(Moved(race.CurrentBicycle, player), 0.2f);
    EXPECT_LT(Moved(race.AI1, ai1), 0.2f);
    EXPECT_LT(Moved(race.AI2, ai2), 0.2f);
    EXPECT_FALSE(Controller(race.AI1).IsAiDelay || Controller(race.AI2).IsAiDelay);
    for (const auto& b : {race.CurrentBicycle, race.AI1, race.AI2})
        EXPECT_FALSE(b->getComponent<engine::AudioSource>()->enabled()) << b->name() << " is silent";

    race.SA->isAnimOver = true;
    // 23 frames, just short of the shortest delay of half a second, so neither rider may have
    // started yet.
    Run(0.46);
    EXPECT_FALSE(Controller(race.AI1).IsAiDelay || Controller(race.AI2).IsAiDelay) << "half a second at least";
    EXPECT_GT(bike.customAccelerationAxis, 0.3f) << "the keys ride at once";
    for (const auto& b : {race.CurrentBicycle, race.AI1, race.AI2})
        EXPECT_TRUE(b->getComponent<engine::AudioSource>()->enabled()) << b->name() << " sounds";
    // 28 more frames bring the time since the release to 1.02 s, just past the longest delay, so
    // both riders must have started.
    Run(0.56);
    EXPECT_TRUE(Controller(race.AI1).IsAiDelay && Controller(race.AI2).IsAiDelay) << "a second at most";
    EXPECT_GT(Controller(race.AI1).customAccelerationAxis, 0) << "AI1 pedals";
    EXPECT_GT(Controller(race.AI2).customAccelerationAxis, 0) << "AI2 pedals";
    Run(2);
    EXPECT_GT(Moved(race.AI1, ai1), 2.0f);
    EXPECT_GT(Moved(race.AI2, ai2), 2.0f);
    EXPECT_GT(Moved(race.CurrentBicycle, player), 2.0f);
}

TEST_F(StartGating, TheOnScreenPedalRidesBeforeThePresentationEnds) {
    game::GameManager& race = Prepare();
    Activate(race);
    game::BicycleController& bike = Controller(race.CurrentBicycle);
    // A pedal and a brake button of the button layout, bound as the HUD binds them.
    auto& forward = engine::GameObject::create("Forward").addComponent<game::MobileButtonHandler>();
    auto& backward = engine::GameObject::create("Backward").addComponent<game::MobileButtonHandler>();
    // Bound after `Activate`, once the race has its current bicycle to bind them to.
    bike.mobileControls.forward = &forward;
    bike.mobileControls.backward = &backward;
    forward.buttonPressed = 1;
    const engine::Vec3 from = race.CurrentBicycle->transform().position();
    Run(2);
    // The presentation must still be running here, or the ride below would not show that the
    // button gets past it.
    EXPECT_FALSE(race.SA->isAnimOver);
    EXPECT_GT(bike.customAccelerationAxis, 0.5f);
    EXPECT_GT(Moved(race.CurrentBicycle, from), 1.0f);
}

}  // namespace
