/*
 * Adjusts widgets that the builder has already made and hands back references to them, so a caller
 * can go on setting size, anchors or colour after the call.
 */
#include "game/daily/DailyPanelLayout.h"

#include "engine/ui/Button.h"

namespace game::DailyPanelLayout {

engine::ui::RectTransform& Place(engine::GameObject& object, engine::Vec2 position) {
    engine::ui::RectTransform& r = engine::ui::UiBuilder::rect(object);
    r.anchoredPosition = position;
    return r;
}

engine::Color WithAlpha(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }

engine::ui::Button& OpenButton(engine::ui::UiBuilder& ui, engine::Transform& parent, const char* name,
                               const char* caption, engine::ui::ButtonStyle style, engine::ui::Icon icon,
                               engine::Vec2 position) {
    engine::ui::Button& button = ui.button(name, parent, caption, {340, 76}, style, icon);
    engine::ui::RectTransform& rect = engine::ui::UiBuilder::rect(button.gameObject());
    // Both anchors on the parent's bottom left corner keep the button's size fixed and make
    // `position` an offset from that corner, however large the parent is.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = position;
    return button;
}

}  // namespace game::DailyPanelLayout
