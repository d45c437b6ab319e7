// The shipped missions' start marks with real bicycles on them: one of each type released at every
// mark comes to rest upright on the deck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"
#include "game/level/LevelScene.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

constexpr double kStep = 0.02;  // the physics step of the headless rides

const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";

// One bicycle of each type: 0-4, 5-9, 10-14, 15-17.
constexpr int kOnePerType[] = {0, 5, 10, 15};

std::string Name(int map, int mission) {
    return std::string(game::LevelScene::MapStem(map)) + "_" + std::to_string(mission);
}

// What is straight below a point, within `reach`, ignoring the bicycle's own bodies.
GameObject* GroundBelow(const Vec3& p, float reach, const std::vector<const engine::Rigidbody*>& own, float& drop) {
    // The ray starts 1 m above the point and is 1 m longer to match, so a deck slightly above a
    // sunken bicycle is still hit.
    engine::RaycastHit hit;
    // Without the ignored bodies the ray would stop at the bicycle itself. On a miss drop keeps
    // the caller's value.
    if (!engine::Physics::raycast(p + Vec3(0, 1, 0), Vec3(0, -1, 0), reach + 1, hit, engine::Physics::kAllLayers, own))
        return nullptr;
    // Takes the raised start off again: a hit at 1.05 m gives 0.05, and a surface 0.1 m above the
    // point gives -0.1.
    drop = hit.distance - 1;
    return &hit.collider->gameObject();
}

// Accepts null as "not deck", so a missed ray can be passed straight in. Bridges and ramps match
// by prefix, the track by its whole name.
bool IsDeck(const GameObject* g) {
    return g && (g->name() == "Track" || g->name().rfind("Bridge_", 0) == 0 || g->name().rfind("Ramp_", 0) == 0);
}

class StartMarks : public ::testing::TestWithParam<int> {};

TEST_P(StartMarks, EveryTypeOfBicycleComesToRestOnTheDeck) {
    const int map = GetParam();
    game::BicycleCatalog catalog;
    ASSERT_TRUE(catalog.Load(kContent / "bicycles")) << catalog.errorText();
    engine::PreferencesStore::openInMemory();
    for (int mission = 0; mission < game::LevelScene::kMissions; ++mission) {
        // Each mission gets its own engine, made before the level because objects are created in
        // the current one; nothing carries over from the mission before.
        engine::Engine engine;
        const auto built = game::LevelScene::Build(map, mission, kContent);
        ASSERT_EQ(built.error, "") << Name(map, mission);
        const struct {
            const char* name;
            game::StartPose pose;
        } marks[] = {{"player", built.marks.player}, {"AI1", built.marks.ai1}, {"AI2", built.marks.ai2}};
        // Three bicycles of one type stand on the three marks at once, so each type is also tried
        // with its neighbours in place.
        for (int type : kOnePerType) {
            std::vector<game::BicycleController*> bikes;
            for (const auto& mark : marks) {
                game::BicycleFactory::Options options;
                options.withModel = false;
                bikes.push_back(
                    &game::BicycleFactory::Build(*catalog.Find(type), mark.pose.position, mark.pose.rotation, options));
            }
            // 150 steps of 0.02 s give them 3 s to settle.
            engine.runFrames(150, kStep);
            // The bicycles were added in the order of the marks, so one index serves both.
            for (size_t i = 0; i < bikes.size(); ++i) {
                const auto& bike = *bikes[i];
                const std::string where = Name(map, mission) + " " + marks[i].name + " mark, bicycle " +
                                          std::to_string(type);
                float drop = 0;
                // drop starts at 0, which would pass the height check after a miss; the deck check
                // is what reports empty space below.
                const GameObject* below = GroundBelow(bike.transform().position(), 1.0f, bike.ownBodies(), drop);
                EXPECT_TRUE(IsDeck(below)) << where << ": came to rest over " << (below ? below->name() : "nothing");
                // The origin lies on the ground between the tyres: neither floating nor sunk.
                EXPECT_NEAR(drop, 0.0f, 0.15f) << where;
                // The y of the up vector is the cosine of the lean, so 0.95 allows about 18
                // degrees.
                EXPECT_GT(bike.transform().up().y, 0.95f) << where << ": not upright";
                EXPECT_LT(glm::length(bike.rb->velocity()), 0.3f) << where << ": still moving";
                // Settling on its tyres may roll it a little, but no further.
                EXPECT_LT(glm::distance(bike.transform().position(), marks[i].pose.position), 1.0f)
                    << where << ": rolled away from its mark";
            }
            // The level stays for the next type, but its marks must be empty; one frame is run
            // after the removal before new bicycles are placed there.
            for (auto* bike : bikes) GameObject::destroy(&bike->gameObject());
            engine.runFrames(1, kStep);
        }
    }
    engine::PreferencesStore::close();
}

// The map's stem becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Maps, StartMarks, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int>& p) {
    return std::string(game::LevelScene::MapStem(p.param));
});

}  // namespace
