#pragma once
// An on-screen riding button: while held it reports its `direction` in `buttonPressed`. The
// steering buttons ("Left", "Right") tilt the steering graphic and light their glow; the sprint
// button ("Sprint") toggles its colour.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace game {

class MobileButtonHandler : public engine::Component, public engine::ui::PointerHandler {
public:
    int buttonPressed = 0;
    int direction = 0;  // +1 forward and right, -1 backward and left, 1 sprint and bunny hop
    engine::Ref<engine::GameObject> LeftRightButton;
    engine::Ref<engine::GameObject> LeftGlow;
    engine::Ref<engine::GameObject> RightGlow;
    bool autoSprint = false;

    // A button hidden while held gets no release from its finger: it lets go itself.
    void onDisable() override {
        if (buttonPressed != 0) Release();
    }
    bool takesPress() const override { return true; }
    void onPointerDown(const engine::ui::PointerEvent& e) override;
    void onPointerUp(const engine::ui::PointerEvent& e) override;

    // The pointer handlers call these; scripted riders may too.
    void Press();
    void Release();

private:
    void TiltSteering(float degrees);
    static void SetGlow(const engine::Ref<engine::GameObject>& glow, const engine::Color& colour);
};

}  // namespace game
