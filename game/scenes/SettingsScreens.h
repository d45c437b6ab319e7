#pragma once
// Where the settings screen opens: the menu's home panel and the race's pause panel. Also the
// parts every run has from its first scene on: the device check, the player's bindings and
// display settings, and the frame-rate counter.
namespace engine {
class Component;
class GameObject;
class SceneManager;
namespace ui {
class Image;
class UiBuilder;
}  // namespace ui
}  // namespace engine

namespace game {

class SettingsScreen;

namespace SettingsScreens {

void Register(engine::SceneManager& scenes);
// A Settings button at the foot of a pause panel's card (the race's, the training ground's): the
// screen opens over the scene with the panel hidden and gives it back when it closes. `pauseKeys`
// (the HUD that reads the pause key) is held while the screen is open, so Esc closes only the screen.
SettingsScreen& AddToPause(engine::ui::UiBuilder& ui, engine::Component& pauseKeys, engine::GameObject& pausePanel,
                           engine::ui::Image& pauseCard);

}  // namespace SettingsScreens

}  // namespace game
