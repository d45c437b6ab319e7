// The riding ground: it builds, a bicycle rides it headless, and it can be photographed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/ControlsHud.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "game/camera/BicycleCamera.h"
#include "game/scenes/RideTestScene.h"

namespace {

class RidingGround : public ::testing::Test {
protected:
    void SetUp() override { engine::PreferencesStore::openInMemory(); }
    void TearDown() override { engine::PreferencesStore::close(); }

    static game::RideTestScene::Options Options(int bicycle) {
        game::RideTestScene::Options o;
        o.bicycle = bicycle;
        o.sound = false;
        o.contentFolder = std::string(BIKESTUNT_SOURCE_DIR) + "/content";
        return o;
    }
    static game::BicycleController* Bicycle() {
        return engine::GameObject::findObjectOfType<game::BicycleController>();
    }
};

TEST_F(RidingGround, ABicycleRidesItWithTheFollowCameraBehind) {
    engine::Engine e;
    engine::Camera& camera = game::RideTestScene::build(Options(6));
    game::BicycleController* bike = Bicycle();
    ASSERT_TRUE(bike);
    EXPECT_TRUE(bike->TPCameraDistance == camera.gameObject().getComponent<game::BicycleCamera>());
    EXPECT_TRUE(bike->isParticleOn);
    e.service<engine::Input>().simulateKeyDown(engine::Key::UpArrow);
    float highest = -1, fastest = 0;
    for (int frame = 0; frame < 20 * 50; ++frame) {
        e.runFrame(0.02);
        const engine::Vec3 p = bike->transform().position();
        highest = std::max(highest, p.y);
        fastest = std::max(fastest, glm::length(bike->rb->velocity()));
        ASSERT_GT(p.y, -1.0f) << "fell through the ground at frame " << frame;
    }
    EXPECT_GT(fastest, 0.9f * bike->topSpeed);
    EXPECT_LT(fastest, 1.5f * bike->topSpeed);
    EXPECT_LT(highest, 12.0f);
    // The camera stays behind and above, at about its ground distance.
    const engine::Vec3 offset = camera.transform().position() - bike->transform().position();
    EXPECT_GT(offset.y, 0.5f);
    EXPECT_LT(glm::length(offset), 12.0f);
}

TEST_F(RidingGround, TheOnScreenControlsRideAndTheKeysTakeOver) {
    engine::Engine e;
    game::RideTestScene::build(Options(0));
    game::BicycleController* bike = Bicycle();
    game::ControlsHud* hud = game::ControlsHud::RaceHud.get();
    ASSERT_TRUE(bike && hud);
    const auto handler = [](const engine::Ref<engine::GameObject>& g) {
        return g->getComponent<game::MobileButtonHandler>();
    };
    const auto speed = [&] { return glm::length(bike->rb->velocity()); };

    handler(hud->mButtonForward)->Press();
    e.runFrames(2 * 50, 0.02);
    EXPECT_TRUE(bike->mobileControls.forward == handler(hud->mButtonForward));
    EXPECT_GT(speed(), 4.0f);
    handler(hud->mButtonForward)->Release();
    const float released = speed();

    // Bound pedal buttons would hold the pedal input at zero: the keys unbind them and drive.
    auto& input = e.service<engine::Input>();
    input.simulateKeyDown(engine::Key::UpArrow);
    e.runFrames(50, 0.02);
    EXPECT_FALSE(bike->mobileControls.forward);
    EXPECT_EQ(bike->rawCustomAccelerationAxis, 1);
    EXPECT_GT(speed(), released + 2);
    input.simulateKeyUp(engine::Key::UpArrow);

    // Respawn puts it back at the volume it rode through at the start.
    engine::GameObject::find("Respawn")->getComponent<engine::ui::Button>()->click();
    e.runFrames(1, 0.02);
    EXPECT_NEAR(bike->transform().position().z, 5, 0.5f);

    // The joystick layout binds its own pedal buttons and the stick; its hop button jumps.
    engine::GameObject::find("Layout")->getComponent<engine::ui::Button>()->click();
    e.runFrames(50, 0.02);
    handler(hud->mJoystickBHop)->Press();
    e.runFrames(2, 0.02);
    EXPECT_EQ(hud->ControlsDropdownIndex, 1);
    EXPECT_TRUE(bike->floatingJoystick);
    EXPECT_TRUE(bike->mobileControls.forward == handler(hud->mButtonForwardJ));
    EXPECT_FALSE(bike->CanJump);
    EXPECT_GT(bike->rb->velocity().y, 1.0f);
}

// The on-screen controls go after three seconds on the keys or a game controller, catch no press
// while gone, come back at the first press on the screen, and never leave a button held.
TEST_F(RidingGround, TheOnScreenControlsHideWhileTheKeysOrAControllerRide) {
    struct Case {
        const char* name;
        std::function<void(engine::Input&)> ride, stop;
    };
    const Case cases[] = {
        {"keyboard", [](engine::Input& in) { in.simulateKeyDown(engine::Key::UpArrow); },
         [](engine::Input& in) { in.simulateKeyUp(engine::Key::UpArrow); }},
        {"controller", [](engine::Input& in) { in.setControllerStick(0, 1); },
         [](engine::Input& in) { in.setControllerStick(0, 0); }},
    };
    for (const Case& c : cases) {
        engine::Screen::setSize(1280, 720);
        engine::Engine e;
        e.service<engine::ui::UiSystem>();  // presses reach the interface as in the game
        game::RideTestScene::build(Options(0));
        game::BicycleController* bike = Bicycle();
        game::ControlsHud* hud = game::ControlsHud::RaceHud.get();
        engine::GameObject* controls = engine::GameObject::find("OnScreenControls");
        ASSERT_TRUE(bike && hud && controls) << c.name;
        auto* forward = hud->mButtonForward->getComponent<game::MobileButtonHandler>();
        auto& input = e.service<engine::Input>();
        const auto shown = [&] { return controls->activeInHierarchy(); };
        e.runFrames(4 * 50, 0.02);
        EXPECT_TRUE(shown()) << c.name << ": shown from the start while nothing is used";
        const engine::Vec2 forwardAt = engine::ui::UiBuilder::rect(forward->gameObject()).screenBounds().center();

        c.ride(input);
        e.runFrames(145, 0.02);
        EXPECT_TRUE(shown()) << c.name << " at 2.9 s";
        e.runFrames(10, 0.02);
        EXPECT_FALSE(shown()) << c.name << " at 3.1 s";
        EXPECT_EQ(bike->rawCustomAccelerationAxis, 1) << c.name;
        c.stop(input);

        // A press where the forward button was brings the controls back but presses nothing.
        input.simulateTouchBegin(0, forwardAt);
        e.runFrames(1, 0.02);
        EXPECT_TRUE(shown()) << c.name;
        EXPECT_EQ(forward->buttonPressed, 0) << c.name;
        input.simulateTouchEnd(0, forwardAt);
        e.runFrames(2, 0.02);

        // Held on the screen while the keys or stick ride on: when the controls go the button
        // lets go, the bicycle is the keys' again, and stopping them leaves nothing pedalling.
        input.simulateTouchBegin(0, forwardAt);
        e.runFrames(2, 0.02);
        EXPECT_EQ(forward->buttonPressed, 1) << c.name;
        EXPECT_TRUE(bike->mobileControls.forward == forward) << c.name;
        c.ride(input);
        e.runFrames(3 * 50 + 5, 0.02);
        EXPECT_FALSE(shown()) << c.name;
        EXPECT_EQ(forward->buttonPressed, 0) << c.name;
        EXPECT_FALSE(bike->mobileControls.forward) << c.name;
        EXPECT_EQ(bike->rawCustomAccelerationAxis, 1) << c.name;
        c.stop(input);
        input.simulateTouchEnd(0, forwardAt);
        e.runFrames(5, 0.02);
        EXPECT_EQ(bike->rawCustomAccelerationAxis, 0) << c.name;
        EXPECT_EQ(forward->buttonPressed, 0) << c.name;
    }
}

// The speed meter reads the bicycle's speed in whole km/h under a "km/h" label, and its bar fills.
TEST_F(RidingGround, TheSpeedMeterShowsTheSpeedAsTheBicycleRides) {
    engine::Engine e;
    game::RideTestScene::build(Options(0));
    game::BicycleController* bike = Bicycle();
    ASSERT_TRUE(bike && bike->speedtext && bike->SpeedSlider);
    EXPECT_EQ(engine::GameObject::find("SpeedUnit")->getComponent<engine::ui::Text>()->text(), "km/h");
    e.runFrames(50, 0.02);
    EXPECT_EQ(bike->speedtext->text(), "0");
    EXPECT_FLOAT_EQ(bike->SpeedSlider->value(), 0);

    e.service<engine::Input>().simulateKeyDown(engine::Key::UpArrow);
    int lastKmh = 0;
    for (int second = 1; second <= 6; ++second) {
        e.runFrames(50, 0.02);
        const float speed = bike->currentSpeed;
        const int kmh = std::stoi(bike->speedtext->text());
        // The meter shows the speed measured at the start of the last step.
        EXPECT_NEAR(kmh, speed * 3.6f, 2.0f) << "at " << second << " s";
        EXPECT_NEAR(bike->SpeedSlider->value(), std::round(kmh / 3.6f) / bike->topSpeed, 1.01f / bike->topSpeed)
            << "at " << second << " s";
        EXPECT_GE(kmh, lastKmh) << "at " << second << " s";
        lastKmh = kmh;
    }
    EXPECT_GT(lastKmh, 20);
    EXPECT_GT(bike->SpeedSlider->value(), 0.5f);
}

TEST_F(RidingGround, AnUnknownBicycleFallsBackToTheFirstWithAMessage) {
    engine::Engine e;
    game::RideTestScene::build(Options(42));
    game::BicycleController* bike = Bicycle();
    ASSERT_TRUE(bike);
    EXPECT_TRUE(bike->isMountainBike);  // bicycle 0
    bool told = false;
    for (const auto& line : engine::Debug::lines()) told = told || line.text.find("no bicycle 42") != std::string::npos;
    EXPECT_TRUE(told);
}

TEST_F(RidingGround, PhotographsABicycleOnTheGround) {
    engine::Engine e;
    auto& renderer = e.service<engine::Renderer>();
    if (const std::string error = renderer.openHeadless(480, 270); !error.empty()) GTEST_SKIP() << error;
    game::RideTestScene::build(Options(0));
    e.runFrames(30 * 50, 0.02);  // half a minute standing at the start
    ASSERT_EQ(renderer.captureScreenshot(std::string(BIKESTUNT_BINARY_DIR) + "/ride-test-scene.png"), "");
    const engine::Image image = renderer.renderToImage();
    ASSERT_FALSE(image.empty());
    // The middle of the picture, where the bicycle stands, is neither sky nor plain ground.
    const auto at = [&](int x, int y) { return image.at(x, y); };
    int distinct = 0;
    const auto ground = at(image.width() / 2, image.height() - 4);
    for (int y = image.height() / 3; y < image.height() * 3 / 4; y += 3) {
        const auto c = at(image.width() / 2, y);
        distinct += (std::abs(int(c.r) - int(ground.r)) + std::abs(int(c.g) - int(ground.g)) +
                     std::abs(int(c.b) - int(ground.b))) > 60;
    }
    EXPECT_GT(distinct, 3);
}

}  // namespace
