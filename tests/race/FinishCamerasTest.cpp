// The two followers of the finish: the finish camera's flight round the player's bicycle, and the
// computer riders' follow objects that carry their name tags.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/bicycle/BicycleController.h"
#include "game/camera/FinishCamera.h"
#include "game/camera/LevelFinishCam.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Every simulated frame lasts 0.02 s, so the 400-frame runs below cover 8 s of flight.
constexpr double kStep = 0.02;

// Gives each test its own engine holding one main camera at depth 3. The engine sits in an
// optional so that SetUp builds it and TearDown destroys it; mainCamera is a plain pointer and
// must not be used after that.
class Followers : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.emplace();
        GameObject& main = GameObject::create("Main Camera");
        main.setTag("MainCamera");
        mainCamera = &main.addComponent<engine::Camera>();
        mainCamera->setDepth(3);
    }
    void TearDown() override { engine_.reset(); }
    void Frames(int n) { engine_->runFrames(n, kStep); }

    // Builds the finish camera while its object is inactive, so the offsets and the target are in
    // place before activation starts the component. A null target leaves it unassigned. The
    // position is written after AssignTarget, so every flight begins from (100, 100, 100), far
    // from any bicycle.
    game::FinishCamera& Camera(GameObject* target) {
        GameObject& object = GameObject::create("FinishCamera");
        object.setActive(false);
        object.addComponent<engine::Camera>();
        auto& camera = object.addComponent<game::FinishCamera>();
        camera.startDistance = {0, 6, -12};
        camera.targetDistance = {6, 3, 8};
        camera.targetDistance2 = {-5, 2, 7};
        if (target) camera.AssignTarget(*target);
        object.transform().setPosition({100, 100, 100});
        object.setActive(true);
        return camera;
    }

    engine::Camera* mainCamera = nullptr;

private:
    std::optional<engine::Engine> engine_;
};

// A gate's post where the flight ends: the camera stays on the rider's side of it, looking at the
// rider, and the flight itself still takes its second leg.
TEST_F(Followers, AFinishCameraComesInFrontOfAPostBetweenItAndTheRider) {
    GameObject& bicycle = GameObject::create("Player");
    bicycle.transform().setPosition({10, 0, 20});
    GameObject& post = GameObject::create("GatePost");
    // The post stands at 60% of the final offset, (-3, 1.2, 4.2) from the bicycle, about 5.3 m
    // away. The unobstructed end of the flight is about 8.8 m away, so the post lies on the line
    // between the two.
    post.transform().setPosition(Vec3(10, 0, 20) + Vec3(-5, 2, 7) * 0.6f);
    post.addComponent<engine::BoxCollider>().setSize(Vec3(1.2f, 6, 1.2f));
    game::FinishCamera& camera = Camera(&bicycle);
    Frames(400);
    EXPECT_TRUE(camera.pos1r);
    const Vec3 at = camera.transform().position();
    const Vec3 toPost = post.transform().position() - Vec3(10, 0, 20);
    EXPECT_LT(glm::length(at - Vec3(10, 0, 20)), glm::length(toPost)) << "in front of the post";
    EXPECT_GT(glm::length(at - Vec3(10, 0, 20)), game::FinishCamera::kClosest - 1e-3f);
    // The camera aims 2 m above the bicycle's origin. A dot product above 0.999 allows an error of
    // about 2.5 degrees.
    const Vec3 look = glm::normalize(Vec3(10, 2, 20) - at);
    EXPECT_GT(glm::dot(camera.transform().forward(), look), 0.999f);
}

TEST_F(Followers, AFinishCameraWithoutATargetStaysPut) {
    game::FinishCamera& camera = Camera(nullptr);
    Frames(5);
    EXPECT_FALSE(camera.followCamera);
    EXPECT_EQ(camera.transform().position(), Vec3(100, 100, 100));
}

