#pragma once
// Scene 1, the main menu: the tab bar over the 3D stage, the home panel with its environment
// summary, the environment and mission panels, the training pop-up, the quit question and the
// loader that leaves for a race. The garage, rider and upgrade panels come from their own builder,
// in the free slots of the tab bar.
#include <functional>

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace game {

namespace MenuStage {
struct Built;
}
class MenuPanelController;
class SceneContext;
class TopPanel;

namespace MenuScene {

void Build(engine::Scene& scene, const SceneContext& context);

// What a screen of another part of the game is handed to add its panel to the menu: the menu's
// canvas (build the panel inside it, hidden), the tab bar (put the panel in a free slot of
// `UIPanels` and open it with `OpenPanel`), the home panel and the stage.
struct Extension {
    engine::Transform& canvas;
    TopPanel& menu;
    MenuPanelController& home;
    const SceneContext& context;
    const MenuStage::Built* stage = nullptr;  // the 3D stage with its stands' models
};
using PanelBuilder = std::function<void(const Extension&)>;
// Registers a builder that every menu built from now on runs, after its own panels.
void AddPanelBuilder(PanelBuilder builder);

}  // namespace MenuScene

}  // namespace game
