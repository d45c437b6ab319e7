// The race HUD's cost per frame on the CPU, in a race under way: its own update (controls, the
// nitro meter, pause keys) and laying out and batching every interface element of the race
// (HUD, speed meter, name tags) at 1280x720.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiSystem.h"
#include "game/race/GameManager.h"
#include "game/race/GameplayUIManager.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"

namespace {

void RaceHudUpdateAndDrawCpu(benchmark::State& state) {
    engine::PreferencesStore::openInMemory();
    {
        engine::Engine e;
        engine::Screen::setSize(1280, 720);
        game::GameData::SetCurrentMissionStars(0, 0, 1);
        game::GameData::SetCurrentMapIndex(0);
        game::GameData::SetCurrentMissionIndex(2);
        const game::SceneList list(
            game::SceneContext::Open(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &e.scenes()));
        list.Register(e.scenes());
        e.scenes().loadScene(int(game::SceneId::Race));
        // Past the countdown, with the in-race panel showing.
        for (int frame = 0; frame < 600; ++frame) e.runFrame(0.02);
        game::GameplayUIManager* hud = game::GameplayUIManager::Agent.get();
        if (!hud) {
            state.SkipWithError("no race HUD");
            return;
        }
        engine::ui::UiSystem& ui = e.service<engine::ui::UiSystem>();
        engine::ui::UiBatch batch;
        for (auto _ : state) {
            hud->update();
            ui.layout(1280, 720);
            ui.buildBatch(batch);
            benchmark::DoNotOptimize(batch.vertices().data());
        }
        state.counters["quads"] = double(batch.quadCount());
    }
    engine::PreferencesStore::close();
}
BENCHMARK(RaceHudUpdateAndDrawCpu)->Unit(benchmark::kMillisecond);

}  // namespace
