// Respawning, trigger volumes and the crash check.
#include <gtest/gtest.h>

#include "RideFixture.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/bicycle/BicycleStatus.h"
#include "game/bicycle/CollisionCheckRagdoll.h"
#include "game/bicycle/WedgeWatch.h"

using engine::Key;
using engine::Vec3;
using test::RideWorld;

namespace {

// Puts a bicycle into a small physics world and checks where it ends up after a respawn, a crash,
// a bad landing, a wedge at a wall or a dismount. The respawn point usually lies behind the start,
// so a z below some limit between the two shows that the bicycle was put back. Hits come about
// either by riding into a tagged box or by handing a made-up collision straight to
// onCollisionEnter, which leaves physics out of the threshold checks. Tests that set RespawnPoint
// themselves run at least one frame first.
engine::GameObject& RespawnVolume(const Vec3& at, float heading) {
    auto& g = engine::GameObject::create("RespawnPoint");
    g.setTag("Respawn");
    g.transform().setPositionAndRotation(at, engine::rotation::euler(0, heading, 0));
    auto& box = g.addComponent<engine::BoxCollider>();
    // The centre lies at half the height, so the box reaches from the object's origin up to 2.5 m
    // and a bicycle on the ground passes through it.
    box.setSize(Vec3(6, 2.5f, 1.5f));
    box.setCenter(Vec3(0, 1.25f, 0));
    box.setTrigger(true);
    return g;
}

// Fills in just the obstacle and the relative velocity. The velocity lies along one axis, so its
// length is exactly the given speed, which the test at the threshold relies on.
engine::Collision HitOn(engine::GameObject& obstacle, float speed) {
    engine::Collision c;
    c.gameObject = &obstacle;
    c.relativeVelocity = Vec3(0, 0, -speed);
    return c;
}

TEST(BicycleRespawn, KeepsInputAndFlagsAndOnlyMovesAndStops) {
    RideWorld w;
    auto& bike = w.Spawn(0);
    auto& point = RespawnVolume(Vec3(3, 0, 40), 90);
    w.Frames(1);
    bike.RespawnPoint = &point;
    bike.rb->setVelocity(Vec3(1, 2, 9));
    // The steering, nitro and stunt values differ from rest, so a respawn that reset them would
    // fail the checks below.
    bike.customSteerAxis = 0.4f;
    bike.NitroBoost = true;
    bike.CanStunt = true;
    bike.RespawnCycle();
    EXPECT_EQ(bike.transform().position(), point.transform().position());
    EXPECT_LT(engine::rotation::angle(bike.transform().rotation(), point.transform().rotation()), 0.01f);
    EXPECT_EQ(bike.rb->velocity(), Vec3(0));
    // The front wheel is a body with its own velocity, so stopping the frame alone is not enough.
    EXPECT_EQ(bike.fWheelRb->velocity(), Vec3(0));
    EXPECT_EQ(bike.customSteerAxis, 0.4f);
    EXPECT_TRUE(bike.NitroBoost);
    EXPECT_TRUE(bike.CanStunt);
}

TEST(BicycleRespawn, WithoutARespawnPointItStopsWhereItIs) {
    RideWorld w;
    auto& bike = w.Spawn(0);
    w.Frames(1);
    bike.rb->setVelocity(Vec3(0, 0, 5));
    const Vec3 at = bike.transform().position();
    bike.RespawnCycle();
    EXPECT_EQ(bike.transform().position(), at);
    EXPECT_EQ(bike.rb->velocity(), Vec3(0));
}

TEST(BicycleRespawn, RidingThroughARespawnVolumeMakesItTheRespawnPoint) {
    RideWorld w;
    auto& point = RespawnVolume(Vec3(0, 0, 6), 0);
    auto& bike = w.Spawn(0);
    w.Hold(Key::UpArrow);
    w.Run(3);
    EXPECT_TRUE(bike.RespawnPoint == &point);
}

class Crash : public ::testing::TestWithParam<int> {};

TEST_P(Crash, HittingAnObstacleFasterThanTheThresholdRespawnsOnce) {
    RideWorld w;
    auto& bike = w.Spawn(GetParam());
    auto& status = *bike.getComponent<game::BicycleStatus>();
    auto& point = RespawnVolume(Vec3(0, 0, -20), 0);
    // The crate stands 30 m away and is not ridden into; it lends its tag to the made-up hits.
    auto& crate = test::StaticBox("Crate", Vec3(0, 0.5f, 30), Vec3(3, 1, 1));
    crate.setTag("Obstacle");
    w.Frames(1);
    bike.RespawnPoint = &point;

    status.onCollisionEnter(HitOn(crate, status.impactThreshold));
    w.Frames(1);
    EXPECT_NEAR(bike.transform().position().z, 0, 0.1f) << "exactly the threshold is no crash";

    // Both hits arrive before the next frame runs, so they have to be merged into one respawn.
    status.onCollisionEnter(HitOn(crate, status.impactThreshold + 0.01f));
    status.onCollisionEnter(HitOn(crate, status.impactThreshold + 3));
    w.Frames(1);
    EXPECT_NEAR(bike.transform().position().z, -20, 0.1f);
    EXPECT_FALSE(status.dislodged);
    // Moving the point makes a late second respawn visible: it would take the bicycle to about z
    // -40, while a single one leaves it near -20, above the limit of -25.
    point.transform().setPosition(Vec3(0, 0, -40));
    w.Frames(5);
    EXPECT_GT(bike.transform().position().z, -25.0f) << "two hits in one frame respawn once";
}

TEST_P(Crash, RidingIntoAnObstacleAtSpeedPutsTheBicycleBack) {
    RideWorld w;
    auto& bike = w.Spawn(GetParam());
    auto& status = *bike.getComponent<game::BicycleStatus>();
    // A barrier the wheels pass under and the frame runs into.
    auto& barrier = test::StaticBox("Barrier", Vec3(0, 1.2f, 40), Vec3(30, 0.8f, 0.3f));
    barrier.setTag("Obstacle");
    w.Frames(1);
    bike.RespawnPoint = &RespawnVolume(Vec3(0, 0, -5), 0);
    w.Hold(Key::UpArrow);
    float fastest = 0;
    bool backAtStart = false;
    for (int frame = 0; frame < 10 * 50 && !backAtStart; ++frame) {
        w.Frames(1);
        fastest = std::max(fastest, test::Speed(bike));
        // The limit lies between the start at 0 and the respawn point at -5, so riding forwards
        // cannot reach it.
        backAtStart = bike.transform().position().z < -4;
    }
    // Guards the test itself: below the threshold, a return to the start would say nothing about
    // crashes at speed.
    ASSERT_GT(fastest, status.impactThreshold);
    EXPECT_TRUE(backAtStart);
}

// A log lower than the frame: only the wheels meet it. Rolled into it without pedalling, faster
// than the crash threshold it puts the bicycle back; at half the threshold it does not.
TEST_P(Crash, AWheelHittingALowObstacleCountsLikeTheFrame) {
    for (const float share : {0.5f, 1.5f}) {
        RideWorld w;
        auto& bike = w.Spawn(GetParam());
        auto& status = *bike.getComponent<game::BicycleStatus>();
        auto& log = test::StaticBox("Log", Vec3(0, 0.3f, 4), Vec3(30, 0.6f, 0.6f));
        log.setTag("Obstacle");
        w.Frames(1);
        bike.RespawnPoint = &RespawnVolume(Vec3(0, 0, -30), 0);
        const Vec3 v(0, 0, share * status.impactThreshold);
        // Frame and wheels are separate bodies, so each gets the same velocity and the bicycle
        // starts rolling as a whole.
        for (engine::Rigidbody* body : {bike.rb.get(), bike.fWheelRb.get(), bike.rWheelRb.get()}) body->setVelocity(v);
        bool respawned = false;
        for (int frame = 0; frame < 50 && !respawned; ++frame) {
            w.Frames(1);
            respawned = bike.transform().position().z < -25;
        }
        // A share of 0.5 must give no respawn and 1.5 must give one, so the same log is tested on
        // both sides of the threshold.
        EXPECT_EQ(respawned, share > 1) << "at " << share << " of the threshold";
    }
}

INSTANTIATE_TEST_SUITE_P(Bicycle, Crash, ::testing::ValuesIn(test::kOnePerType));

// Dropped from 3 m in a given attitude onto flat ground: more than 90 degrees from upright the
// landing puts the bicycle back; a half spin lands facing backwards and rides on.
struct Landing {
    const char* name;
    Vec3 euler;  // pitch, yaw, roll in degrees
    // The expected outcome: true if this attitude must lead to a respawn.
    bool crash;
};

class UpsideDownLanding : public ::testing::TestWithParam<Landing> {};

TEST_P(UpsideDownLanding, PutsTheBicycleBackOnlyBeyondAQuarterTurn) {
    const Landing& c = GetParam();
    RideWorld w;
    auto& bike = w.Spawn(8);
    w.Run(0.5);  // mounted and set upright
    bike.RespawnPoint = &RespawnVolume(Vec3(0, 0, -30), 0);
    bike.transform().setPositionAndRotation(Vec3(0, 3, 0), engine::rotation::euler(c.euler.x, c.euler.y, c.euler.z));
    bool respawned = false;
    for (int frame = 0; frame < 3 * 50 && !respawned; ++frame) {
        w.Frames(1);
        // The drop starts at z 0 and the respawn point is at -30, so the short roll after a
        // landing is not taken for a respawn.
        respawned = bike.transform().position().z < -25;
    }
    EXPECT_EQ(respawned, c.crash);
    if (!c.crash) {
        EXPECT_FALSE(bike.isAirborne);
        // DeltaAngle takes the short way round, so a heading of 359 degrees counts as 1 degree
        // away from 0 and not as 359.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(bike.transform().eulerAngles().y, c.euler.y), 0, 10)
            << "kept its heading";
    }
}

// Tilts of 60 and 120 degrees lie on either side of the quarter turn, in pitch and in roll. The
// yaw of 180 leaves the bicycle upright and so counts as no crash. The last argument turns each
// name into the test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Bicycle, UpsideDownLanding,
    ::testing::Values(Landing{"Upright", {0, 0, 0}, false}, Landing{"HalfSpinBackwards", {0, 180, 0}, false},
                      Landing{"NoseDown60", {60, 0, 0}, false}, Landing{"HalfFlip136", {136, 0, 0}, true},
                      Landing{"OnItsSide120", {0, 0, 120}, true}, Landing{"UpsideDown", {180, 0, 0}, true}),
    [](const ::testing::TestParamInfo<Landing>& p) { return std::string(p.param.name); });

