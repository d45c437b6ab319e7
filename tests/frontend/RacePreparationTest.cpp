// A race whose level the loader made while it counted rides exactly as one whose level was made
// when the race opened: the same riders in the same places, frame for frame, on the autopilot.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/frontend/RacePreparation.h"
#include "game/level/PreparedLevel.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Where the three riders are after `seconds` of the race on the autopilot.
std::array<Vec3, 3> RideFor(double seconds, bool prepared, int map, int mission) {
    engine::PreferencesStore::openInMemory();
    std::array<Vec3, 3> at{};
    {
        engine::Engine e;
        game::GameData::SetCurrentMissionStars(0, 0, 1);
        game::GameData::SetCurrentMapIndex(map);
        game::GameData::SetCurrentMissionIndex(mission);
        game::SceneContext::Options options;
        options.race = game::SceneContext::Options::Race{};
        options.race->autopilot = true;
        const game::SceneList list(
            game::SceneContext::Open(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", options, &e.scenes()));
        list.Register(e.scenes());
        if (prepared) {
            game::RacePreparation preparation(list.context().bicycles(), list.context().content());
            while (!preparation.Step(0.005)) e.runFrame(0.02);
            EXPECT_TRUE(preparation.level() && preparation.level()->offered());
        }
        engine::Random::InitState(1);
        e.scenes().loadScene(int(game::SceneId::Race));
        e.runFrames(int(seconds / 0.02), 0.02);
        const char* tags[] = {"Player", "AI1", "AI2"};
        for (size_t i = 0; i < 3; ++i)
            if (GameObject* rider = GameObject::findWithTag(tags[i])) at[i] = rider->transform().position();
    }
    engine::PreferencesStore::close();
    return at;
}

TEST(RacePreparation, ARaceOnALevelMadeWhileLoadingRidesAsOneMadeAtOpen) {
    const auto atOpen = RideFor(20, false, 1, 3);
    const auto ahead = RideFor(20, true, 1, 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ahead[i].x, atOpen[i].x) << "rider " << i;
        EXPECT_EQ(ahead[i].y, atOpen[i].y) << "rider " << i;
        EXPECT_EQ(ahead[i].z, atOpen[i].z) << "rider " << i;
    }
    EXPECT_GT(glm::length(atOpen[0] - atOpen[1]), 0.01f) << "the riders have gone their ways";
}

}  // namespace
