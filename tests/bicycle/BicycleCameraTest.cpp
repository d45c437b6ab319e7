// The follow camera: on the ground it swings behind the bicycle and eases to its height; in the
// air it keeps its orbit (or, with the stunt camera in a race, swings to the side steered away
// from); the field of view pulses no wider than 50° and a zoom-in ends near 5.5 m.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/input/Key.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/RideSession.h"
#include "game/camera/BicycleCamera.h"
#include "tests/bicycle/RideFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::BicycleCamera;
using game::BicycleController;

constexpr double kFrame = 1.0 / 50.0;

// Horizontal angle of the camera round the target, as a heading: 0 when the camera is behind a
// target facing +Z.
float OrbitHeading(const Vec3& camera, const Vec3& target) {
    const Vec3 d = target - camera;
    return engine::rotation::wrap360(std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg);
}

float AngleGap(float a, float b) { return std::fabs(engine::Mathf::DeltaAngle(a, b)); }

class FollowCamera : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& t = GameObject::create("Target");
        target = &t.transform();
        // The rider's controller, never activated: the camera only reads its flags.
        GameObject& rider = GameObject::create("Rider");
        rider.setActive(false);
        controller = &rider.addComponent<BicycleController>();

        GameObject& eye = GameObject::create("TPCamera");
        eye.transform().setPosition(Vec3(0, 5, -10));
        lens = &eye.addComponent<engine::Camera>();
        lens->setFieldOfView(60);
        camera = &eye.addComponent<BicycleCamera>();
        camera->target = target;
        camera->CurrentController = controller;
        camera->distance = 7;
        camera->height = 2;
    }
    void TearDown() override {
        game::RideSession::Race.reset();
        game::RideSession::Training.reset();
        BicycleCamera::Agent.reset();
    }

    void Frames(int n) { engine_.runFrames(n, kFrame); }
    Vec3 eye() const { return camera->transform().position(); }
    void Heading(float degrees) { target->setRotation(engine::rotation::euler(0, degrees, 0)); }
    void StartRace() {
        GameObject& race = GameObject::create("GameManager");
        auto& session = race.addComponent<game::RideSession>();
        session.CurrentBicycle = &controller->gameObject();
        game::RideSession::Race = &session;
    }

    engine::Engine engine_;
    engine::Transform* target = nullptr;
    BicycleController* controller = nullptr;
    engine::Camera* lens = nullptr;
    BicycleCamera* camera = nullptr;
};

TEST_F(FollowCamera, OnTheGroundSwingsBehindTheBicycleAtItsHeightAndDistance) {
    target->setPosition(Vec3(4, 1, 3));
    Heading(90);
    Frames(300);
    EXPECT_LT(AngleGap(OrbitHeading(eye(), target->position()), 90), 1.0f);
    const Vec3 flat = target->position() - eye();
    EXPECT_NEAR(std::hypot(flat.x, flat.z), 7, 0.05f);
    EXPECT_NEAR(eye().y, 1 + 2, 0.05f);
    // It looks at the bicycle.
    EXPECT_GT(glm::dot(camera->transform().forward(), glm::normalize(flat)), 0.99f);
    EXPECT_EQ(BicycleCamera::Agent.get(), camera);
}

