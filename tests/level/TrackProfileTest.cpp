// The track's shape from its recipe alone: ditches, kickers and the riders' lanes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/LevelData.h"
#include "game/level/TrackProfile.h"

namespace {

namespace TrackProfile = game::TrackProfile;

game::LevelRamp Kicker(float at, float length, float height, float side = 0, float width = 4) {
    game::LevelRamp r;
    r.at = at;
    r.length = length;
    r.height = height;
    r.side = side;
    r.width = width;
    return r;
}

TEST(TrackProfile, ADitchDropsWithinAMetreAndClimbsOutAtOneInFour) {
    game::LevelData level;
    level.gaps.push_back({100, 12, 2});
    const struct {
        float at, depth;
    } cases[] = {{99, 0}, {100, 0}, {100.5f, 1}, {101, 2}, {104, 2}, {106, 1.5f}, {110, 0.5f}, {112, 0}, {120, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(TrackProfile::DitchDepth(level, c.at), c.depth) << c.at;
}

TEST(TrackProfile, AKickerCurvesOutOfTheDeckRisesStraightToItsLipAndSlopesDownBehind) {
    const game::LevelRamp r = Kicker(50, 6, 1.5f);
    const float slope = TrackProfile::LipSlope(r);
    EXPECT_FLOAT_EQ(TrackProfile::RampRise(r, -1), 0);
    EXPECT_FLOAT_EQ(TrackProfile::RampRise(r, 0), 0);
    EXPECT_FLOAT_EQ(TrackProfile::RampRise(r, r.length), r.height);
    // Straight past the curve, and as steep there as the curve ends.
    EXPECT_NEAR(TrackProfile::RampRise(r, 5) - TrackProfile::RampRise(r, 4), slope, 1e-5f);
    const float atCurveEnd = (TrackProfile::RampRise(r, 2.001f) - TrackProfile::RampRise(r, 1.999f)) / 0.002f;
    EXPECT_NEAR(atCurveEnd, slope, 1e-2f);
    EXPECT_LT(TrackProfile::RampRise(r, 1) * 2, TrackProfile::RampRise(r, 2));
    // Down the back at 1.2 m a metre of height, to the deck.
    const float back = TrackProfile::BackRun(r);
    EXPECT_FLOAT_EQ(back, 1.8f);
    EXPECT_FLOAT_EQ(TrackProfile::RampRise(r, r.length + back * 0.5f), r.height * 0.5f);
    EXPECT_FLOAT_EQ(TrackProfile::RampRise(r, r.length + back + 1), 0);
}

TEST(TrackProfile, RampHeightIsTheKickerUnderItsWidthOnly) {
    game::LevelData level;
    level.ramps.push_back(Kicker(50, 6, 1.5f, 1, 4));
    EXPECT_FLOAT_EQ(TrackProfile::RampHeight(level, 56 - 0.001f, 1),
                    TrackProfile::RampRise(level.ramps[0], 6 - 0.001f));
    EXPECT_FLOAT_EQ(TrackProfile::RampHeight(level, 55, 2.9f), TrackProfile::RampRise(level.ramps[0], 5));
    EXPECT_FLOAT_EQ(TrackProfile::RampHeight(level, 55, 3.1f), 0);
    EXPECT_FLOAT_EQ(TrackProfile::RampHeight(level, 49.9f, 1), 0);
    EXPECT_FLOAT_EQ(TrackProfile::RampHeight(level, 56 + TrackProfile::BackRun(level.ramps[0]), 1), 0);
}

TEST(TrackProfile, AKickerClearsADitchThatStartsWithinThreeMetresOfItsLip) {
    const game::LevelRamp r = Kicker(50, 6, 1.5f);
    const struct {
        float gapAt;
        bool clears;
    } cases[] = {{55, false}, {56, true}, {59, true}, {59.1f, false}};
    for (const auto& c : cases) EXPECT_EQ(TrackProfile::Clears(r, {c.gapAt, 6, 2}), c.clears) << c.gapAt;
}

TEST(TrackProfile, ALaneIsDrawnOntoAKickerAndStepsAsideForAnObstacle) {
    game::LevelData level;
    level.track.width = 10;
    level.ramps.push_back(Kicker(200, 6, 1.5f, 0, 4));
    level.obstacles.push_back({400, 1, game::ObstacleKind::Block});
    const float lane = 2.5f;
    // Far from both it keeps its side.
    EXPECT_FLOAT_EQ(TrackProfile::LaneAt(level, 100, lane), lane);
    // On the kicker, inside its edges by a margin.
    EXPECT_LE(std::fabs(TrackProfile::LaneAt(level, 203, lane)), 0.5f);
    // Passing the obstacle, clear of it on the lane's own side and inside the deck.
    const float passing = TrackProfile::LaneAt(level, 400, lane);
    EXPECT_GE(passing - 1,
              TrackProfile::ObstacleHalfWidth(game::ObstacleKind::Block) + TrackProfile::kObstacleClearance - 1e-4f);
    EXPECT_LE(passing, 5 - TrackProfile::kLaneEdgeMargin);
}

}  // namespace
