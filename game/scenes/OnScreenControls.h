#pragma once
// The riding controls on the screen, shared by the riding ground and the race HUD: the buttons
// layout (steering, pedal, brake, sprint and hop buttons) and the joystick layout (a floating
// joystick with its own pedal, brake, sprint and hop buttons), named in a `ControlsHud` so that the
// bicycle binds them; and the speed meter (the speed in whole km/h over its unit, and a bar that
// fills toward the bicycle's top speed).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class RectTransform;
class Slider;
class Text;
class UiBuilder;
}  // namespace engine::ui

namespace game {

class BicycleController;
class ControlsHud;
class MobileButtonHandler;

namespace OnScreenControls {

// The translucent face of the riding buttons and the meter.
inline const engine::Color kFace{0.05f, 0.07f, 0.1f, 0.42f};

// Anchors `g` at one point of its parent and offsets it from there.
engine::ui::RectTransform& Place(engine::GameObject& g, engine::Vec2 anchor, engine::Vec2 offset);

struct Layouts {
    engine::GameObject* buttons = nullptr;   // "ButtonsLayout"
    engine::GameObject* joystick = nullptr;  // "JoystickLayout"
};
// Both layouts, stretched over `parent`; every riding button's handler is added to `handlers`.
Layouts Build(engine::ui::UiBuilder& ui, ControlsHud& hud, engine::Transform& parent,
              std::vector<engine::Ref<MobileButtonHandler>>& handlers);

struct SpeedMeter {
    engine::ui::Image* panel = nullptr;  // "SpeedPanel", at the top left of `parent`
    engine::ui::Text* speed = nullptr;
    engine::ui::Slider* bar = nullptr;
};
SpeedMeter BuildSpeedMeter(engine::ui::UiBuilder& ui, engine::Transform& parent);
// The speed meter of the player's bicycle on a canvas of its own ("SpeedmeterUI"), written by the
// bicycle's speed display; the race and the training ground make it when the bicycle spawns.
engine::GameObject& SpeedMeterFor(BicycleController& bicycle);

// A banner's pop when it is played: a short grow and back, twice (not played on its own).
void AddPop(engine::GameObject& banner);

// A translucent HUD panel of `size`, placed as `Place` does.
engine::ui::Image& Panel(engine::ui::UiBuilder& ui, const char* name, engine::Transform& parent, engine::Vec2 size,
                         engine::Vec2 anchor, engine::Vec2 offset);

}  // namespace OnScreenControls

}  // namespace game