TEST(RiderCrash, ThePlayersRiderCountsAComputerRidersDoesNot) {
    RideWorld w;
    auto& player = w.Spawn(0);
    auto& computer = w.Spawn(6, Vec3(10, 0, 0), false);
    computer.isAI = true;
    auto& status = *player.getComponent<game::BicycleStatus>();
    auto& playerBody = engine::GameObject::create("Spine", &player.transform());
    auto& computerBody = engine::GameObject::create("Spine", &computer.transform());
    auto& playerCheck = playerBody.addComponent<game::CollisionCheckRagdoll>();
    auto& computerCheck = computerBody.addComponent<game::CollisionCheckRagdoll>();
    auto& crate = test::StaticBox("Crate", Vec3(0, 0.5f, 30), Vec3(1, 1, 1));
    crate.setTag("Obstacle");
    w.Frames(1);
    // The computer rider's check holds the player's status too. Without this, the unchanged flag
    // below would prove nothing about ignoring computer riders.
    ASSERT_TRUE(computerCheck.BS == &status);
    computerCheck.onCollisionEnter(HitOn(crate, 50));
    EXPECT_FALSE(status.dislodged);
    playerCheck.onCollisionEnter(HitOn(crate, status.impactThreshold + 1));
    // No frame runs after the hit, so the flag has to be set within the call itself.
    EXPECT_TRUE(status.dislodged);
}

