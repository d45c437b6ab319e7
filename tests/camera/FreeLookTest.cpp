#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/bicycle/BicycleStatus.h"
#include "game/camera/BicycleCamera.h"
#include "game/camera/PerfectMouseLook.h"
#include "game/camera/TPSCamSwitch.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::PerfectMouseLook;

struct LookingCamera {
    LookingCamera() {
        GameObject& camera = GameObject::create("Main Camera");
        camera.transform().setRotation(engine::rotation::euler(10, 30, 0));
        look = &camera.addComponent<PerfectMouseLook>();
        look->start();
    }
    // Drags for `frames` frames, then lets go for one.
    void Drag(Vec2 drag, int frames) {
        for (int i = 0; i < frames; ++i) look->Look(drag);
    }
    Vec3 Forward() const { return look->transform().forward(); }

    engine::Engine engine;
    PerfectMouseLook* look = nullptr;
};

// With the creation values a vertical look stops at 90 degrees up or down; a horizontal one turns on
// without limit, and an axis given a range below a full turn stops at half of it either way.
TEST(FreeLook, AnAxisIsClampedToHalfItsRangeOnlyBelowAFullTurn) {
    const struct {
        Vec2 range;
        Vec2 drag;
        Vec2 reached;
    } cases[] = {{{360, 180}, {0, 10}, {0, 90}},
                 {{360, 180}, {0, -10}, {0, -90}},
                 {{360, 180}, {10, 0}, {1200, 0}},
                 {{120, 180}, {10, 0}, {60, 0}},
                 {{360, 360}, {0, 10}, {0, 1200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.x << " " << c.range.y << " drag " << c.drag.x << " " << c.drag.y);
        LookingCamera camera;
        camera.look->clampInDegrees = c.range;
        camera.Drag(c.drag, 21);  // 10 x sensitivity 2 a frame once smoothed in, 20 frames
        EXPECT_NEAR(camera.look->_mouseAbsolute.x, c.reached.x, 0.15f * std::abs(c.reached.x) + 1e-3f);
        EXPECT_NEAR(camera.look->_mouseAbsolute.y, c.reached.y, 0.15f * std::abs(c.reached.y) + 1e-3f);
    }
}

TEST(FreeLook, LookingUpTiltsTheCameraUpAndSideways) {
    LookingCamera camera;
    const Vec3 before = camera.Forward();
    camera.Drag({0, 10}, 40);
    // 90 degrees up from the base, which looks 10 degrees down.
    EXPECT_NEAR(camera.Forward().y, std::sin(glm::radians(80.0f)), 1e-3f);
    LookingCamera turning;
    turning.Drag({1, 0}, 1);  // 2/3 of a degree about the vertical
    EXPECT_NEAR(turning.Forward().y, before.y, 1e-3f);
    EXPECT_GT(glm::length(turning.Forward() - before), 1e-3f);
}

// With smoothing 3, one frame's drag of d adds d x sensitivity to the smoothed drag, which then
// closes a third of its distance to the new drag every frame.
TEST(FreeLook, SmoothingMovesAThirdOfTheWayEachFrame) {
    LookingCamera camera;
    camera.look->Look({3, -1.5f});
    EXPECT_FLOAT_EQ(camera.look->_smoothMouse.x, 6);
    EXPECT_FLOAT_EQ(camera.look->_smoothMouse.y, -3);
    camera.look->Look({0, 0});
    EXPECT_FLOAT_EQ(camera.look->_smoothMouse.x, 4);
    EXPECT_FLOAT_EQ(camera.look->_mouseAbsolute.x, 10);
    camera.look->Look({0, 0});
    EXPECT_NEAR(camera.look->_smoothMouse.x, 8.0f / 3, 1e-5f);
}

// The flag is up while a look goes on; with autoRotate, the first frame without a drag takes the
// camera's own orientation as the base and lowers it; without, it stays up.
TEST(FreeLook, LettingGoLowersTheFlagOnlyWithAutoRotate) {
    for (const bool autoRotate : {true, false}) {
        SCOPED_TRACE(autoRotate);
        LookingCamera camera;
        camera.look->autoRotate = autoRotate;
        camera.look->smoothing = Vec2(1);
        EXPECT_FALSE(camera.look->movement);
        camera.Drag({5, 2}, 3);
        EXPECT_TRUE(camera.look->movement);
        const Vec3 turned = camera.look->transform().localEulerAngles();
        camera.look->Look({0, 0});
        EXPECT_EQ(camera.look->movement, !autoRotate);
        if (autoRotate) {
            EXPECT_EQ(camera.look->_mouseAbsolute, Vec2(0));
            EXPECT_NEAR(camera.look->targetDirection.x, turned.x, 1e-3f);
            EXPECT_NEAR(camera.look->targetDirection.y, turned.y, 1e-3f);
        }
    }
}

// A controller's right stick turns the camera at the set rate once smoothed in; inside its dead
// zone it does nothing.
TEST(FreeLook, ARightStickHeldOverTurnsTheCameraAtItsRate) {
    const struct {
        Vec2 stick;
        float yawAfterASecond;
    } cases[] = {{{1, 0}, 120}, {{-0.5f, 0}, -60}, {{0.05f, 0}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stick.x);
        LookingCamera camera;
        camera.engine.service<engine::Input>().setControllerLookStick(c.stick.x, c.stick.y);
        camera.engine.runFrames(61, 1.0 / 60);  // the first frame starts the component
        // Two frames of smoothing lag behind the rate.
        EXPECT_NEAR(camera.look->_mouseAbsolute.x, c.yawAfterASecond, 0.05f * std::abs(c.yawAfterASecond) + 1e-3f);
        EXPECT_NEAR(camera.look->_mouseAbsolute.y, 0, 1e-3f);
    }
}

struct SwitchedCamera {
    SwitchedCamera() {
        GameObject& bicycle = GameObject::create("Bicycle");
        rider = &GameObject::create("Rider", &bicycle.transform());
        standing = &GameObject::create("Standing", &bicycle.transform());
        standing->setActive(false);
        GameObject& camera = GameObject::create("Main Camera");
        follow = &camera.addComponent<game::BicycleCamera>();
        cameraSwitch = &camera.addComponent<game::TPSCamSwitch>();
        stuntPoint = &GameObject::create("Follow", &bicycle.transform()).transform();
    }
    void Frame() { engine.runFrames(1, 0.02); }

    engine::Engine engine;
    GameObject* rider = nullptr;
    GameObject* standing = nullptr;
    engine::Transform* stuntPoint = nullptr;
    game::BicycleCamera* follow = nullptr;
    game::TPSCamSwitch* cameraSwitch = nullptr;
};

TEST(CameraSwitch, FollowsTheStandingFigureWhileItIsShownThenWhatItFollowedBefore) {
    SwitchedCamera s;
    s.Frame();
    s.follow->target = s.stuntPoint;
    s.cameraSwitch->TakeCyclist(s.rider, s.standing);
    s.Frame();
    EXPECT_EQ(s.follow->target.get(), s.stuntPoint);
    s.standing->setActive(true);
    s.rider->setActive(false);
    s.Frame();
    EXPECT_EQ(s.follow->target.get(), &s.standing->transform());
    s.standing->setActive(false);
    s.Frame();
    EXPECT_EQ(s.follow->target.get(), s.stuntPoint);
}

TEST(CameraSwitch, WithoutAStandingFigureTheTargetIsNeverChanged) {
    SwitchedCamera s;
    s.Frame();
    s.follow->target = s.stuntPoint;
    s.cameraSwitch->TakeCyclist(s.rider, nullptr);
    s.standing->setActive(true);
    for (int i = 0; i < 3; ++i) s.Frame();
    EXPECT_EQ(s.follow->target.get(), s.stuntPoint);
}

// While the crash check shows a fall, the camera follows the ragdoll's first body, then comes back.
TEST(CameraSwitch, FollowsAShownFallThenWhatItFollowedBefore) {
    SwitchedCamera s;
    auto& status = s.rider->transform().parent()->gameObject().addComponent<game::BicycleStatus>();
    s.Frame();
    s.follow->target = s.stuntPoint;
    s.cameraSwitch->TakeBicycleStatus(status);
    GameObject& thrown = GameObject::create("ThrownRider");
    GameObject& reference = GameObject::create("RagdollReference", &thrown.transform());
    GameObject& hips = GameObject::create("mixamorig:Hips",
                                          &GameObject::create("Ragdoll", &thrown.transform()).transform());
    hips.addComponent<engine::SphereCollider>();
    hips.addComponent<engine::Rigidbody>();
    status.instantiatedRagdoll = &thrown;
    s.Frame();
    EXPECT_EQ(s.follow->target.get(), &hips.transform());
    EXPECT_NE(s.follow->target.get(), &reference.transform());
    status.instantiatedRagdoll = nullptr;
    s.Frame();
    EXPECT_EQ(s.follow->target.get(), s.stuntPoint);
}

}  // namespace
