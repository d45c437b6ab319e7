#include "app/Game.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/ads/AdSettings.h"
#include "game/state/GameData.h"

namespace app {

namespace {

const char* const kSceneNames[] = {"Splash", "Menu", "Game", "Forest", "Snow", "Desert", "Training"};

using Clock = std::chrono::steady_clock;

}  // namespace

int Game::openSave() {
    const auto folder = engine::DataFolder::resolve(options_.dataDir);
    engine::DataFolder::setCurrent(folder);
    const auto opened = engine::PreferencesStore::open(folder);
    if (opened.status == engine::PrefsOpenStatus::InUse) {
        std::fprintf(stderr, "bikestunt: %s\n", opened.message.c_str());
        return 1;
    }
    game::AdSettings::loadFile(folder / game::AdSettings::fileName);
    if (!options_.ads.empty()) {
        if (const std::string problem = game::AdSettings::applyOverride(options_.ads); !problem.empty()) {
            std::fprintf(stderr, "bikestunt: %s\n", problem.c_str());
            return 2;
        }
    }
    game::GameData::EnsureFirstUse();
    return 0;
}

int Game::run() {
    engine::Engine engine;
    if (int status = openSave(); status != 0) return status;
    engine::Random::InitState(options_.seed.value_or(unsigned(Clock::now().time_since_epoch().count())));
    for (int i = 0; i < 7; ++i) engine.scenes().registerScene(i, kSceneNames[i], [](engine::Scene&) {});
    engine.scenes().loadScene(options_.scene);

    if (options_.headless)
        engine::Debug::log("Running headless: no window and no sound");

    const bool fixed = options_.fixedDt.has_value();
    const double frameLength = options_.fixedDt.value_or(1.0 / 60.0);
    long frame = 0;
    double elapsed = 0;
    auto last = Clock::now();
    while (!engine.quitRequested()) {
        if (options_.frames && frame >= *options_.frames) break;
        if (options_.seconds && elapsed >= *options_.seconds - 1e-9) break;
        double dt = frameLength;
        if (!fixed) {
            // Headless without a fixed step still paces itself at 60 frames a second.
            std::this_thread::sleep_until(last + std::chrono::duration<double>(frameLength));
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.runFrame(dt);
        elapsed += dt;
        ++frame;
    }
    engine.shutdown();
    engine::PreferencesStore::close();
    std::fprintf(stderr, "bikestunt: ran %ld frames (%.2f s)%s\n", frame, elapsed, options_.headless ? " headless" : "");
    return 0;
}

}  // namespace app