// Pedalling into a wall tells the rider after 3 s; R puts the bicycle back and the message goes.
// Riding on, or standing still without pedalling, never shows it.
TEST(Wedged, PedallingWithoutHeadwayIsToldOnScreenUntilPutBack) {
    RideWorld w;
    auto& bike = w.Spawn(8);
    auto& watch = *bike.getComponent<game::WedgeWatch>();
    auto& notice = engine::GameObject::create("Notice").addComponent<engine::ui::Text>();
    watch.notice = &notice;
    test::StaticBox("Wall", Vec3(0, 1.5f, 12), Vec3(30, 3, 0.5f));
    w.Frames(1);
    bike.RespawnPoint = &RespawnVolume(Vec3(0, 0, -20), 0);
    w.Run(2);
    EXPECT_FALSE(watch.wedged()) << "standing without pedalling";
    w.Hold(Key::UpArrow);
    // Negative means not told yet and keeps the loop going; afterwards it holds the seconds since
    // pedalling began, so frame 200 gives 4.
    float told = -1;
    for (int frame = 0; frame < 10 * 50 && told < 0; ++frame) {
        w.Frames(1);
        if (watch.wedged()) told = float(frame) / 50;
    }
    ASSERT_GT(told, 0) << "never told";
    EXPECT_GT(bike.transform().position().z, 8.0f) << "it was told at the wall";
    // The notice is read one frame after the wedge is first seen, which gives the text time to
    // follow the state.
    w.Frames(1);
    EXPECT_TRUE(notice.gameObject().activeSelf());
    EXPECT_EQ(notice.text(), game::WedgeWatch::kMessage);
    // The key goes up before the respawn, so the bicycle does not pedal off again while the
    // message is checked.
    w.Let(Key::UpArrow);
    bike.RespawnCycle();
    w.Frames(2);
    EXPECT_FALSE(watch.wedged());
    EXPECT_FALSE(notice.gameObject().activeSelf());
    // The respawn volume was made with heading 0, so its rotation is the identity, written here
    // with w first.
    EXPECT_LT(engine::rotation::angle(bike.transform().rotation(), engine::Quat(1, 0, 0, 0)), 1.0f)
        << "put back facing along the respawn point";
}

