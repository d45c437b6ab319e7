/*
 * Each update compares the last input device with the listed controls' own active flags and
 * switches just those that differ; a device other than keyboard or controller shows them.
 */
#include "game/race/TouchOnlyControls.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace game {

bool TouchOnlyControls::ForLastDevice() {
    const engine::InputDevice device = engine::Engine::current().service<engine::Input>().lastDevice();
    return device != engine::InputDevice::Keyboard && device != engine::InputDevice::Controller;
}

void TouchOnlyControls::update() {
    const bool shown = ForLastDevice();
    for (const auto& control : controls)
        if (control && control->activeSelf() != shown) control->setActive(shown);
}

}  // namespace game
