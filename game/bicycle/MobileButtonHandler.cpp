/*
 * Turns pointer presses on a riding button into the `buttonPressed` value that the bicycle's input
 * polls, and shows the press on screen. The object's name picks the visual effect, so a renamed
 * button still reports its direction but loses its tilt, glow or colour.
 */
#include "game/bicycle/MobileButtonHandler.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGlowOn{0, 1, 0, 1};
constexpr engine::Color kSprintOn{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
constexpr float kTiltSeconds = 0.5f;

}  // namespace

void MobileButtonHandler::onPointerDown(const engine::ui::PointerEvent&) { Press(); }

void MobileButtonHandler::onPointerUp(const engine::ui::PointerEvent&) { Release(); }

void MobileButtonHandler::Press() {
    buttonPressed = direction;
    const std::string& name = gameObject().name();
    if (name == "Left") {
        TiltSteering(30);
        SetGlow(LeftGlow, kGlowOn);
    } else if (name == "Right") {
        TiltSteering(-30);
        SetGlow(RightGlow, kGlowOn);
    } else if (name == "Sprint") {
        // The toggle only picks the colour here; `buttonPressed` still falls to 0 on release, so a
        // yellow button is not a held one.
        autoSprint = !autoSprint;
        if (auto* image = gameObject().getComponent<engine::ui::Image>())
            image->color = autoSprint ? kSprintOn : kWhite;
    }
}

void MobileButtonHandler::Release() {
    buttonPressed = 0;
    const std::string& name = gameObject().name();
    // Both glows are cleared whichever side was pressed. Sprint is left out, so its colour
    // outlasts the press.
    if (name == "Left" || name == "Right") {
        TiltSteering(0);
        SetGlow(LeftGlow, kWhite);
        SetGlow(RightGlow, kWhite);
    }
}

void MobileButtonHandler::TiltSteering(float degrees) {
    if (!LeftRightButton) return;
    engine::GameObject& graphic = *LeftRightButton;
    engine::TweenEngine::current().localRotate(graphic.transform(), {0, 0, degrees}, kTiltSeconds).setLink(&graphic);
}

void MobileButtonHandler::SetGlow(const engine::Ref<engine::GameObject>& glow, const engine::Color& colour) {
    if (!glow) return;
    if (auto* image = glow->getComponent<engine::ui::Image>()) image->color = colour;
}

}  // namespace game
