// The physics step on flat ground and in the air, on one bicycle of every type.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RideFixture.h"
#include "engine/core/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bicycle/RideInput.h"
#include "game/camera/BicycleCamera.h"

using engine::Key;
using engine::Vec3;
using test::RideWorld;
using test::Speed;

namespace {

class EveryType : public ::testing::TestWithParam<int> {};

float HorizontalSpeed(const game::BicycleController& c) {
    const Vec3 v = c.rb->velocity();
    return glm::length(Vec3(v.x, 0, v.z));
}

// Holds a bicycle still at a height above the ground, so that its probes see that clearance.
void HoldAt(game::BicycleController& c, float y) {
    for (engine::Rigidbody* body : {c.rb.get(), c.fWheelRb.get(), c.rWheelRb.get()}) body->setKinematic(true);
    c.transform().setPosition(Vec3(0, y, 0));
}

TEST_P(EveryType, HoldingForwardReachesTopSpeedAndStaysThere) {
    RideWorld w;
    auto& bike = w.Spawn(GetParam());
    w.Hold(Key::UpArrow);
    float fastest = 0;
    for (int frame = 0; frame < 8 * 50; ++frame) {
        w.Frames(1);
        fastest = std::max(fastest, Speed(bike));
    }
    EXPECT_GE(Speed(bike), 0.9f * bike.topSpeed);
    EXPECT_LE(fastest, 1.05f * bike.topSpeed);
    EXPECT_FALSE(bike.isAirborne);
    // Upright: only the lean of the pedalling sway is left in the roll.
    const float roll = bike.transform().eulerAngles().z;
    EXPECT_LT(std::min(roll, 360 - roll), 5.0f);
}

TEST_P(EveryType, BackwardBrakesThenReversesSlowly) {
    RideWorld w;
    auto& bike = w.Spawn(GetParam());
    w.Hold(Key::UpArrow);
    w.Run(2.5);
    const float rolling = Speed(bike);
    ASSERT_GT(rolling, 5.0f);
    w.Let(Key::UpArrow);
    w.Hold(Key::DownArrow);
    w.Run(0.5);
    EXPECT_LT(Speed(bike), rolling - 1.0f);  // braking, not coasting
    EXPECT_FALSE(bike.isReversing);
    w.Run(6);
    EXPECT_TRUE(bike.isReversing);
    EXPECT_GT(Speed(bike), 0.5f);
    EXPECT_LE(Speed(bike), bike.reversingSpeed + 0.5f);
}

TEST_P(EveryType, InTheAirBackwardNeitherBrakesNorPushes) {
    float after[2] = {};
    for (const bool backward : {false, true}) {
        RideWorld w;
        auto& bike = w.Spawn(GetParam(), Vec3(0, 30, 0));
        w.Frames(1);
        bike.rb->setVelocity(Vec3(0, 0, 8));
        w.Frames(2);
        ASSERT_TRUE(bike.isAirborne);
        if (backward) w.Hold(Key::DownArrow);
        w.Run(0.5);
        after[backward] = HorizontalSpeed(bike);
    }
    EXPECT_NEAR(after[true], after[false], 0.3f);  // a brake would take 2 m/s off
}

TEST_P(EveryType, CrankSettlesToItsRestAngleOnTheGroundAndInTheAir) {
    RideWorld w;
    auto& ground = w.Spawn(GetParam());
    auto& air = w.Spawn(GetParam(), Vec3(10, 40, 0));
    w.Frames(2);
    ground.crankSpeed = 200;
    air.crankSpeed = 0;
    w.Run(2);
    EXPECT_EQ(ground.restingCrank, 10);
    EXPECT_NEAR(ground.crankSpeed, 10, 1.0f);
    EXPECT_EQ(air.restingCrank, 100);
    EXPECT_NEAR(air.crankSpeed, 100, 1.0f);
}

TEST_P(EveryType, ClearanceDecidesAirborneAndStuntMode) {
    const int index = GetParam();
    const float threshold = test::Catalog().Find(index)->controller.airTimeSettings.heightThreshold;
    struct Case {
        float clearance;
        bool airborne, stunt;
    };
    // The probe starts 0.35 m above the bicycle's origin.
    for (const Case c : {Case{1.1f, false, false}, Case{1.3f, true, false}, Case{threshold - 0.05f, true, false},
                         Case{threshold + 0.05f, true, true}}) {
        RideWorld w;
        auto& bike = w.Spawn(index);  // with its model: the crank it poses drives the sway
        w.Frames(1);
        HoldAt(bike, c.clearance - 0.35f);
        w.Frames(2);
        EXPECT_EQ(bike.isAirborne, c.airborne) << "clearance " << c.clearance;
        EXPECT_EQ(bike.stuntMode, c.stunt) << "clearance " << c.clearance;
        EXPECT_EQ(bike.restingCrank, c.airborne ? 100 : 10);
    }
}

TEST_P(EveryType, HighInTheAirSteeringSpinsAndPedallingFlips) {
    RideWorld w;
    auto& bike = w.Spawn(GetParam(), Vec3(0, 60, 0));
    w.Frames(3);
    ASSERT_TRUE(bike.stuntMode);
    w.Hold(Key::RightArrow);
    w.Hold(Key::UpArrow);
    w.Run(0.3);
    const Vec3 spin = bike.rb->angularVelocity();
    EXPECT_GT(spin.y, 0.5f);  // right: clockwise seen from above
    // Forward pedalling pitches the nose down, about the bicycle's right axis.
    EXPECT_LT(glm::dot(spin, bike.transform().right()), -0.5f);
}

TEST_P(EveryType, AnUpwardJoltAfterFallingCountsAsAirborneForSixteenSteps) {
    RideWorld w;
    auto& bike = w.Spawn(GetParam());
    w.Run(0.5);
    ASSERT_FALSE(bike.isAirborne);
    // The front wheel came down at 10 m/s last step and stands now: a jolt of 500 m/s².
    bike.lastVelocity = Vec3(0, -10, 0);
    bike.lastDeceleration = Vec3(0, -9.81f, 0);
    int airborneSteps = 0;
    for (int step = 0; step < 30; ++step) {
        w.Frames(1);
        if (step == 0) {
            EXPECT_EQ(bike.impactFrames, 30);
        }
        airborneSteps += bike.isAirborne ? 1 : 0;
    }
    EXPECT_EQ(airborneSteps, 16);  // the jolt's step and the 15 after it
    EXPECT_FALSE(bike.isAirborne);
}

TEST(BicycleImpactWindow, InelasticWheelsCannotMoveUpWhileItIsOpen) {
    float rising[2] = {}, frameShare = 0;
    for (const bool inelastic : {false, true}) {
        RideWorld w;
        auto& bike = w.Spawn(0, Vec3(0, 30, 0), false);
        bike.inelasticCollision = inelastic;
        w.Frames(1);
        for (auto* body : {bike.rb.get(), bike.fWheelRb.get(), bike.rWheelRb.get()}) {
            body->setUseGravity(false);
            body->setVelocity(Vec3(0, 3, 0));
        }
        bike.lastVelocity = Vec3(0, 3, 0);
        bike.impactFrames = 10;
        w.Frames(1);
        EXPECT_EQ(bike.impactFrames, 9);
        rising[inelastic] = bike.rb->velocity().y;
        frameShare = bike.rb->mass() / (bike.rb->mass() + bike.fWheelRb->mass() + bike.rWheelRb->mass());
    }
    // The wheels' upward motion is taken away, not turned downward, and the joints share what is
    // left with the frame: it keeps its own momentum only. A wheel thrown back down at the speed
    // it rose would drag the frame down further, and on the ground be thrown up again.
    EXPECT_NEAR(rising[false], 3, 0.01f);
    EXPECT_NEAR(rising[true], 3 * frameShare, 0.15f);
}

TEST_P(EveryType, JumpsAlongItsOwnUpAxisOnceEveryHalfSecond) {
    RideWorld w;
    auto& bike = w.Spawn(GetParam());
    w.Run(0.5);
    const Vec3 before = bike.rb->velocity();
    bike.Jump();
    const Vec3 kick = bike.rb->velocity() - before;
    EXPECT_NEAR(glm::length(kick), 0.65f * bike.bunnyHopStrength, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(kick), bike.transform().up()), 0.9999f);
    EXPECT_FALSE(bike.CanJump);
    const Vec3 kicked = bike.rb->velocity();
    bike.Jump();  // within the cooldown: nothing
    EXPECT_EQ(bike.rb->velocity(), kicked);
    w.Run(0.4);
    EXPECT_FALSE(bike.CanJump);
    w.Run(0.2);
    EXPECT_TRUE(bike.CanJump);
}

