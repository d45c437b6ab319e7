// The computer riders' guidance rides a few shipped missions from the start to the finish with
// real bicycles (the whole set is swept by the mission_ride tool).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/level/LevelScene.h"
#include "game/race/MissionRide.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";

std::string Name(int map, int mission) {
    return std::string(game::LevelScene::MapStem(map)) + "_" + std::to_string(mission);
}

struct Race {
    int map, mission;
};

class ComputerRiders : public ::testing::TestWithParam<Race> {};

// Two missions that the guidance rides through today, jumps, ditches and all; the mission_ride
// tool sweeps every mission.
TEST_P(ComputerRiders, RideTheMissionToTheFinish) {
    const Race race = GetParam();
    const auto result = game::MissionRide::Ride(race.map, race.mission,
                                                game::MissionRide::ForMission(kContent, race.mission));
    ASSERT_EQ(result.error, "");
    bool flipHigh = false;
    for (const auto* rider : {&result.ai1, &result.ai2}) {
        std::string events;
        for (const auto& e : rider->events) events += "\n  " + e;
        EXPECT_TRUE(rider->finished) << rider->name << " reached " << rider->reached << " m of " << result.finishGate
                                     << events;
        EXPECT_LE(rider->respawns, 3) << rider->name << events;
        flipHigh = flipHigh || rider->flipJumps > 0;
    }
    EXPECT_TRUE(flipHigh) << "no jump took a computer rider high enough to flip";
}

INSTANTIATE_TEST_SUITE_P(Missions, ComputerRiders, ::testing::Values(Race{0, 2}, Race{1, 2}),
                         [](const ::testing::TestParamInfo<Race>& p) { return Name(p.param.map, p.param.mission); });

}  // namespace
