#pragma once
// Where the settings screen opens: the menu's home panel and the race's pause panel. Also the
// parts every run has from its first scene on: the device check, the player's bindings and
// display settings, and the frame-rate counter.
namespace engine {
class GameObject;
class SceneManager;
namespace ui {
class Image;
class UiBuilder;
}  // namespace ui
}  // namespace engine

namespace game {

class GameplayUIManager;
class SettingsScreen;

namespace SettingsScreens {

void Register(engine::SceneManager& scenes);
// A Settings button on the pause panel; the screen opens over the race with the panel hidden and
// gives it back when it closes. Computer riders out of every camera's view are hidden meanwhile.
SettingsScreen& AddToPause(engine::ui::UiBuilder& ui, GameplayUIManager& hud, engine::GameObject& pausePanel,
                           engine::ui::Image& pauseCard);

}  // namespace SettingsScreens

}  // namespace game