INSTANTIATE_TEST_SUITE_P(Bicycle, EveryType, ::testing::ValuesIn(test::kOnePerType));

// Every template, not one per type: a light wheel or a high top speed lets a bicycle wander off
// its line, which one of each type does not show.
TEST(EveryBicycle, HoldsAStraightLineAtItsTopSpeed) {
    for (int index = 0; index < test::Catalog().count(); ++index) {
        RideWorld w;
        auto& bike = w.Spawn(index);  // with its model: the crank it poses drives the sway
        w.Hold(Key::UpArrow);
        float drift = 0, fastest = 0;
        for (int frame = 0; frame < 8 * 50; ++frame) {
            w.Frames(1);
            drift = std::max(drift, std::abs(bike.transform().position().x));
            fastest = std::max(fastest, Speed(bike));
        }
        EXPECT_GE(Speed(bike), 0.9f * bike.topSpeed) << "bicycle " << index;
        EXPECT_LE(fastest, 1.05f * bike.topSpeed) << "bicycle " << index;
        EXPECT_LT(drift, 3.0f) << "bicycle " << index;
        EXPECT_GT(bike.transform().up().y, 0.95f) << "bicycle " << index;
    }
}

// Pedals forward, then brakes, and lets go on the very step the bicycle has stopped.
struct BrakeToAStop : game::RideInput {
    bool braking = false, stopped = false;
    void Frame(game::BicycleController& b) override { Apply(b); }
    void StepStart(game::BicycleController& b) override {
        if (braking && glm::dot(b.rb->velocity(), b.transform().forward()) <= 0) stopped = true;
        Apply(b);
    }
    void Apply(game::BicycleController& b) const {
        b.customAccelerationAxis = b.rawCustomAccelerationAxis = stopped ? 0.0f : braking ? -1.0f : 1.0f;
        b.customSteerAxis = b.customLeanAxis = 0;
        b.bunnyHopInputState = 0;
    }
};

