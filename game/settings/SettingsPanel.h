#pragma once
// The settings panel's choices: the control scheme (stored for the race's and the training's HUD
// to apply), the quality (texture detail at once, and the race bicycles' particles) and the stunt
// camera of the follow camera (not stored). The panel starts on the stored choices.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class QualitySettings;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class SettingsPanel : public engine::Component {
public:
    // Slots: 0 buttons, 1 joystick, 2 gyro (tilt), 3 slider.
    std::vector<engine::Ref<engine::ui::Image>> ControlsImage;
    std::vector<engine::Ref<engine::ui::Text>> ControlsText;
    // The faces of an unselected and of the selected scheme button.
    engine::Color ControlsBG{1, 1, 1, 0.08f};
    engine::Color ControlsBGHighlighted{0.93f, 0.81f, 0.42f, 0.35f};
    // By stored quality 0..2: the check mark and the empty box of each quality option.
    std::vector<engine::Ref<engine::GameObject>> selectedIcon, nonSelectedIcon;
    engine::Ref<engine::GameObject> _ScSelectedIcon, _ScNonSelectedIcon;
    // The renderer's quality whose anti-aliasing and shadow distance the panel sets; none in a
    // program without a renderer.
    engine::QualitySettings* URPSettings = nullptr;

    static constexpr engine::Color kHighlightedLabel{238 / 255.0f, 206 / 255.0f, 108 / 255.0f, 1};

    void OnClickCTRLButtons();
    void OnClickCTRLJoystick();
    void OnClickCTRLSlider();
    void OnClickCTRLGyro();

    void qualitySettingsVerylow();
    void qualitySettingslow();
    void qualitySettingsmedium();
    void qualitySettingshigh();
    void qualitySettingsUltra();
    void resetCheckBoxs();

    void StuntCameraBtn();

    void start() override;

private:
    void HighlightScheme(int slot);
    void StoreQuality(int quality);
    void ShowStuntCamera(bool on);
};

}  // namespace game
