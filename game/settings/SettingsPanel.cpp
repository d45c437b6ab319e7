/*
 * Connects the settings panel's buttons to the stored controls and quality, and keeps highlights
 * and icons in step with them. On start the panel redraws itself from the stored values by running
 * the same handlers as the buttons. Quality changes pass through StoreQuality and then
 * resetCheckBoxs, which reads the value back and refreshes icons, render settings and, in the race
 * scene, particles.
 */
#include "game/settings/SettingsPanel.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camera/BicycleCamera.h"
#include "game/settings/QualityChoice.h"
#include "game/settings/RAMCheck.h"
#include "game/state/GameData.h"

namespace game {

namespace {

constexpr int kRaceScene = 2;
constexpr int kGyroSlot = 2;
// The slot in the highlight lists differs from the stored number here: the slider is stored as 2
// but sits in slot 3, after the gyro.
constexpr int kSliderSlot = 3;

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

}  // namespace

void SettingsPanel::start() {
    resetCheckBoxs();
    const int controls = GameData::GetCurrentControls();
    // The handlers store the scheme again as they highlight it, so a stored value other than 0 or
    // 1 ends up as 2, the slider.
    if (controls == 1) OnClickCTRLJoystick();
    else if (controls == 0) OnClickCTRLButtons();
    else OnClickCTRLSlider();
    // Without a bicycle camera the switch is shown as off.
    ShowStuntCamera(BicycleCamera::Agent && BicycleCamera::Agent->stuntCamera);
}

// Resets every image and label before colouring the chosen slot, so the previous highlight never
// lingers. A slot beyond the end of either list is skipped there, so the lists may differ in
// length.
void SettingsPanel::HighlightScheme(int slot) {
    for (const auto& image : ControlsImage)
        if (image) image->color = ControlsBG;
    for (const auto& label : ControlsText)
        if (label) label->color = engine::Color{1, 1, 1, 1};
    if (slot < int(ControlsImage.size()) && ControlsImage[size_t(slot)])
        ControlsImage[size_t(slot)]->color = ControlsBGHighlighted;
    if (slot < int(ControlsText.size()) && ControlsText[size_t(slot)])
        ControlsText[size_t(slot)]->color = kHighlightedLabel;
}

void SettingsPanel::OnClickCTRLButtons() {
    HighlightScheme(0);
    GameData::SetCurrentControls(0);
}

void SettingsPanel::OnClickCTRLJoystick() {
    HighlightScheme(1);
    GameData::SetCurrentControls(1);
}

void SettingsPanel::OnClickCTRLSlider() {
    HighlightScheme(kSliderSlot);
    GameData::SetCurrentControls(2);
}

void SettingsPanel::OnClickCTRLGyro() { HighlightScheme(kGyroSlot); }

void SettingsPanel::StoreQuality(int quality) {
    // Must come before resetCheckBoxs, which takes the quality from GameData and not from an
    // argument.
    GameData::SetCurrentQuality(quality);
    QualityChoice::ChosenByPlayer(quality);
    resetCheckBoxs();
}

void SettingsPanel::qualitySettingsVerylow() { StoreQuality(0); }
void SettingsPanel::qualitySettingslow() { StoreQuality(2); }
void SettingsPanel::qualitySettingsmedium() { StoreQuality(1); }
void SettingsPanel::qualitySettingshigh() { StoreQuality(0); }
void SettingsPanel::qualitySettingsUltra() { resetCheckBoxs(); }

void SettingsPanel::resetCheckBoxs() {
    const int q = GameData::GetCurrentQuality();
    // Runs to the end of the longer list, so each access needs its own bounds check: with 3
    // selected and 4 non-selected icons, the last pass touches only the second list.
    for (size_t i = 0; i < selectedIcon.size() || i < nonSelectedIcon.size(); ++i) {
        if (i < nonSelectedIcon.size()) Show(nonSelectedIcon[i], true);
        if (i < selectedIcon.size()) Show(selectedIcon[i], false);
    }
    if (URPSettings) {
        URPSettings->setTextureMipLimit(q);
        URPSettings->setAntiAliasing(0);
        URPSettings->setShadowDistance(0);
    }
    engine::Debug::log(std::to_string(q));
    // The loop above left every entry unselected, so only the icons at q are swapped. A stored
    // quality outside the lists leaves nothing selected.
    if (q >= 0 && q < int(selectedIcon.size())) Show(selectedIcon[size_t(q)], true);
    if (q >= 0 && q < int(nonSelectedIcon.size())) Show(nonSelectedIcon[size_t(q)], false);
    const engine::Scene* active = engine::Engine::current().scenes().activeScene();
    // Particles belong to the race bicycles, so they are switched at once only when the panel is
    // open in the race scene.
    if (active && active->buildIndex() == kRaceScene)
        if (RAMCheck* check = engine::GameObject::findObjectOfType<RAMCheck>()) check->CheckParticles(q != 0);
}

void SettingsPanel::StuntCameraBtn() {
    if (!BicycleCamera::Agent) return;
    // The camera holds the state, and the icons are drawn from its new value.
    BicycleCamera::Agent->stuntCamera = !BicycleCamera::Agent->stuntCamera;
    ShowStuntCamera(BicycleCamera::Agent->stuntCamera);
}

void SettingsPanel::ShowStuntCamera(bool on) {
    // The two icons get opposite states, so one replaces the other.
    Show(_ScSelectedIcon, on);
    Show(_ScNonSelectedIcon, !on);
}

}  // namespace game
