#pragma once
// What a heads-up display offers the player's bicycle: the chosen control layout and the scene
// objects of its on-screen controls. The race HUD and the training HUD derive from it and publish
// themselves in `RaceHud` / `TrainingHud` when created, so that the bicycle can bind to whichever
// is live without knowing the rest of the HUD.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class BicycleController;
class MobileButtonHandler;

class ControlsHud : public engine::Component {
public:
    static inline engine::Ref<ControlsHud> RaceHud;
    static inline engine::Ref<ControlsHud> TrainingHud;

    // 0 buttons (also the tilt mode, with the steering buttons hidden), 1 joystick.
    int ControlsDropdownIndex = 0;

    // Layout 0.
    engine::Ref<engine::GameObject> mButtonForward;
    engine::Ref<engine::GameObject> mButtonBackward;
    engine::Ref<engine::GameObject> mButtonLeft;
    engine::Ref<engine::GameObject> mButtonRight;
    engine::Ref<engine::GameObject> mButtonSprint;
    engine::Ref<engine::GameObject> mButtonBHop;
    // Layout 1; the pedal buttons of the joystick layout exist on the race HUD only.
    engine::Ref<engine::GameObject> floatingJoystick;
    engine::Ref<engine::GameObject> mJoystickSprint;
    engine::Ref<engine::GameObject> mJoystickBHop;
    engine::Ref<engine::GameObject> mButtonForwardJ;
    engine::Ref<engine::GameObject> mButtonBackwardJ;
    // Every riding button of the layouts, to tell when the screen is pressed.
    std::vector<engine::Ref<MobileButtonHandler>> riderButtons;

protected:
    // Binds `bicycle` to the on-screen controls.
    void BindTo(BicycleController& bicycle);
    // The keys take the bicycle over when they are used; the screen takes it back at the next press.
    void ShareWithKeys(BicycleController* bicycle);
    bool ScreenHeld() const;
    // True on the frame the on-screen hop button goes down.
    bool HopPressed(const BicycleController& bicycle);

    bool onScreen_ = false;
    bool hopWasHeld_ = false;  // the player's bicycle is bound to the on-screen controls
};

}  // namespace game