// Eight seconds are well beyond the 3 s a wedge takes to be told, and checking after every frame
// also catches a brief false alarm, such as one while pulling away.
TEST(Wedged, RidingOnOpenGroundIsNeverWedged) {
    RideWorld w;
    auto& bike = w.Spawn(0);
    auto& watch = *bike.getComponent<game::WedgeWatch>();
    w.Frames(1);
    w.Hold(Key::UpArrow);
    for (int frame = 0; frame < 8 * 50; ++frame) {
        w.Frames(1);
        ASSERT_FALSE(watch.wedged()) << "at " << frame;
    }
}

TEST(BikeStand, DismountStandsTheBicycleLeaningAndMountRidesOn) {
    RideWorld w;
    auto& bike = w.Spawn(0);
    auto& status = *bike.getComponent<game::BicycleStatus>();
    w.Run(0.5);
    // Clearing this flag is the whole dismount; the status has to notice it in the frames that
    // follow, disable the controller, lean the bicycle by 5 degrees and freeze its body.
    status.onBike = false;
    w.Run(2);
    EXPECT_FALSE(bike.enabled());
    EXPECT_NEAR(bike.transform().eulerAngles().z, 5, 0.01f);
    EXPECT_TRUE(hasFlag(bike.rb->constraints(), engine::RigidbodyConstraints::FreezeAll));
    status.onBike = true;
    w.Run(0.5);
    EXPECT_TRUE(bike.enabled());
}

}  // namespace
