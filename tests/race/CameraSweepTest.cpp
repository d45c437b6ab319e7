// The player's bicycle rides every shipped mission on the waypoint guidance with the follow camera
// behind it, and the ride trace of each step says whether the camera kept out of solid geometry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "game/bicycle/BicycleController.h"
#include "game/level/LevelScene.h"
#include "game/race/PlayerRide.h"
#include "game/race/RideTrace.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";

struct Mission {
    int map, mission;
};

std::string Name(const Mission& m) {
    return std::string(game::LevelScene::MapStem(m.map)) + "_" + std::to_string(m.mission);
}

void PrintTo(const Mission& m, std::ostream* os) { *os << Name(m); }

class CameraSweep : public ::testing::TestWithParam<Mission> {};

TEST_P(CameraSweep, CameraStaysOutOfSolidGeometryAllTheWay) {
    const Mission m = GetParam();
    game::PlayerRide::Options options;
    options.content = kContent;
    options.bicycle = game::PlayerRide::BicycleFor(m.mission);
    int steps = 0;
    options.onRecord = [&](const game::RideTraceRecord&) { ++steps; };
    const auto r = game::PlayerRide::Ride(m.map, m.mission, options);
    ASSERT_EQ(r.error, "");
    std::string events;
    for (const std::string& e : r.events) events += "\n  " + e;
    EXPECT_TRUE(r.finished) << "reached " << r.reached << " m of " << r.finishGate << events;
    EXPECT_EQ(r.frames, steps) << "every step of the ride is traced with its camera";
    EXPECT_GT(r.frames, 1000);
    EXPECT_GE(r.ClearShare(), 0.995f) << r.blockedFrames << " of " << r.frames << " steps blocked";
    EXPECT_LE(r.longestBlocked, 0.3 + 1e-9)
        << "blocked for " << r.longestBlocked << " s from " << r.longestBlockedAt << " m";
    EXPECT_EQ(r.nearPlaneInTerrain, 0);
}

std::vector<Mission> AllMissions() {
    std::vector<Mission> all;
    for (int map = 0; map < game::LevelScene::kMaps; ++map)
        for (int mission = 0; mission < game::LevelScene::kMissions; ++mission) all.push_back({map, mission});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Missions, CameraSweep, ::testing::ValuesIn(AllMissions()),
                         [](const ::testing::TestParamInfo<Mission>& p) { return Name(p.param); });

// The sweep can fail: a camera held 20 m back at the pose it wants sinks into the hills of the
// snowy mountains; kept clear, the same camera is never blocked.
TEST(CameraSweepCheck, AFarCameraIsBlockedUnlessItIsKeptClear) {
    game::PlayerRide::Options options;
    options.content = kContent;
    options.bicycle = game::PlayerRide::BicycleFor(7);
    options.cameraDistance = 20;
    options.keepCameraClear = false;
    const auto plain = game::PlayerRide::Ride(1, 7, options);
    ASSERT_EQ(plain.error, "");
    EXPECT_GT(plain.blockedFrames, 0);
    EXPECT_GT(plain.longestBlocked, 0.3);
    options.keepCameraClear = true;
    const auto kept = game::PlayerRide::Ride(1, 7, options);
    EXPECT_EQ(kept.blockedFrames, 0);
}

// A respawn reaches the trace with the cause its caller named, on the step after it, and the JSON
// line carries it.
TEST(RideTrace, RespawnsCarryTheirCauseIntoTheLine) {
    game::PlayerRide::Options options;
    options.content = kContent;
    options.maxSeconds = 3;
    double pressedAt = -1, seenAt = -1;
    std::string seen;
    options.onRecord = [&](const game::RideTraceRecord& r) {
        if (r.respawn && seen.empty()) {
            seen = r.respawn;
            seenAt = r.time;
        }
        if (pressedAt < 0 && r.time >= 1.5) {
            game::BicycleController* bicycle = game::RideTrace::PlayerBicycle();
            ASSERT_NE(bicycle, nullptr);
            bicycle->RespawnCycle("key R");
            pressedAt = r.time;
        }
    };
    const auto r = game::PlayerRide::Ride(0, 0, options);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(seen, "key R");
    EXPECT_NEAR(seenAt, pressedAt + 0.02, 1e-6);
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].rfind("key R: back to", 0), 0u) << r.events[0];

    game::RideTraceRecord record;
    char line[1024] = {};
    record.respawn = "key R";
    record.cameraClear = false;
    ASSERT_GT(game::RideTrace::Format(record, line, int(sizeof line)), 0);
    const std::string text = line;
    EXPECT_NE(text.find("\"respawn\":\"key R\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"cameraClear\":false"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line per step";
    EXPECT_EQ(game::RideTrace::Format(record, line, 40), 0) << "a line that does not fit is not cut short";
}

}  // namespace
