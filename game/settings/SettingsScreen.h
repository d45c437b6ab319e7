#pragma once
// The settings screen over a scene: the game's settings (control scheme, quality, stunt camera,
// volumes, outside pages), the desktop's (window, render scale, vsync, frame-rate limit and
// counter) and the key and controller bindings, each on its own page. Every control is a button
// or a slider the focus keys reach; left and right change a focused slider.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class BindingsPanel;
class SettingsPanel;
class VolumeControl;

class SettingsScreen : public engine::Component {
public:
    enum class Page { Game, Display, Keys, Controller, Count };

    engine::Ref<engine::GameObject> card;  // shown while the screen is open
    std::vector<engine::Ref<engine::GameObject>> pages;
    std::vector<engine::Ref<engine::ui::Image>> tabFaces;
    engine::Ref<SettingsPanel> panel;
    engine::Ref<engine::GameObject> volumeObject;
    engine::Ref<VolumeControl> volumes;
    engine::Ref<BindingsPanel> keys, pad;
    engine::Ref<engine::ui::Text> qualityNote;
    engine::Ref<engine::ui::Button> stuntButton;
    engine::Ref<engine::ui::Text> stuntNote;
    std::vector<engine::Ref<engine::ui::Image>> windowFaces, vsyncFaces, limitFaces, fpsFaces;
    engine::Ref<engine::ui::Slider> renderScale;
    engine::Ref<engine::ui::Text> renderScaleText;
    // Esc (a controller's B or Start) closes it; the scene's own Back and pause keys are held
    // meanwhile, so one press does one thing.
    std::vector<engine::Ref<engine::Component>> heldWhileOpen;
    std::function<void()> onClosed;

    void Open();
    void Close();
    void ShowPage(Page page);
    bool isOpen() const;
    Page page() const { return page_; }
    void RefreshDisplay();

    void update() override;
    void lateUpdate() override;

    // Builds the screen, closed, on a canvas of its own drawn at `sortOrder`.
    static SettingsScreen& Build(int sortOrder);

private:
    void StartVolumes();
    bool Busy() const;
    void Hold(bool held);

    Page page_ = Page::Game;
    bool volumesStarted_ = false;
    bool closeRequested_ = false;
};

}  // namespace game
