#pragma once
// A test screen with every kind of widget, laid out the way the game's menus are: a top bar with
// the wallet, a scrolling mission list with stars and locks, a progress fill, a slider, a radial
// fill, rich text, a picture of a bicycle drawn by a camera, icon buttons, a disabled button, the
// Play button and a floating joystick. Tests, benchmarks and `--scene-test ui` open it; pressing
// Play adds 20 coins.
#include "engine/ui/Theme.h"

namespace engine::ui {
class Button;
class FloatingJoystick;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class UiShowcase {
public:
    // Builds into the active scene; the picture's camera and bicycle sit far below the world.
    static UiShowcase build(const engine::ui::Theme& theme = engine::ui::Theme::current());

    engine::ui::Text* coins = nullptr;
    engine::ui::Button* play = nullptr;
    engine::ui::Button* locked = nullptr;
    engine::ui::Slider* volume = nullptr;
    engine::ui::FloatingJoystick* stick = nullptr;
};

}  // namespace game
