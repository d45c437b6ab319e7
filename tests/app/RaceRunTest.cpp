// Whole races played by the autopilot through the real program, read back from their reports.
#include <string>

#include "game/race/RaceReport.h"
#include "tests/app/ProgramRun.h"

namespace {

using RaceRun = apptest::ProgramFixture;

// Indices as `--race` takes them, both counted from 0.
struct Mission {
    int map, mission;
};

// Joins the fixture's data folder and `run` with a mission as parameter, so each mission is a test
// of its own with its own save.
class AutopilotRace : public RaceRun, public ::testing::WithParamInterface<Mission> {};

// No `--seconds` is given, so the run must come to its end through the race itself.
TEST_P(AutopilotRace, EveryRiderFinishesAndTheReportSaysHowItWent) {
    const Mission m = GetParam();
    const auto report = file("race.json");
    const auto r = run("--headless --seed 1 --fixed-dt 0.02 --race " + std::to_string(m.map) + " " +
                       std::to_string(m.mission) + " --autopilot --race-report " + report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::string error;
    const auto read = game::RaceReport::Read(report, error);
    ASSERT_TRUE(read) << error;
    const game::RaceReport::Record& race = *read;
    EXPECT_EQ(race.map, m.map);
    EXPECT_EQ(race.mission, m.mission);
    EXPECT_TRUE(race.finished);
    ASSERT_GE(race.place, 1);
    ASSERT_LE(race.place, 3);
    // First place earns 3 stars, second 2 and third 1. The save starts empty, so the stored stars
    // must equal those just earned.
    EXPECT_EQ(race.stars, 4 - race.place) << "a first race stores what its place earns";
    EXPECT_EQ(race.storedStars, race.stars);
    EXPECT_GT(race.time, 20);
    // The run's seconds also take in the countdown before the start, so they exceed the race time.
    EXPECT_LT(race.time, race.seconds);
    EXPECT_FALSE(race.rankChanges.empty());
    for (const auto& rider : race.riders) {
        EXPECT_TRUE(rider.finished) << rider.name;
        // Finishing means having covered the whole path, for the rivals as well as the player.
        EXPECT_FLOAT_EQ(rider.progress, race.pathDistance) << rider.name;
    }
    EXPECT_EQ(race.riders[0].rank, race.place);
}

INSTANTIATE_TEST_SUITE_P(OneMissionOfEveryMap, AutopilotRace,
                         ::testing::Values(Mission{0, 0}, Mission{1, 0}, Mission{2, 0}),
                         [](const ::testing::TestParamInfo<Mission>& param) {
                             // Gives names such as map1_mission0. Keep to letters, digits and
                             // underscores: the test framework requires it, and the name also
                             // becomes part of the data folder's path, which `run` puts unquoted
                             // into a shell command.
                             return "map" + std::to_string(param.param.map) + "_mission" +
                                    std::to_string(param.param.mission);
                         });

// Twelve seconds leave about 4 s of riding after the countdown, too little to finish. Place and
// stars are then 0, a value no finisher gets, while the progress made so far is still reported.
TEST_F(RaceRun, ARunCutShortStillLeavesAReportOfHowFarTheRaceGot) {
    const auto report = file("race.json");
    const auto r = run("--headless --seed 1 --fixed-dt 0.02 --seconds 12 --race 0 0 --autopilot --race-report " +
                       report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::string error;
    const auto read = game::RaceReport::Read(report, error);
    ASSERT_TRUE(read) << error;
    EXPECT_FALSE(read->finished);
    EXPECT_EQ(read->place, 0);
    EXPECT_EQ(read->stars, 0);
    EXPECT_NEAR(read->seconds, 12, 0.1);
    EXPECT_GT(read->riders[0].progress, 0) << "the player set off after the 8 s countdown";
}

}  // namespace
