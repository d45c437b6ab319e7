/*
 * Maps a scene name to the code that builds it and reports failure as a text. The two riding
 * scenes share buildRide, which checks the content folder first; the showcases take nothing from
 * the context. A name added to names() needs its own branch in build, or it ends in the error at
 * the bottom.
 */
#include "game/scenes/TestScenes.h"

#include "engine/core/Engine.h"
#include "game/level/LevelScene.h"
#include "game/scenes/RagdollTestScene.h"
#include "game/scenes/RideTestScene.h"
#include "game/scenes/SceneContext.h"
#include "game/scenes/showcase/RenderShowcase.h"
#include "game/scenes/showcase/UiShowcase.h"

namespace game::TestScenes {

const std::vector<std::string>& names() {
    static const std::vector<std::string> names{"ride", "render", "ui", "ragdoll"};
    return names;
}

std::string playable() { return "ride"; }

namespace {

// The riding ground, or with a map a mission's own track, with the chosen bicycle at the start.
std::string buildRide(const SceneContext& context, bool throwRider = false) {
    if (!context.hasContent()) return context.contentProblem();
    const SceneContext::Options& options = context.options();
    // Steps of 0.02 seconds make 50 fixed steps a second.
    engine::Engine::current().time().setFixedDeltaTime(0.02f);
    RideTestScene::Options ride;
    ride.bicycle = options.bicycle;
    ride.contentFolder = context.content().string();
    ride.catalog = context.bicycles();
    if (!ride.catalog) return context.bicycleProblem();
    // With a map, the level replaces the floor, and its player mark gives the start position and
    // rotation; without one, the defaults of RideTestScene::Options stay.
    if (options.map) {
        const auto built = LevelScene::Build(*options.map, options.mission, context.content());
        if (!built.error.empty()) return built.error;
        ride.floor = false;
        ride.start = built.marks.player.position;
        ride.rotation = built.marks.player.rotation;
    }
    if (throwRider) RagdollTestScene::build(ride);
    else RideTestScene::build(ride);
    return "";
}

}  // namespace

std::string build(const std::string& name, const SceneContext& context) {
    if (name == "ride") return buildRide(context);
    if (name == "ragdoll") return buildRide(context, true);
    if (name == "render") {
        RenderShowcase::build();
        return "";
    }
    if (name == "ui") {
        UiShowcase::build();
        return "";
    }
    return "there is no test scene '" + name + "'";
}

}  // namespace game::TestScenes
