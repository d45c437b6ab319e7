// The garage's speed: opening it from the home tab (its tiles, their pictures and the bicycle on
// the stand), paging a type, and taking every tile picture of the bicycles and riders at the
// menu's start (the models built in the picture studio and drawn once on the GPU).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/bicycle/BicycleModelBuilder.h"
#include "game/content/BicycleCatalog.h"
#include "game/frontend/TopPanel.h"
#include "game/garage/GaragePanelController.h"
#include "game/garage/PictureStudio.h"
#include "game/rider/RiderCatalog.h"
#include "game/rider/RiderModel.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"

namespace {

constexpr double kFrame = 0.02;

const std::filesystem::path& Content() {
    static const std::filesystem::path content = std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content";
    return content;
}

// Runs `body` with the menu open on the home tab, headless.
template <class Body>
void WithMenu(benchmark::State& state, Body body) {
    engine::PreferencesStore::openInMemory();
    {
        engine::Engine e;
        engine::Screen::setSize(1280, 720);
        e.service<engine::ui::UiSystem>();
        const game::SceneList list(game::SceneContext::Open(Content(), {}, &e.scenes()));
        list.Register(e.scenes());
        e.scenes().loadScene(int(game::SceneId::Menu));
        e.runFrames(3, kFrame);
        auto* menu = engine::GameObject::findObjectOfType<game::TopPanel>();
        auto* garage = engine::GameObject::findObjectOfType<game::GaragePanelController>(true);
        if (!menu || !garage) state.SkipWithError("no garage in the menu");
        else body(e, *menu, *garage);
    }
    engine::PreferencesStore::close();
}

void GarageOpen(benchmark::State& state) {
    WithMenu(state, [&state](engine::Engine& e, game::TopPanel& menu, game::GaragePanelController&) {
        for (auto _ : state) {
            state.PauseTiming();
            menu.OnClickHomeBtn();
            e.runFrame(kFrame);
            state.ResumeTiming();
            menu.OnClickBicycleBtn();
            e.runFrame(kFrame);
        }
    });
}
BENCHMARK(GarageOpen)->Unit(benchmark::kMillisecond);

void GaragePageType(benchmark::State& state) {
    WithMenu(state, [&state](engine::Engine& e, game::TopPanel& menu, game::GaragePanelController& garage) {
        menu.OnClickBicycleBtn();
        e.runFrame(kFrame);
        for (auto _ : state) {
            garage.NextBicycleType();
            e.runFrame(kFrame);
        }
    });
}
BENCHMARK(GaragePageType)->Unit(benchmark::kMillisecond);

// The menu's start builds the stage first, so the bicycles' meshes are made by then: the pictures
// pay for their own copies of the models, the cameras' targets and one drawing of each.
void TilePicturesAtStart(benchmark::State& state) {
    engine::PreferencesStore::openInMemory();
    {
        engine::Engine e;
        auto& renderer = e.service<engine::Renderer>();
        if (auto error = renderer.openHeadless(1280, 720); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer.setRenderEveryFrame(true);
        game::BicycleCatalog bicycles;
        game::RiderCatalog riders;
        if (!bicycles.Load(Content() / "bicycles") || !riders.Load(Content() / "riders")) {
            state.SkipWithError("the content cannot be read");
            return;
        }
        for (const auto& b : bicycles.bicycles()) game::BicycleModelBuilder::Shared().MeshesFor(b);
        for (auto _ : state) {
            game::PictureStudio::Take("BicyclePictures", bicycles.count(), {}, [&](int i, engine::Transform& set) {
                game::BicycleModelBuilder::Shared().Build(bicycles.bicycles()[size_t(i)], set);
            });
            game::PictureStudio::Take("RiderPictures", riders.count(), {}, [&](int i, engine::Transform& set) {
                game::RiderModel model = game::RiderModel::Build(riders.riders()[size_t(i)], set);
                model.rig->setWeight(0);
                model.animator->play("OffBike");
            });
            e.runFrame(kFrame);
            glFinish();
            state.PauseTiming();
            for (auto* studio : engine::GameObject::findObjectsOfType<game::PictureStudio>(true))
                engine::GameObject::destroy(&studio->gameObject());
            e.runFrame(kFrame);
            state.ResumeTiming();
        }
        state.counters["pictures"] = bicycles.count() + riders.count();
    }
    engine::PreferencesStore::close();
}
BENCHMARK(TilePicturesAtStart)->Unit(benchmark::kMillisecond);

// The whole menu, from the request to load it to the end of its first frame.
void MenuOpen(benchmark::State& state) {
    engine::PreferencesStore::openInMemory();
    {
        engine::Engine e;
        engine::Screen::setSize(1280, 720);
        e.service<engine::ui::UiSystem>();
        const game::SceneList list(game::SceneContext::Open(Content(), {}, &e.scenes()));
        list.Register(e.scenes());
        for (auto _ : state) {
            e.scenes().loadScene(int(game::SceneId::Menu));
            e.runFrame(kFrame);
        }
    }
    engine::PreferencesStore::close();
}
BENCHMARK(MenuOpen)->Unit(benchmark::kMillisecond);

}  // namespace
