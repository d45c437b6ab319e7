/*
 * Lets the left and right arrows move a slider one step at a time, but only while the focus ring
 * is shown on that slider's row.
 */
#include "game/settings/SliderKeys.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Slider.h"

namespace game {

void SliderKeys::update() {
    if (!slider || !focus) return;
    const auto* navigator = engine::GameObject::findObjectOfType<engine::ui::FocusNavigator>();
    if (!navigator || !navigator->ringShown() || navigator->focused() != focus.get()) return;
    const engine::Input& input = engine::Engine::current().service<engine::Input>();
    int step = 0;
    if (input.getKeyDown(engine::Key::RightArrow)) step = 1;
    // Left wins if both arrows go down in the same frame.
    if (input.getKeyDown(engine::Key::LeftArrow)) step = -1;
    if (step == 0) return;
    // On the steps' grid, so the percentages stay whole (0.7, not 0.6999).
    const float t = std::round(slider->normalizedValue() / kStep + float(step)) * kStep;
    // A step past either end stops at 0 or 1.
    slider->setNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

}  // namespace game
