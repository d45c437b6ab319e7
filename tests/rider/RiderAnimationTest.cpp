// The rider animation and the procedural body motion on a ridden bicycle: foot blends driven by
// the animator's clips, the head layer of the player's rider, and the body targets' motion.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/bicycle/BicycleStatus.h"
#include "game/content/BicycleCatalog.h"
#include "game/rider/BicycleCharacters.h"
#include "game/rider/CyclistAnimController.h"
#include "game/rider/ProceduralIKHandler.h"
#include "game/rider/RiderCatalog.h"
#include "game/state/GameData.h"

namespace {

using engine::Vec3;
using game::CyclistAnimController;
using game::ProceduralIKHandler;
using game::RiderBody;
using game::RiderSeat;

TEST(CyclistAnimController, BlendWeightRisesAndFallsOverOneSecond) {
    struct Case {
        float t1, rising;
    };
    // The first argument is the weight the blend starts from: 0 rises and 1 falls as its mirror
    // image. Near the ends the weight snaps, so 0.04 still gives 0 and 0.96 already gives 1, while
    // the middle gives 0.5.
    for (const Case c : {Case{0, 0}, Case{0.04f, 0}, Case{0.5f, 0.5f}, Case{0.96f, 1}}) {
        EXPECT_NEAR(CyclistAnimController::BlendWeight(0, c.t1), c.rising, 1e-5f) << c.t1;
        EXPECT_NEAR(CyclistAnimController::BlendWeight(1, c.t1), 1 - c.rising, 1e-5f) << c.t1;
    }
}

// The test framework builds a new fixture for each test, so each one starts with its own engine,
// ground and empty preferences, and spawns the bicycles it needs.
class RiddenBicycle : public ::testing::Test {
protected:
    // A fixed step turns frame counts into time: 50 frames are one second.
    static constexpr double kFrame = 0.02;

    RiddenBicycle() {
        engine::PreferencesStore::openInMemory();
        // Comes after the store is opened and before any Spawn. It makes rider 2 the player's
        // rider, which is why the tests look at models()[2].
        game::GameData::SetCurrentEquipedCharacterIndex(2);
        engine::GameObject& ground = engine::GameObject::create("Ground");
        ground.transform().setPosition(Vec3(0, -0.5f, 0));
        ground.addComponent<engine::BoxCollider>().setSize(Vec3(200, 1, 600));
        bicycles.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles");
        riders.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "riders");
    }
    ~RiddenBicycle() override { engine::PreferencesStore::close(); }

    // The first letter of the tag decides who rides: "AI1" makes a computer rider, "Player" does
    // not. The flag is set before the characters are added to the bicycle.
    game::BicycleCharacters& Spawn(int index, const char* tag, const Vec3& at = Vec3(0)) {
        game::BicycleFactory::Options options;
        options.tag = tag;
        auto& bike = game::BicycleFactory::Build(*bicycles.Find(index), at, engine::Quat(1, 0, 0, 0), options);
        bike.isAI = tag[0] == 'A';
        return game::BicycleCharacters::AddTo(bike, *bicycles.Find(index), &riders);
    }

    void Frames(int n) { engine_.runFrames(n, kFrame); }
    engine::Input& input() { return engine_.service<engine::Input>(); }

    // Declared ahead of the catalogs, so it exists before the constructor body creates the ground
    // and is destroyed last.
    engine::Engine engine_;
    game::BicycleCatalog bicycles;
    game::RiderCatalog riders;
};

