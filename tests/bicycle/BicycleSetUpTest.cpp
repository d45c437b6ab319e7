// Creation and first activation: heading, dust, computer riders, the riding buttons.
#include <gtest/gtest.h>

#include "RideFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "game/bicycle/ControlsHud.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "game/state/GameData.h"

using engine::Vec3;
using test::RideWorld;

namespace {

// No frame runs before the angles are read, so Build itself has to drop the pitch of 20 and the
// roll of -15 and keep the yaw of 70.
TEST(BicycleSetUp, APlacedBicycleKeepsOnlyItsHeading) {
    RideWorld w;
    auto& bike = game::BicycleFactory::Build(*test::Catalog().Find(0), Vec3(0, 0.2f, 0),
                                             engine::rotation::euler(20, 70, -15));
    const Vec3 e = bike.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 70, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
}

TEST(BicycleSetUp, DustFollowsTheEnvironmentAndTheQualitySwitch) {
    struct Case {
        int map;
        bool particles, soil, snow;
    };
    // Maps 0 and 2 expect soil and map 1 expects snow. The last case repeats the snow map with
    // particles off, so neither dust object may be active there.
    for (const Case c : {Case{0, true, true, false}, Case{1, true, false, true}, Case{2, true, true, false},
                         Case{1, false, false, false}}) {
        RideWorld w;
        game::GameData::SetCurrentMapIndex(c.map);
        auto& bike = w.Spawn(0);
        // Set after the build but before the first frame: the dust objects are read only after
        // that frame, so a choice made there sees the switch.
        bike.isParticleOn = c.particles;
        w.Frames(1);
        EXPECT_EQ(bike.soilDustObj->gameObject().activeSelf(), c.soil) << "map " << c.map;
        EXPECT_EQ(bike.snowDustObj->gameObject().activeSelf(), c.snow) << "map " << c.map;
    }
}

// Both bicycles meet the same HUD in the same frame and differ in isAI, so the forward button
// bound to one and missing on the other shows the flag being honoured. The player's pedal sound
// serves as the control for the muted one.
TEST(BicycleSetUp, AComputerRiderBindsNoControlsAndIsSilent) {
    RideWorld w;
    auto& hud = engine::GameObject::create("HUD").addComponent<game::ControlsHud>();
    game::ControlsHud::RaceHud = &hud;
    auto& forward = engine::GameObject::create("Forward");
    forward.addComponent<game::MobileButtonHandler>().direction = 1;
    hud.mButtonForward = &forward;
    auto& player = w.Spawn(0);
    auto& computer = w.Spawn(6, Vec3(5, 0, 0));
    computer.isAI = true;
    w.Frames(1);
    // RaceHud is static and outlives this world, so it is cleared before the HUD it refers to goes
    // away with the engine.
    game::ControlsHud::RaceHud.reset();
    EXPECT_TRUE(player.mobileControls.forward);
    EXPECT_FALSE(player.pedalSource->mute());
    EXPECT_FALSE(computer.mobileControls.forward);
    EXPECT_TRUE(computer.pedalSource->mute());
}

// Press and Release are called directly, without the interface or a bicycle. The steering half
// checks a held state that Release undoes; the sprint half checks a latch that flips on each
// Press.
TEST(MobileButtonHandler, SteeringButtonsTiltAndGlowAndSprintToggles) {
    RideWorld w;
    auto& graphic = engine::GameObject::create("Wheel");
    auto& glowLeft = engine::GameObject::create("GlowL");
    auto& glowRight = engine::GameObject::create("GlowR");
    glowLeft.addComponent<engine::ui::Image>();
    glowRight.addComponent<engine::ui::Image>();
    auto& left = engine::GameObject::create("Left").addComponent<game::MobileButtonHandler>();
    left.direction = -1;
    left.LeftRightButton = &graphic;
    left.LeftGlow = &glowLeft;
    left.RightGlow = &glowRight;
    left.Press();
    EXPECT_EQ(left.buttonPressed, -1);
    EXPECT_EQ(glowLeft.getComponent<engine::ui::Image>()->color, (engine::Color{0, 1, 0, 1}));
    // The colour and buttonPressed are checked with no frame run, so Press must set them itself.
    // The tilt is given 30 frames to reach its 30 degrees.
    w.Run(0.6);
    EXPECT_NEAR(graphic.transform().localEulerAngles().z, 30, 0.5f);
    left.Release();
    EXPECT_EQ(left.buttonPressed, 0);
    EXPECT_EQ(glowLeft.getComponent<engine::ui::Image>()->color, (engine::Color{1, 1, 1, 1}));
    w.Run(0.6);
    const float z = graphic.transform().localEulerAngles().z;
    // Angles near zero may read from either end of the circle: 359.8 gives min(359.8, 0.2) = 0.2,
    // which passes.
    EXPECT_LT(std::min(z, 360 - z), 0.5f);

    auto& sprintObject = engine::GameObject::create("Sprint");
    auto& image = sprintObject.addComponent<engine::ui::Image>();
    auto& sprint = sprintObject.addComponent<game::MobileButtonHandler>();
    sprint.direction = 1;
    sprint.Press();
    EXPECT_TRUE(sprint.autoSprint);
    EXPECT_EQ(image.color, (engine::Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1}));
    sprint.Release();
    // The second press, not the release before it, is what is expected to turn sprint off and the
    // image back to white.
    sprint.Press();
    EXPECT_FALSE(sprint.autoSprint);
    EXPECT_EQ(image.color, (engine::Color{1, 1, 1, 1}));
}

}  // namespace
