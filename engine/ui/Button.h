#pragma once
// A pressable widget: press, release and click events, and a look for each state laid as a tint
// over its target graphic. A button that is not interactable shows the disabled look, swallows
// pointers (nothing behind it gets them) and fires nothing.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Graphic;

class Button : public Component, public PointerHandler {
public:
    UiEvent<> onClick;
    UiEvent<> onPress;
    UiEvent<> onRelease;

    Graphic* targetGraphic = nullptr;  // null: the graphic on this object
    Color normalTint{1, 1, 1, 1};
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    Color disabledTint{0.62f, 0.62f, 0.62f, 0.55f};

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool pressed() const { return pressCount_ > 0; }

    // What a click does, for scripts and keyboard shortcuts: the same as a tap when interactable.
    void click();

    void awake() override { applyLook(); }
    void onDisable() override;
    bool takesPress() const override { return true; }
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;

private:
    Graphic* target() const;
    void applyLook();

    bool interactable_ = true;
    int pressCount_ = 0;  // several fingers may hold it
};

}  // namespace engine::ui