TEST_F(RiddenBicycle, LeftFootStandsOnTheGroundAtRestAndGoesOntoItsPedalWhenRidingStarts) {
    auto& onBike = Spawn(0, "Player");
    Frames(40);
    const game::RiderModel& m = onBike.models()[2];
    auto& bike = *onBike.gameObject().getComponent<game::BicycleController>();
    auto& animation = *m.root->getComponent<CyclistAnimController>();
    EXPECT_EQ(animation.clipInfoCurrent, "Idle");
    // The left foot has two constraints, one for standing on the ground and one for the pedal.
    // Their weights trade places: 1 and 0 at rest, 0 and 1 once riding.
    EXPECT_NEAR(m.leftFootIdleIK->weight(), 1, 1e-5f);
    EXPECT_NEAR(m.leftFootIK->weight(), 0, 1e-5f);
    // Measures the foot itself, so the test does not rest on the weights alone: at rest the foot
    // must really be away from its pedal.
    const float restGap = glm::length(RiderSeat::FootContact(m, RiderBody::LeftFoot) -
                                      bike.cycleGeometry.lPedal->position());
    EXPECT_GT(restGap, 0.1f);

    input().simulateKeyDown(engine::Key::UpArrow);
    // 150 frames are 3 s with the key held, enough to pick up speed and finish the foot's blend,
    // which takes one second.
    Frames(150);
    EXPECT_GT(animation.speed, 1.0f);
    EXPECT_EQ(m.animator->currentState(), "Pedalling");
    EXPECT_NEAR(m.leftFootIK->weight(), 1, 1e-5f);
    EXPECT_NEAR(m.leftFootIdleIK->weight(), 0, 1e-5f);
    // Half the thickness above the pedal's centre is its top face. Passing the offset through
    // transformPoint keeps it on that face whichever way the pedal is turned.
    const float up = bicycles.Find(0)->geometry.pedal.thickness * 0.5f;
    for (auto [foot, pedal] : {std::pair{int(RiderBody::LeftFoot), bike.cycleGeometry.lPedal.get()},
                               std::pair{int(RiderBody::RightFoot), bike.cycleGeometry.rPedal.get()}})
        EXPECT_LT(glm::length(RiderSeat::FootContact(m, foot) - pedal->transformPoint(Vec3(0, up, 0))), 0.03f) << foot;
    const auto& seat = onBike.seats()[2];
    EXPECT_LT(glm::length(RiderSeat::PalmCentre(m, RiderBody::LeftHand) - seat.leftHandTarget->parent()->position()),
              0.02f);
}

TEST_F(RiddenBicycle, PlayersHeadPartsGoToTheHeadLayerAndComputerRidersReportTheirRider) {
    auto& player = Spawn(0, "Player");
    auto& ai = Spawn(1, "AI1", Vec3(3, 0, 0));
    // Set after Spawn but before the first frame, because the computer's rider is chosen from it
    // during that frame.
    ai.myIndex = 4;
    Frames(1);
    const int head = engine::Layers::nameToLayer("Head");
    // A negative number stands for a name without a layer; the comparisons below would mean
    // nothing with it, so the test stops here.
    ASSERT_GE(head, 0);
    auto& mine = *player.models()[2].root->getComponent<CyclistAnimController>();
    // Asserted rather than expected, because element 2 is read further down.
    ASSERT_GE(mine.UpperBody.size(), 5u);
    for (auto* g : mine.UpperBody) EXPECT_EQ(g->layer(), head) << g->name();
    EXPECT_EQ(mine.UpperBody[2]->name(), "Wolf3D_Head");
    // Riders 0..9 without the player's 2: index 4 of that list is rider 5.
    auto& theirs = *ai.models()[5].root->getComponent<CyclistAnimController>();
    // The list stays empty for a computer rider, so the head parts are gathered for the player's
    // rider and not for this one.
    EXPECT_TRUE(theirs.UpperBody.empty());
    EXPECT_EQ(ai.gameObject().getComponent<game::BicycleController>()->AI1CharacterIndex, 5);
}

TEST_F(RiddenBicycle, BodyTargetsRestAtTheirOffsetsOnLevelGroundWithoutNoise) {
    auto& onBike = Spawn(0, "Player");
    auto& motion = *onBike.models()[2].root->getComponent<ProceduralIKHandler>();
    // Switched off before the first frame, so no noise is left in the targets when they are
    // measured.
    motion.noiseProperties.useNoise = false;
    Frames(60);
    auto& bike = *onBike.gameObject().getComponent<game::BicycleController>();
    // The resting values apply to a bicycle on the ground, so it has to have settled by now.
    ASSERT_FALSE(bike.isAirborne);
    EXPECT_EQ(motion.animatedNoise, 0);
    const Vec3 head = motion.headIKTarget->localPosition() - motion.headOffset;
    // The head rests above its offset by 1 less one and a half times pickUpSpeed; a pickUpSpeed of
    // 0.2, for instance, would give 0.7.
    EXPECT_NEAR(head.y, 1 - 1.5f * bike.pickUpSpeed, 0.02f);
    EXPECT_NEAR(head.x, 0, 0.02f);
    // Only the crank terms (millimetres) and the settling of the bicycle move the chest and hips.
    EXPECT_LT(glm::length(motion.chestIKTarget->localPosition() - motion.chestOffset), 0.02f);
    EXPECT_LT(glm::length(motion.hipIKTarget->localPosition() - motion.hipOffset), 0.02f);
}

