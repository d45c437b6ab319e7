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
#include "game/scenes/TrainingScene.h"

namespace game {

namespace {

bool IsEnvironment(SceneId id) { return id == SceneId::Forest || id == SceneId::Snow || id == SceneId::Desert; }

}  // namespace

void SceneList::Register(engine::SceneManager& scenes) const {
    DailyMenuPanels::Register();
    GarageMenuPanels::Register();
    SettingsScreens::Register(scenes);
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
        else if (id == SceneId::Training)
            scenes.registerScene(i, SceneName(id), [this](engine::Scene& s) { TrainingScene::Build(s, context_); });
    }
    if (!context_.options().testScene.empty())
        scenes.registerScene(kTestSceneNumber, "SceneTest", [this](engine::Scene& s) { BuildTestScene(s); });
}

int SceneList::FirstScene(int scene) const { return context_.options().testScene.empty() ? scene : kTestSceneNumber; }

void SceneList::BuildTestScene(engine::Scene&) const {
    const std::string& name = context_.options().testScene;
    if (const std::string error = TestScenes::build(name, context_); !error.empty())
        SceneNotice::Show("Test scene " + name, error, true);
}

}  // namespace game
