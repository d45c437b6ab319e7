// What the player hears and reads of the ride: the pedalling sound and the speed meter, each a
// component that reads the controller.
#include <gtest/gtest.h>

#include <string>

#include "RideFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/MyAudioManager.h"

using engine::Key;
using engine::Vec3;
using test::RideWorld;

namespace {

// The three bicycles share one world and one held key, so ground contact and isAI are what set
// their sounds apart.
TEST(BicyclePedalSound, PedallingOnTheGroundCoastingInTheAirAndSilentForAComputerRider) {
    RideWorld w;
    game::MyAudioManager::addTo(engine::GameObject::create("Audio"));
    auto& ground = w.Spawn(0);
    // One second of free fall takes about 5 m off these 40, so it is still airborne when checked.
    auto& air = w.Spawn(0, Vec3(10, 40, 0));
    auto& computer = w.Spawn(0, Vec3(-10, 0, 0));
    computer.isAI = true;
    w.Hold(Key::UpArrow);
    w.Run(1);
    ASSERT_TRUE(ground.pedalingclip && ground.notPedalingclip);
    // Pitch is a tenth of the speed, so 5 m/s gives 0.5; the lower bound keeps a standing bicycle
    // from passing with zero.
    const float pitch = test::Speed(ground) / 10;
    ASSERT_GT(pitch, 0.1f);
    EXPECT_EQ(ground.pedalSource->clip(), ground.pedalingclip);
    EXPECT_FLOAT_EQ(ground.pedalSource->pitch(), pitch);
    // Fails if the airborne bicycle's fixed 0.9 reaches the shared source instead.
    EXPECT_FLOAT_EQ(game::MyAudioManager::instance->BikeAudioSource->pitch(), pitch);
    EXPECT_TRUE(ground.pedalSource->isPlaying());
    EXPECT_EQ(air.pedalSource->clip(), air.notPedalingclip);
    EXPECT_FLOAT_EQ(air.pedalSource->pitch(), 0.9f);
    EXPECT_FALSE(computer.pedalSource->clip());
    EXPECT_TRUE(computer.pedalSource->mute());
}

TEST(BicycleSpeedMeter, OnlyThePlayersRidingBicycleShowsItsSpeed) {
    struct Case {
        const char* name;
        bool computer, dismounted, shown;
    };
    for (const Case c : {Case{"player", false, false, true}, Case{"computer", true, false, false},
                         Case{"dismounted", false, true, false}}) {
        RideWorld w;
        auto& bike = w.Spawn(0, Vec3(0, 40, 0), false);
        auto& hud = engine::GameObject::create("SpeedUI");
        bike.speedtext = &hud.addComponent<engine::ui::Text>();
        bike.SpeedImg = &hud.addComponent<engine::ui::Image>();
        bike.isAI = c.computer;
        w.Frames(1);
        bike.setEnabled(!c.dismounted);
        // Equal velocities keep the joints from dragging the frame off 10 m/s, and without gravity
        // no fall adds to it.
        for (auto* body : {bike.rb.get(), bike.fWheelRb.get(), bike.rWheelRb.get()}) {
            body->setUseGravity(false);
            body->setVelocity(Vec3(0, 0, 10));
        }
        // Placeholders overwrite whatever the first frame showed, so a meter left alone is
        // recognised by keeping them.
        bike.speedtext->setText("-");
        bike.SpeedImg->setFillAmount(0.125f);
        w.Frames(1);
        // 10 m/s times 3.6 reads 36 km/h, while the fill is the share of topSpeed in m/s.
        EXPECT_EQ(bike.speedtext->text(), c.shown ? "36" : "-") << c.name;
        EXPECT_FLOAT_EQ(bike.SpeedImg->fillAmount(), c.shown ? 10 / bike.topSpeed : 0.125f) << c.name;
    }
}

}  // namespace