// Standing still, whether it was left so or braked to a stop: a bicycle stays where it is for the
// next ten seconds and does not read as reversing.
TEST(EveryBicycle, StandingStillItStaysPutAndIsNotReversing) {
    for (const bool braked : {false, true}) {
        for (int index = 0; index < test::Catalog().count(); ++index) {
            RideWorld w;
            auto& bike = w.Spawn(index, {0, 0, 0}, false);
            auto rider = std::make_shared<BrakeToAStop>();
            if (braked) {
                bike.SetRideInput(rider);
                w.Run(2);
                rider->braking = true;
                for (int frame = 0; frame < 500 && !rider->stopped; ++frame) w.Frames(1);
                ASSERT_TRUE(rider->stopped) << "bicycle " << index;
            } else {
                w.Run(1);
            }
            const Vec3 start = bike.transform().position();
            bool reversed = false;
            for (int frame = 0; frame < 10 * 50; ++frame) {
                w.Frames(1);
                reversed = reversed || bike.isReversing;
            }
            const char* how = braked ? "braked to a stop" : "left standing";
            EXPECT_LT(glm::length(bike.transform().position() - start), 0.05f) << "bicycle " << index << ", " << how;
            EXPECT_LT(Speed(bike), 0.02f) << "bicycle " << index << ", " << how;
            EXPECT_FALSE(reversed) << "bicycle " << index << ", " << how;
        }
    }
}

