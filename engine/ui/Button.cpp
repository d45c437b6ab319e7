/*
 * Counts the fingers holding the button and derives its tint from that count and the interactable
 * flag. State and tint are updated before the events fire, so listeners see the new look.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

Graphic* Button::target() const { return targetGraphic ? targetGraphic : getComponent<Graphic>(); }

void Button::applyLook() {
    Graphic* g = target();
    if (!g) return;
    if (!interactable_) g->setTint(disabledTint);
    else g->setTint(pressed() ? pressedTint : normalTint);
}

void Button::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Forgets held fingers without firing onRelease; when they lift later, the zero count makes
    // onPointerUp() ignore them.
    if (!on) pressCount_ = 0;
    applyLook();
}

void Button::onDisable() {
    pressCount_ = 0;
    applyLook();
}

void Button::click() {
    if (interactable_ && isActiveAndEnabled()) onClick.invoke();
}

void Button::onPointerDown(const PointerEvent&) {
    if (!interactable_) return;
    ++pressCount_;
    applyLook();
    onPress.invoke();
}

void Button::onPointerUp(const PointerEvent&) {
    if (!interactable_ || pressCount_ == 0) return;
    // With two fingers down, the first to lift leaves the count at 1 and the pressed look stays.
    --pressCount_;
    applyLook();
    onRelease.invoke();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

}  // namespace engine::ui
