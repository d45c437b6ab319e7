/*
 * Builds a test scene by matching its name against fixed choices; the showcases take no options,
 * while the ride reads the bicycle, content folder and map from them. An unknown name or a mission
 * that fails to build comes back as error text. A new scene needs both an entry in names() and a
 * branch in build().
 */
#include "app/TestScenes.h"

#include <algorithm>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderShowcase.h"
#include "engine/ui/UiShowcase.h"
#include "game/level/LevelScene.h"
#include "game/scenes/RideTestScene.h"

namespace app {

const std::vector<std::string>& TestScenes::names() {
    static const std::vector<std::string> names{"ride", "render", "ui"};
    return names;
}

std::string TestScenes::playable() { return "ride"; }

namespace {

// The riding ground, or with --map a mission's own track, with the chosen bicycle at the start.
std::string buildRide(const Options& options) {
    // Fifty fixed steps per second, set before anything is built.
    engine::Engine::current().time().setFixedDeltaTime(0.02f);
    game::RideTestScene::Options ride;
    ride.bicycle = options.bicycle;
    ride.contentFolder = options.contentDir;
    if (options.map) {
        const auto built = game::LevelScene::Build(*options.map, options.mission, options.contentDir);
        // Returns before the rider is built, so a failed mission gets no bicycle.
        if (!built.error.empty()) return built.error;
        // The mission's track replaces the plain floor, and its player mark gives the starting
        // place and heading.
        ride.floor = false;
        ride.start = built.marks.player.position;
        ride.rotation = built.marks.player.rotation;
    }
    game::RideTestScene::build(ride);
    return "";
}

}  // namespace

std::string TestScenes::build(const std::string& name, const Options& options) {
    if (name == "ride") return buildRide(options);
    if (name == "render") {
        engine::RenderShowcase::build();
        return "";
    }
    if (name == "ui") {
        engine::ui::UiShowcase::build();
        return "";
    }
    return "there is no test scene '" + name + "'";
}

}  // namespace app
