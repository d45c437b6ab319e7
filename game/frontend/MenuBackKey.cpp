/*
 * Polls for Back once a frame and spends a press on a single step: the first active pop-up in list
 * order closes, so two open pop-ups take two presses before the menu's own Back is reached.
 */
#include "game/frontend/MenuBackKey.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/ads/HouseAdvert.h"
#include "game/frontend/TopPanel.h"

namespace game {

bool MenuBackKey::BackPressed() {
    const engine::Input& input = engine::Engine::current().service<engine::Input>();
    if (input.getKeyDown(engine::Key::Escape) || input.getKeyDown(engine::Key::Backspace)) return true;
    // The controller's B button arrives as the left shift key.
    return input.lastDevice() == engine::InputDevice::Controller && input.getKeyDown(engine::Key::LeftShift);
}

void MenuBackKey::update() {
    // While a house advert is showing the press is dropped here, so neither a pop-up nor the menu
    // reacts to it.
    if (HouseAdvert::isShowing() || !BackPressed()) return;
    for (auto& popup : popups)
        if (popup && popup->activeSelf()) {
            popup->setActive(false);
            return;
        }
    if (menu) menu->OnClickBackBtn();
}

}  // namespace game
