// The crash of a bicycle with a rider on it: the rider's head, and the fall shown as a ragdoll.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bicycle/BicycleStatus.h"
#include "game/bicycle/CollisionCheckRagdoll.h"
#include "game/bicycle/RideSession.h"
#include "game/rider/BicycleCharacters.h"
#include "game/rider/RiderRagdoll.h"
#include "tests/bicycle/RideFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using test::RideWorld;

// The box is 2.5 high with its centre raised by 1.25, so its bottom rests at the given point. As a
// trigger it detects the bicycle without blocking it.
GameObject& RespawnVolume(const Vec3& at) {
    auto& g = GameObject::create("RespawnPoint");
    g.setTag("Respawn");
    g.transform().setPosition(at);
    auto& box = g.addComponent<engine::BoxCollider>();
    box.setSize(Vec3(6, 2.5f, 1.5f));
    box.setCenter(Vec3(0, 1.25f, 0));
    box.setTrigger(true);
    return g;
}

// The player's bicycle with its riders, mounted, with a respawn point far behind it.
struct RiderOnBicycle {
    explicit RiderOnBicycle(RideWorld& w) {
        bike = &w.Spawn(0);
        riders = &game::BicycleCharacters::AddTo(*bike, *test::Catalog().Find(0));
        // The run gives the characters time to become active and mount. It comes before the status
        // is read and before the tests ask for the current rider's head.
        w.Run(0.5);
        bike->RespawnPoint = &RespawnVolume(Vec3(0, 0, -30));
        status = bike->getComponent<game::BicycleStatus>();
    }
    // Looks up the rider currently on the bicycle on every call, so it must not be used before a
    // rider has been activated.
    game::CollisionCheckRagdoll& Head() const {
        const game::RiderModel& model = riders->models()[size_t(riders->CurrentCharacterIndex)];
        return *model.Bone(game::RiderBody::Head)->gameObject().getComponent<game::CollisionCheckRagdoll>();
    }
    // The respawn point is at z = -30 and the bicycles start near 0 and roll towards positive z,
    // so only a respawn can bring one behind -25.
    bool PutBack() const { return bike->transform().position().z < -25; }

    game::BicycleController* bike = nullptr;
    game::BicycleCharacters* riders = nullptr;
    game::BicycleStatus* status = nullptr;
};

TEST(RiderCrash, TheHeadHittingAnObstacleFasterThanTheThresholdRespawnsOnce) {
    const struct {
        float overThreshold;
        int hits;
        int respawns;
    } cases[] = {{-0.5f, 1, 0}, {0, 1, 0}, {0.5f, 1, 1}, {3, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overThreshold);
        RideWorld w;
        RiderOnBicycle rider(w);
        ASSERT_TRUE(rider.status->riderHeadWatched);
        // The crate stands high up and far ahead, so the bicycle does not reach it in the two
        // frames below. The hit comes from calling the head's handler directly.
        auto& crate = test::StaticBox("Crate", Vec3(0, 3, 40), Vec3(1, 1, 1));
        crate.setTag("Obstacle");
        // No frame runs between this and the hits, so friction and gravity cannot alter the speed
        // first.
        rider.bike->rb->setVelocity(Vec3(0, 0, rider.status->impactThreshold + c.overThreshold));
        const int before = rider.bike->respawnCount;
        for (int i = 0; i < c.hits; ++i) rider.Head().onTriggerEnter(*crate.getComponent<engine::Collider>());
        w.Frames(2);
        EXPECT_EQ(rider.bike->respawnCount - before, c.respawns);
    }
}

// Landing on the rider's head puts the bicycle back; landing on the wheels does not.
TEST(RiderCrash, LandingOnTheRidersHeadPutsTheBicycleBack) {
    const struct {
        const char* name;
        Vec3 euler;
        bool crash;
    } cases[] = {{"Upright", {0, 0, 0}, false}, {"NoseDown60", {60, 0, 0}, false}, {"UpsideDown", {180, 0, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RideWorld w;
        RiderOnBicycle rider(w);
        rider.bike->transform().setPositionAndRotation(Vec3(0, 3, 0),
                                                       engine::rotation::euler(c.euler.x, c.euler.y, c.euler.z));
        bool putBack = false;
        // Stops at the first respawn; an orientation that does not crash has to last through all
        // 150 frames.
        for (int frame = 0; frame < 150 && !putBack; ++frame) {
            w.Frames(1);
            putBack = rider.PutBack();
        }
        EXPECT_EQ(putBack, c.crash);
    }
}

// With "show falls" on, the rider is thrown off as a ragdoll for a moment while the bicycle waits at
// the respawn point; then the rider is back on it.
TEST(RiderCrash, ShowingFallsThrowsTheRiderOffBeforeRidingOn) {
    RideWorld w;
    auto& session = GameObject::create("Session").addComponent<game::RideSession>();
    // Templates, session and the show-falls setting are in place before the rider is put on the
    // bicycle, because the status must already hold its ragdoll when that constructor returns.
    session.DummyRagdolls = game::RiderRagdoll::Templates();
    game::RideSession::Training = &session;
    game::BicycleStatus::SetShowFalls(true);
    RiderOnBicycle rider(w);
    session.CurrentBicycle = &rider.bike->gameObject();
    ASSERT_TRUE(rider.status->ragdollPrefab);
    EXPECT_EQ(rider.status->ragdollPrefab.riderIndex, rider.riders->CurrentCharacterIndex);
    // The pointer is kept so that the same model is seen to disappear for the fall and come back
    // after it.
    GameObject* model = rider.riders->SeatedModel();
    rider.bike->rb->setVelocity(Vec3(0, 0, 6));
    // Starts the crash directly, without needing a collision.
    rider.status->dislodged = true;
    w.Frames(4);
    ASSERT_TRUE(rider.status->instantiatedRagdoll);
    EXPECT_TRUE(rider.PutBack());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(rider.bike->enabled());
    // Slightly longer than the fall, so the remounting has had time to happen.
    w.Run(game::BicycleStatus::kFallSeconds + 0.1);
    EXPECT_FALSE(rider.status->instantiatedRagdoll);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(rider.bike->enabled());
    // The bicycle was put back when the fall began; getting the rider back on must not count as a
    // second respawn.
    EXPECT_EQ(rider.bike->respawnCount, 1);
    // The session object goes away with this test's world, so the static pointer is cleared to
    // keep later tests from following it.
    game::RideSession::Training = nullptr;
}

}  // namespace
