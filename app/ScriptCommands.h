#pragma once
// The scenario-script commands that need more than the interface: stored values and pictures.
//   set int KEY VALUE / set float KEY VALUE / set string KEY VALUE
//   expect stored KEY VALUE      (compared as text; a missing key fails)
//   screenshot PATH
namespace engine {
class Engine;
namespace ui {
class ScenarioRunner;
}
}  // namespace engine

namespace app {

class ScriptCommands {
public:
    static void addTo(engine::ui::ScenarioRunner& runner, engine::Engine& engine);
};

}  // namespace app