// A wall between the bicycle and the pose the camera wants: the camera comes in front of it at
// once, clear by the near plane's reach, and eases back out over several frames once it is gone.
// A trigger volume in the way changes nothing.
TEST_F(FollowCamera, PullsInFrontOfSolidGeometryAndEasesBackOut) {
    camera->lookAtHeight = 1;
    Frames(200);
    const Vec3 free = eye();
    ASSERT_NEAR(free.z, -7, 0.05f);
    GameObject& gate = GameObject::create("Gate");
    gate.transform().setPosition(Vec3(0, 2, -4));
    auto& volume = gate.addComponent<engine::BoxCollider>();
    volume.setSize(Vec3(10, 6, 0.2f));
    volume.setTrigger(true);
    Frames(5);
    EXPECT_NEAR(glm::length(eye() - free), 0, 1e-3f) << "a trigger volume does not count";

    GameObject& wall = GameObject::create("Wall");
    wall.transform().setPosition(Vec3(0, 2, -5));
    wall.addComponent<engine::BoxCollider>().setSize(Vec3(10, 6, 0.2f));
    Frames(1);
    EXPECT_GT(eye().z, -4.9f) << "in front of the wall's face at z = -4.9 on the first frame";
    EXPECT_LT(eye().z, -4.9f + camera->ClearanceRadius() + 0.3f) << "but no closer than it has to be";
    const float halfHeight = lens->nearClipPlane() * std::tan(glm::radians(lens->fieldOfView()) * 0.5f);
    EXPECT_NEAR(camera->ClearanceRadius(),
                halfHeight * std::sqrt(1 + lens->aspect() * lens->aspect()) + camera->clearanceMargin, 1e-4f);
    Frames(30);
    EXPECT_GT(eye().z, -4.9f + camera->ClearanceRadius() - 0.02f) << "it stays clear while the wall is there";
    // On the line from 1 m above the bicycle to the pose it wants, (0, 2, -7): the smoothing reads
    // that pose, not the pulled-in one, so the pose does not sink toward the camera.
    EXPECT_NEAR(eye().y, 1 + eye().z / -7, 0.02f);

    GameObject::destroy(&wall);
    float widestStep = 0, last = eye().z;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        widestStep = std::max(widestStep, std::fabs(eye().z - last));
        last = eye().z;
    }
    EXPECT_NEAR(eye().z, free.z, 0.05f) << "back out to the pose it wants";
    EXPECT_NEAR(eye().y, free.y, 0.05f);
    EXPECT_LT(widestStep, 0.25f) << "easing out, not popping";
}

TEST_F(FollowCamera, InTheAirKeepsItsOrbitAndLooksLower) {
    Frames(200);
    ASSERT_LT(AngleGap(OrbitHeading(eye(), target->position()), 0), 1.0f);
    controller->isAirborne = true;
    Heading(120);  // spinning in a flip
    target->setPosition(Vec3(0, 3, 2));
    Frames(100);
    EXPECT_LT(AngleGap(OrbitHeading(eye(), target->position()), 0), 1.0f);
    EXPECT_NEAR(camera->lookLerp, camera->targetLook, 0.01f);
    EXPECT_NEAR(eye().y, 3 + 2, 0.1f);

    // Landed: it swings round to the new heading and lifts its look-at point again.
    controller->isAirborne = false;
    Frames(200);
    EXPECT_LT(AngleGap(OrbitHeading(eye(), target->position()), 120), 1.0f);
    EXPECT_NEAR(camera->lookLerp, 0, 0.01f);
}

TEST_F(FollowCamera, StuntCameraInARaceSwingsAwayFromTheSteering) {
    StartRace();
    camera->stuntCamera = true;
    controller->isAirborne = true;
    struct Case {
        float steer, orbit;
    };
    for (const Case c : {Case{0.8f, -45}, Case{0.5f, 45}, Case{0, 45}, Case{-1, 45}}) {
        controller->customSteerAxis = c.steer;
        Frames(150);
        EXPECT_NEAR(camera->currentRotationAngle, c.orbit, 0.5f) << "steer " << c.steer;
        EXPECT_LT(AngleGap(OrbitHeading(eye(), target->position()), c.orbit), 2.0f) << "steer " << c.steer;
    }
}

TEST_F(FollowCamera, AFlipHoldsAirModeInARaceOnly) {
    Frames(200);
    camera->stuntStarted = true;
    Heading(90);
    Frames(60);
    // In the training ground a flip on the ground is no air mode, and the ground clears it.
    EXPECT_FALSE(camera->stuntStarted);
    EXPECT_GT(AngleGap(OrbitHeading(eye(), target->position()), 0), 30.0f);

    StartRace();
    Heading(0);
    Frames(200);
    camera->stuntStarted = true;
    EXPECT_TRUE(camera->InAirMode());
    Heading(90);
    Frames(60);
    EXPECT_TRUE(camera->stuntStarted);
    EXPECT_LT(AngleGap(OrbitHeading(eye(), target->position()), 0), 1.0f);
}

TEST_F(FollowCamera, FieldOfViewPulsesBetween40And50) {
    Frames(1);
    EXPECT_FLOAT_EQ(camera->defaultFOV, 60);
    EXPECT_FLOAT_EQ(lens->fieldOfView(), 40);  // whatever the camera had
    camera->StartFov(true);
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        widest = std::max(widest, lens->fieldOfView());
        ASSERT_GE(lens->fieldOfView(), 40);
    }
    EXPECT_LE(widest, 50);
    EXPECT_GT(widest, 49.5f);
    camera->StartFov(false);
    Frames(1);
    EXPECT_FLOAT_EQ(lens->fieldOfView(), 40);
}

