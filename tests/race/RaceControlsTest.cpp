// The race's controls beyond riding: key C (a game controller's Y) switches the camera where the
// camera button may be pressed, a front or back flip's banner ends the stunt camera when it goes,
// and the touch-only controls give way to the keys and come back at the next touch.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "game/race/TouchOnlyControls.h"
#include "tests/race/RaceSetUp.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Key;

class RaceControls : public racetest::RaceSetUp {
protected:
    void SetUp() override {
        RaceSetUp::SetUp();
        Choose(0, 0, 0, 1);
        game::GameManager& race = Prepare();
        GameObject& firstPerson = GameObject::create("FPCamera");
        firstPerson.addComponent<engine::Camera>();
        firstPerson.setActive(false);
        race.FPCamera = &firstPerson;
        race_ = &Activate(race);
        // The camera button on the in-race panel, shown as at the end of the start presentation.
        GameObject& button = GameObject::create("FpCameraButton", &hud_->GameplayUIPanel->transform());
        hud_->FpCameraButton = &button.addComponent<engine::ui::Button>();
        hud_->cambutton = &button;
        hud_->GameplayUIPanel->setActive(true);
        Run(0.1);
        hook_ = engine_->loop().addHook(engine::FramePhase::BeforeUpdate, [this] {
            Input& input = engine_->service<Input>();
            if (press_ == Input::Source::Keyboard) {
                input.applyKey(Key::C, true);
                input.applyKey(Key::C, false);
            } else if (press_) {
                input.applyButton(engine::PadButton::Y, true);
                input.applyButton(engine::PadButton::Y, false);
            }
            press_.reset();
        });
    }
    void PressC(Input::Source source) {
        press_ = source;
        engine_->runFrame(0.02);
    }
    bool FirstPerson() const { return race_->FPCamera->activeSelf() && !race_->TPCamera->activeSelf(); }

    game::GameManager* race_ = nullptr;
    std::optional<Input::Source> press_;
    engine::HookId hook_;
};

TEST_F(RaceControls, KeyCAndAControllersYSwitchTheCameraWhereTheCameraButtonMayBePressed) {
    for (const Input::Source source : {Input::Source::Keyboard, Input::Source::Controller}) {
        SCOPED_TRACE(source == Input::Source::Keyboard ? "key C" : "controller Y");
        ASSERT_FALSE(FirstPerson());
        PressC(source);
        EXPECT_TRUE(FirstPerson());
        PressC(source);
        EXPECT_FALSE(FirstPerson());
    }
    hud_->FpCameraButton->setInteractable(false);  // a bicycle without a first-person view
    PressC(Input::Source::Keyboard);
    EXPECT_FALSE(FirstPerson());
    hud_->FpCameraButton->setInteractable(true);
    hud_->GameplayUIPanel->setActive(false);  // paused, or the start not over
    PressC(Input::Source::Controller);
    EXPECT_FALSE(FirstPerson());
}

TEST_F(RaceControls, AFrontOrBackFlipsBannerEndsTheStuntCameraWhenItGoes) {
    GameObject& bare = GameObject::create("Player");
    auto& bicycle = bare.addComponent<game::BicycleController>();
    race_->playerBicycle = &bicycle;
    race_->FrontFlipImg = &GameObject::create("FrontFlipImg");
    auto* camera = race_->TPCamera->getComponent<game::BicycleCamera>();
    bicycle.CanStunt = true;
    race_->PerformStunt(0);
    Run(0.1);
    ASSERT_TRUE(camera->stuntStarted);
    // The flip is cut short (its bicycle put somewhere else), so its own end never comes.
    ASSERT_EQ(engine::TweenEngine::current().killTweensOf(bare), 1);
    Run(1.0);
    EXPECT_TRUE(camera->stuntStarted) << "the banner stays while the flip would turn";
    EXPECT_TRUE(race_->FrontFlipImg->activeSelf());
    Run(0.6);
    EXPECT_FALSE(race_->FrontFlipImg->activeSelf());
    EXPECT_FALSE(camera->stuntStarted);
}

TEST_F(RaceControls, TouchOnlyControlsHideOnTheKeysOrAControllerAndReturnAtTheNextTouch) {
    GameObject& controls = GameObject::create("Controls");
    GameObject& holder = GameObject::create("HUD");
    holder.addComponent<game::TouchOnlyControls>().controls = {&controls};
    Input& input = engine_->service<Input>();
    struct Step {
        const char* what;
        std::function<void()> use;
        bool shown;
    };
    const Step steps[] = {
        {"nothing used yet", [] {}, true},
        {"a key", [&] { input.simulateKeyDown(Key::UpArrow); }, false},
        {"the mouse moved",
         [&] {
             input.simulateMouseMove({300, 300});
         },
         false},
        {"a touch",
         [&] {
             input.simulateTouchBegin(0, {300, 300});
         },
         true},
        {"a controller's button", [&] { input.applyKey(Key::Space, true, Input::Source::Controller); }, false},
        {"a click",
         [&] {
             input.simulateTouchEnd(0, {300, 300}), input.simulateTouchBegin(0, {310, 300});
         },
         true},
    };
    for (const Step& step : steps) {
        step.use();
        engine_->runFrame(0.02);
        EXPECT_EQ(controls.activeSelf(), step.shown) << "after " << step.what;
    }
}

}  // namespace
