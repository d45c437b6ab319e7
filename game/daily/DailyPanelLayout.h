#pragma once
// The small layout pieces the daily panels share: placing a widget, a colour at another alpha,
// and the button the menu shows to open a panel.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

namespace game::DailyPanelLayout {

engine::ui::RectTransform& Place(engine::GameObject& object, engine::Vec2 position);
template <class C>
engine::ui::RectTransform& Place(C& widget, engine::Vec2 position) {
    return Place(widget.gameObject(), position);
}

engine::Color WithAlpha(engine::Color c, float a);

// A 340 × 76 button at `position` from the bottom left of `parent`.
engine::ui::Button& OpenButton(engine::ui::UiBuilder& ui, engine::Transform& parent, const char* name,
                               const char* caption, engine::ui::ButtonStyle style, engine::ui::Icon icon,
                               engine::Vec2 position);

}  // namespace game::DailyPanelLayout