TEST_F(FollowCamera, ZoomInEndsOnceCloseEnough) {
    camera->ZoomedOutDistance = 10;
    camera->ZoomInDuration = 1;
    camera->ZoominStart(true);
    int frames = 0;
    while (camera->zoomin && frames < 500) {
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(camera->zoomin);
    EXPECT_LE(camera->distance, 5.7f);
    EXPECT_GE(std::sin(camera->ZoomInDuration * engine_.time().time()), 43.0f / 45.0f - 1e-4f);
}

// The real loop: a bicycle ridden forward, its physics step easing the camera's distance and height.
TEST(FollowCameraRiding, StaysBehindARiddenBicycle) {
    test::RideWorld world;
    BicycleController& bike = world.Spawn(0);
    GameObject& eye = GameObject::create("TPCamera");
    eye.addComponent<engine::Camera>();
    auto& camera = eye.addComponent<BicycleCamera>();
    camera.distance = 7;
    camera.height = 2;
    bike.TPCameraDistance = &camera;

    world.Hold(engine::Key::UpArrow);
    world.Run(2.5);
    const Vec3 at = bike.transform().position();
    const Vec3 flat = at - eye.transform().position();
    EXPECT_EQ(camera.target.get(), &bike.transform());
    EXPECT_EQ(camera.CurrentController.get(), &bike);
    EXPECT_GT(glm::length(bike.rb->velocity()), 4.0f);
    EXPECT_NEAR(std::hypot(flat.x, flat.z), camera.distance, 1.0f);
    EXPECT_LT(AngleGap(OrbitHeading(eye.transform().position(), at), bike.transform().eulerAngles().y), 5.0f);
    EXPECT_NEAR(camera.distance, bike.DefaultCamDistance, 0.1f);
}

TEST(FollowCameraRiding, StuntCameraFollowsTheMiddleOfTheFrame) {
    test::RideWorld world;
    BicycleController& bike = world.Spawn(10, Vec3(2, 0, 5));
    GameObject& eye = GameObject::create("TPCamera");
    eye.addComponent<engine::Camera>();
    auto& camera = eye.addComponent<BicycleCamera>();
    camera.stuntCamera = true;
    world.Frames(1);
    ASSERT_TRUE(camera.target);
    EXPECT_EQ(camera.target->gameObject().name(), "Follow");
    EXPECT_EQ(camera.target->parent(), &bike.transform());
    const Vec3 centre = bike.getComponent<engine::BoxCollider>()->center();
    EXPECT_NEAR(glm::length(camera.target->localPosition() - centre), 0, 0.05f);
}

// In a race the camera on the race's TPCamera object follows the player's bicycle and eases from
// it, on the steps the bicycle rides: a bicycle taken off its controller moves it no more.
TEST(FollowCameraRiding, InARaceTheTPCameraEasesFromThePlayersBicycleWhileItRides) {
    test::RideWorld world;
    game::BicycleFactory::Options options;
    options.withStatus = false;
    BicycleController& bike = game::BicycleFactory::Build(*test::Catalog().Find(0), Vec3(0, 40, 0),
                                                          engine::Quat(1, 0, 0, 0), options);
    GameObject& eye = GameObject::create("TPCamera");
    GameObject& race = GameObject::create("GameManager");
    auto& session = race.addComponent<game::RideSession>();
    session.CurrentBicycle = &bike.gameObject();
    session.TPCamera = &eye;
    game::RideSession::Race = &session;
    auto& camera = eye.addComponent<BicycleCamera>();
    camera.distance = 5;
    camera.height = 1;
    world.Frames(11);
    EXPECT_TRUE(bike.TPCameraDistance == &camera);
    EXPECT_TRUE(bike.isAirborne);
    EXPECT_NEAR(camera.distance, 6, 0.15f);  // 0.1 m a step in the air
    bike.setEnabled(false);
    const float distance = camera.distance;
    world.Frames(10);
    EXPECT_EQ(camera.distance, distance);
    game::RideSession::Race.reset();
    BicycleCamera::Agent.reset();
}

}  // namespace