// A target counts as standing still only once two frames can be compared, so pos1r is false after
// one frame and true after two.
TEST_F(Followers, AFinishCameraDrawsOverTheMainOneAndTakesTheSecondLegOnceItsTargetStandsStill) {
    GameObject& bicycle = GameObject::create("Player");
    bicycle.transform().setPosition({10, 0, 20});
    game::FinishCamera& camera = Camera(&bicycle);
    EXPECT_TRUE(camera.followCamera);
    EXPECT_EQ(camera.getComponent<engine::Camera>()->depth(), 4);
    EXPECT_FALSE(mainCamera->enabled()) << "nothing of its picture would be seen";
    Frames(1);
    EXPECT_FALSE(camera.pos1r);
    const Vec3 offset = camera.transform().position() - Vec3(10, 0, 20);
    EXPECT_GT(glm::distance(offset, Vec3(0, 6, -12)), 0) << "it has set off toward the first offset";
    Frames(1);
    EXPECT_TRUE(camera.pos1r) << "the target did not move between the two frames";
    Frames(400);
    // The second leg ends at the target plus targetDistance2: (10, 0, 20) + (-5, 2, 7) = (5, 2,
    // 27).
    EXPECT_LT(glm::distance(camera.transform().position(), Vec3(5, 2, 27)), 0.05f);
    const Vec3 look = glm::normalize(Vec3(10, 2, 20) - camera.transform().position());
    EXPECT_GT(glm::dot(camera.transform().forward(), look), 0.999f);
    // Deactivating the finish camera must give the picture back, since it disabled the main camera
    // when it became active.
    camera.gameObject().setActive(false);
    EXPECT_TRUE(mainCamera->enabled());
}

TEST_F(Followers, AMovingTargetKeepsTheFinishCameraOnItsFirstLeg) {
    GameObject& bicycle = GameObject::create("Player");
    game::FinishCamera& camera = Camera(&bicycle);
    // The bicycle advances 0.5 m before each frame, so no two frames see it in the same place.
    for (int i = 0; i < 20; ++i) {
        bicycle.transform().setPosition({0, 0, float(i) * 0.5f});
        Frames(1);
    }
    EXPECT_FALSE(camera.pos1r);
}

TEST_F(Followers, AFollowObjectKeepsItsWorldOffsetAndCopiesHeadingAndRollOnlyOnTheGround) {
    GameObject& bicycle = GameObject::create("AI1");
    auto& controller = bicycle.addComponent<game::BicycleController>();
    GameObject& rider = GameObject::create("Rider", &bicycle.transform());
    GameObject& follow = GameObject::create("AI1FollowObj");
    auto& keeper = follow.addComponent<game::LevelFinishCam>();
    keeper.CameraPosOffset = {0, 1, 0};
    keeper.CopyYandZRotation = true;
    // The follower is given the rider, a child of the bicycle, while the airborne flag lives on
    // the controller of the parent.
    keeper.assignPlayer(rider.transform());
    bicycle.transform().setEulerAngles({0, 90, 10});
    bicycle.transform().setPosition({5, 0, 5});
    Frames(1);
    EXPECT_LT(glm::distance(follow.transform().position(), Vec3(5, 1, 5)), 1e-4f) << "in world axes, not the rider's";
    EXPECT_NEAR(follow.transform().eulerAngles().y, 90, 0.01f);
    EXPECT_NEAR(follow.transform().eulerAngles().z, 10, 0.01f);

    // The flag is set by hand. The new heading of 180 differs from the 90 copied earlier, so a
    // heading copied in the air would show, while the position must still follow: (9, 3, 5) + (0,
    // 1, 0).
    controller.isAirborne = true;
    bicycle.transform().setEulerAngles({0, 180, 0});
    bicycle.transform().setPosition({9, 3, 5});
    Frames(1);
    EXPECT_TRUE(keeper._isAirborne);
    EXPECT_LT(glm::distance(follow.transform().position(), Vec3(9, 4, 5)), 1e-4f);
    EXPECT_NEAR(follow.transform().eulerAngles().y, 90, 0.01f) << "no heading copied in the air";
}

}  // namespace