TEST(BicycleJump, OnASlopeItLeavesPerpendicularToTheSlope) {
    RideWorld w;
    const engine::Quat slope = engine::rotation::euler(-15, 0, 0);  // rising ahead
    test::StaticBox("Slope", Vec3(0, 5, 0), Vec3(20, 1, 40), slope);
    const Vec3 top = slope * Vec3(0, 0.5f, 0) + Vec3(0, 5, 0);
    auto& bike = game::BicycleFactory::Build(*test::Catalog().Find(0), top, slope);
    w.Run(1);
    ASSERT_FALSE(bike.isAirborne);
    const Vec3 up = bike.transform().up();
    EXPECT_LT(up.z, -0.2f);  // the slope really tilts the bicycle back
    const Vec3 before = bike.rb->velocity();
    bike.Jump();
    const Vec3 kick = bike.rb->velocity() - before;
    EXPECT_GT(glm::dot(glm::normalize(kick), up), 0.9999f);
}

TEST(BicycleJump, NotWhileAirborne) {
    RideWorld w;
    auto& bike = w.Spawn(0, Vec3(0, 20, 0));
    w.Frames(2);
    ASSERT_TRUE(bike.isAirborne);
    bike.Jump();
    EXPECT_TRUE(bike.CanJump);
}

TEST(BicycleSpeedMeter, ShowsKilometresPerHourAndRoundsHalvesToEven) {
    struct Case {
        float speed;
        const char* text;
        int rounded;
    };
    for (const Case c : {Case{4.99f, "18", 5}, Case{2.5f, "9", 2}, Case{3.5f, "13", 4}}) {
        RideWorld w;
        auto& bike = w.Spawn(0, Vec3(0, 40, 0), false);
        auto& hud = engine::GameObject::create("SpeedUI");
        bike.speedtext = &hud.addComponent<engine::ui::Text>();
        bike.SpeedImg = &hud.addComponent<engine::ui::Image>();
        bike.SpeedSlider = &hud.addComponent<engine::ui::Slider>();
        w.Frames(1);
        bike.rb->setUseGravity(false);
        bike.fWheelRb->setUseGravity(false);
        bike.rWheelRb->setUseGravity(false);
        bike.rb->setVelocity(Vec3(0, 0, c.speed));
        bike.fWheelRb->setVelocity(Vec3(0, 0, c.speed));
        bike.rWheelRb->setVelocity(Vec3(0, 0, c.speed));
        w.Frames(1);
        EXPECT_EQ(bike.speedtext->text(), c.text) << c.speed;
        EXPECT_FLOAT_EQ(bike.SpeedImg->fillAmount(), float(c.rounded) / bike.topSpeed) << c.speed;
        EXPECT_FLOAT_EQ(bike.SpeedSlider->value(), float(c.rounded) / bike.topSpeed) << c.speed;
    }
}

TEST(BicycleFollowCamera, EasesOutInTheAirAndBackOnTheGround) {
    RideWorld w;
    auto& bike = w.Spawn(0, Vec3(0), false);
    auto& camera = engine::GameObject::create("TPCamera").addComponent<game::BicycleCamera>();
    camera.distance = 5;
    camera.height = 1;
    bike.TPCameraDistance = &camera;
    w.Frames(1);
    HoldAt(bike, 5);
    w.Frames(11);
    EXPECT_NEAR(camera.distance, 6.0f, 0.15f);  // 0.1 m a step
    w.Frames(30);
    EXPECT_NEAR(camera.distance, bike.AirCamDistance, 0.11f);
    EXPECT_NEAR(camera.height, bike.AirCamHeight, 0.11f);
    EXPECT_GT(bike.totalAirTime, 30);

    HoldAt(bike, 0);
    w.Frames(40);
    EXPECT_NEAR(camera.distance, bike.DefaultCamDistance, 0.06f);
    EXPECT_NEAR(camera.height, bike.DefaultCamHeight, 0.11f);

    // Once the run is being played back the camera is left alone.
    bike.wayPointSystem.recordingState = game::RecordingState::Playback;
    const int airTime = bike.totalAirTime;
    HoldAt(bike, 5);
    w.Frames(10);
    EXPECT_NEAR(camera.distance, bike.DefaultCamDistance, 0.06f);
    EXPECT_EQ(bike.totalAirTime, airTime);
}

}  // namespace