TEST_F(RiddenBicycle, BunnyHopReleaseLiftsTheBodyThenItSinks) {
    auto& onBike = Spawn(0, "Player");
    auto& motion = *onBike.models()[2].root->getComponent<ProceduralIKHandler>();
    Frames(30);
    // The lift has to start from zero, or the value after a single frame could not be checked
    // exactly.
    ASSERT_EQ(motion.bunnyHopCounterWeight, 0);
    input().simulateKeyDown(engine::Key::Space);
    Frames(10);
    input().simulateKeyUp(engine::Key::Space);
    Frames(1);
    EXPECT_EQ(motion.delayBunnyHopCounterWeight, 1);
    // The weight rises by 7 per second, so one frame of 0.02 s brings it to 0.14.
    EXPECT_NEAR(motion.bunnyHopCounterWeight, 7 * kFrame, 1e-4f);
    Frames(6);
    const float lifted = motion.bunnyHopCounterWeight;
    // Seven frames at the full rate would reach 0.98. Asking for more than half leaves room for
    // the rise to slow down.
    EXPECT_GT(lifted, 0.5f);
    Frames(10);
    EXPECT_LT(motion.bunnyHopCounterWeight, lifted);
}

}  // namespace

namespace {

TEST_F(RiddenBicycle, ReturnBesideAStoppedBicycleSwapsTheRiderForItsStandingFigure) {
    auto& onBike = Spawn(0, "Player");
    Frames(20);
    const game::RiderModel& m = onBike.models()[2];
    auto& animation = *m.root->getComponent<CyclistAnimController>();
    ASSERT_NE(animation.externalCharacter, nullptr);
    ASSERT_NE(animation.bicycleStatus, nullptr);
    // The standing figure already exists during the ride but is kept inactive until the rider has
    // got off.
    EXPECT_FALSE(animation.externalCharacter->activeSelf());
    input().simulateKeyDown(engine::Key::Return);
    Frames(1);
    // The key is let go so that the next simulateKeyDown counts as a new press and not as the same
    // one held.
    input().simulateKeyUp(engine::Key::Return);
    EXPECT_FALSE(animation.bicycleStatus->onBike);
    // The wait starts at 1.5 s and this frame has already taken 0.02 off it, leaving 1.48.
    EXPECT_NEAR(animation.waitTime, 1.5f - kFrame, 1e-4f);
    EXPECT_EQ(m.animator->currentState(), "OffBike");
    // A second Return at once is ignored.
    Frames(5);
    input().simulateKeyDown(engine::Key::Return);
    Frames(1);
    input().simulateKeyUp(engine::Key::Return);
    EXPECT_FALSE(animation.bicycleStatus->onBike);
    // With the 6 frames since the first press this makes 76, or 1.52 s, just past the 1.48 s that
    // were left. The swap is therefore checked soon after the wait ends.
    Frames(70);
    EXPECT_FALSE(m.root->activeSelf());
    ASSERT_TRUE(animation.externalCharacter->activeSelf());
    const Vec3 beside = animation.externalCharacter->transform().localPosition();
    // The position is relative to the figure's parent, so it stands half a metre to one side
    // whichever way that parent faces.
    EXPECT_NEAR(beside.x, -0.5f, 0.05f);
}

TEST_F(RiddenBicycle, ReturnWhileRollingForwardDoesNothing) {
    auto& onBike = Spawn(0, "Player");
    const game::RiderModel& m = onBike.models()[2];
    input().simulateKeyDown(engine::Key::UpArrow);
    Frames(100);
    auto& animation = *m.root->getComponent<CyclistAnimController>();
    // Guards the test's premise: if the bicycle had not got going, Return would be allowed and the
    // checks below would fail for the wrong reason.
    ASSERT_GT(animation.speed, 0.5f);
    input().simulateKeyDown(engine::Key::Return);
    Frames(1);
    EXPECT_TRUE(animation.bicycleStatus->onBike);
    // A dismount sets this wait on the frame of the key press, so zero shows that none was begun.
    EXPECT_EQ(animation.waitTime, 0);
}

}  // namespace
