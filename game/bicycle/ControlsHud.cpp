/*
 * Passes the player's bicycle between the keyboard and the on-screen controls. Unbinding clears
 * the bicycle's `mobileControls` and `floatingJoystick`, and with those empty `PlayerRideInput`
 * reads the sprint and hop keys; `BindTo` hands the screen back through `InitilizeControls`.
 * `onScreen_` remembers which side has the bicycle.
 */
#include "game/bicycle/ControlsHud.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/MobileButtonHandler.h"

namespace game {

void ControlsHud::BindTo(BicycleController& bicycle) {
    bicycle.InitilizeControls();
    onScreen_ = true;
}

void ControlsHud::ShareWithKeys(BicycleController* bicycle) {
    if (!bicycle) return;
    const auto& input = engine::Engine::current().service<engine::Input>();
    const bool keys = input.getAxisRaw("Horizontal") != 0 || input.getAxisRaw("Vertical") != 0;
    if (onScreen_ && keys) {
        bicycle->mobileControls = MobileControls{};
        bicycle->floatingJoystick = nullptr;
        onScreen_ = false;
    } else if (!onScreen_ && ScreenHeld()) {
        BindTo(*bicycle);
    }
}

bool ControlsHud::ScreenHeld() const {
    // Reads the display's own buttons, since the bicycle's `mobileControls` are empty while the
    // keys have it.
    for (const auto& button : riderButtons)
        if (button && button->buttonPressed != 0) return true;
    const auto* stick = floatingJoystick ? floatingJoystick->getComponent<engine::ui::FloatingJoystick>() : nullptr;
    return stick && stick->held();
}

bool ControlsHud::HopPressed(const BicycleController& bicycle) {
    const MobileButtonHandler* hop = bicycle.mobileControls.bHop.get();
    const bool held = hop && hop->buttonPressed != 0;
    // Compares with the previous call, so a button held over three calls gives true, false, false.
    const bool pressed = held && !hopWasHeld_;
    hopWasHeld_ = held;
    return pressed;
}

}  // namespace game