// A track is a mesh of short quads. A wheel rolling from one triangle onto the next must not be
// jolted by the shared edge: a jolt reads as a hard landing, which takes the drive away and holds
// the wheels down.
TEST(BicycleOnATrackMesh, RollsAcrossTheTrianglesWithoutAnImpact) {
    RideWorld w;
    engine::GameObject::destroy(engine::GameObject::find("Ground"));
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    constexpr uint32_t kAcross = 7, kAlong = 400;
    for (uint32_t i = 0; i <= kAlong; ++i)
        for (uint32_t k = 0; k < kAcross; ++k)
            vertices.push_back({-6.0f + 2.0f * float(k), 0, -10.0f + 1.5f * float(i)});
    for (uint32_t i = 0; i < kAlong; ++i)
        for (uint32_t k = 0; k + 1 < kAcross; ++k) {
            const uint32_t a = i * kAcross + k;
            indices.insert(indices.end(), {a, a + kAcross, a + kAcross + 1, a, a + kAcross + 1, a + 1});
        }
    engine::GameObject::create("Deck").addComponent<engine::MeshCollider>().setMesh(vertices, indices);
    // Steered toward a far point, so it holds its line without a rider's sway.
    auto& bike = w.Spawn(5, {0.5f, 0.05f, 0}, false);
    engine::GameObject& far = engine::GameObject::create("Far");
    far.transform().setPosition({0.5f, 0.3f, 2000});
    bike.wayPointSystem.recordingState = game::RecordingState::AI;
    bike.isAI = true;
    bike.topSpeed = 18;
    bike.waypoint.emplace_back(&far.transform());
    int impactSteps = 0;
    for (int frame = 0; frame < 8 * 50; ++frame) {
        w.Frames(1);
        if (bike.impactFrames > 0) ++impactSteps;
    }
    EXPECT_GT(bike.transform().position().z, 60);
    EXPECT_EQ(impactSteps, 0);
}

// Meeting a kicker can open the impact window. The window takes away motion off the ground, which
// on the kicker is motion away from its slope, not the climb along it.
TEST(BicycleImpactWindow, OnASlopeItTakesNothingFromTheClimb) {
    constexpr float kSlope = 20 * engine::Mathf::Deg2Rad;
    const Vec3 upSlope(0, std::sin(kSlope), std::cos(kSlope));
    float climbing[2] = {};
    for (const bool inelastic : {false, true}) {
        RideWorld w;
        test::StaticBox("Kicker", {0, -0.5f, 0}, {10, 1, 60}, engine::rotation::euler(-20, 0, 0));
        auto& bike = w.Spawn(0, Vec3(0, 0.1f, 0), false);
        bike.transform().setRotation(engine::rotation::euler(-20, 0, 0));
        bike.inelasticCollision = inelastic;
        w.Frames(10);  // settled onto the slope
        for (auto* body : {bike.rb.get(), bike.fWheelRb.get(), bike.rWheelRb.get()}) body->setVelocity(upSlope * 8.0f);
        bike.lastVelocity = upSlope * 8.0f;
        bike.impactFrames = 15;
        w.Frames(15);
        climbing[inelastic] = glm::dot(bike.rb->velocity(), upSlope);
    }
    EXPECT_GT(climbing[false], 4.0f);
    EXPECT_GT(climbing[true], climbing[false] * 0.9f);
}
