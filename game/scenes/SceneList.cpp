/*
 * Fills the scene manager's numbered list with builders and picks which number opens first.
 * Registering builds none of the game's scenes: each entry is a function that receives the scene
 * and passes it on with the shared context. A test scene named in the options adds one more entry
 * and takes over as the first scene.
 */
#include "game/scenes/SceneList.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/scenes/DailyMenuPanels.h"
#include "game/scenes/EnvironmentScene.h"
#include "game/scenes/GarageMenuPanels.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/RaceScene.h"
#include "game/scenes/SceneNotice.h"
#include "game/scenes/SettingsScreens.h"
#include "game/scenes/SplashScene.h"
#include "game/scenes/TestScenes.h"

namespace game {

namespace {

bool IsEnvironment(SceneId id) { return id == SceneId::Forest || id == SceneId::Snow || id == SceneId::Desert; }

// A scene whose screens are still to come: it tells the player so instead of staying black.
void BuildNotYet(engine::Scene& scene) {
    // Of the numbers registered below, only Training (6) has no branch of its own and ends up
    // here.
    SceneNotice::Show("Scene " + std::to_string(scene.buildIndex()) + " (" + scene.name() + ")",
                      "Not built yet. Ride with --scene-test ride, or a mission with "
                      "--scene-test ride --map M --mission K.",
                      false);
}

}  // namespace

// The builders capture this and read context_ when they run, so the list must outlive every scene
// load that can call them.
void SceneList::Register(engine::SceneManager& scenes) const {
    DailyMenuPanels::Register();
    GarageMenuPanels::Register();
    SettingsScreens::Register(scenes);
    // The number is both the registration slot and the SceneId, so kGameSceneCount has to match
    // the enum and the name table in SceneName; a larger count would read past the names.
    for (int i = 0; i < kGameSceneCount; ++i) {
        const auto id = SceneId(i);
        if (IsEnvironment(id))
            scenes.registerScene(i, SceneName(id), [this](engine::Scene& s) { EnvironmentScene::Build(s, context_); });
        else if (id == SceneId::Race)
            scenes.registerScene(i, SceneName(id), [this](engine::Scene& s) { RaceScene::Build(s, context_); });
        else if (id == SceneId::Splash)
            scenes.registerScene(i, SceneName(id), [this](engine::Scene& s) { SplashScene::Build(s, context_); });
        else if (id == SceneId::Menu)
            scenes.registerScene(i, SceneName(id), [this](engine::Scene& s) { MenuScene::Build(s, context_); });
        else scenes.registerScene(i, SceneName(id), BuildNotYet);
    }
    if (!context_.options().testScene.empty())
        scenes.registerScene(kTestSceneNumber, "SceneTest", [this](engine::Scene& s) { BuildTestScene(s); });
}

// Tests the same option as Register, so 7 is returned just when that slot was filled: with "ride"
// set, a request for scene 1 gives 7.
int SceneList::FirstScene(int scene) const { return context_.options().testScene.empty() ? scene : kTestSceneNumber; }

void SceneList::BuildTestScene(engine::Scene&) const {
    const std::string& name = context_.options().testScene;
    // An empty string means the test scene was built; other text is the reason it was not, shown
    // on screen.
    if (const std::string error = TestScenes::build(name, context_); !error.empty())
        SceneNotice::Show("Test scene " + name, error, true);
}

}  // namespace game
