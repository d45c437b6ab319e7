#pragma once
// Turns a level recipe into scene objects under a level object: the track deck, the terrain with
// its colliders, ramps, ditches and wooden bridges, obstacles, coins, gems and boosters, the
// trigger volumes of the race, the computer riders' waypoint paths, the progress path with its
// `LevelDetail`, the start and finish gates, the start marks and the environment's decoration.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/level/LevelData.h"

namespace game {

struct StartPose {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
};

struct StartMarks {
    StartPose player, ai1, ai2;
};

class LevelGenerator {
  public:
    // Builds everything as children of `root`; the start marks are also left as objects named
    // "PlayerStart", "AI1Start" and "AI2Start".
    static StartMarks Generate(const LevelData& level, engine::GameObject& root);

    // How far a ditch has dropped the deck below the track's height at a distance along it.
    static float DitchDepth(const LevelData& level, float distance);
    // The side a computer rider keeps at a distance along the track, on the lane `lane`: drawn in
    // toward the ramps and out around the obstacles.
    static float LaneAt(const LevelData& level, float distance, float lane);
    // Half the width of an obstacle across the track.
    static float ObstacleHalfWidth(ObstacleKind kind);
    // Metres between an obstacle's end and the middle of a lane that passes it.
    static constexpr float kObstacleClearance = 1.9f;
    // A lane keeps this far inside the deck's edges.
    static constexpr float kLaneEdgeMargin = 1.0f;
    // Whether a kicker is the one a ditch is jumped from: the ditch starts within 3 m of its lip.
    static bool Clears(const LevelRamp& ramp, const LevelGap& gap);
    // Height of the ramps above the deck at a point of the track.
    static float RampHeight(const LevelData& level, float distance, float side);
    // A kicker's height `x` metres past its foot: a short curve out of the deck, so a wheel rolls
    // onto it instead of striking an edge, then straight up to the lip, then down its back.
    static float RampRise(const LevelRamp& ramp, float x);
    // Rise per metre of the slope out of a ditch: gentle enough to ride up from a standstill.
    static constexpr float kDitchExitSlope = 0.25f;
    // Metres past a kicker's lip over which its back slopes down to the deck.
    static float BackRun(const LevelRamp& ramp);
    static constexpr float kBackRunPerRise = 1.2f;
    // The slope of a kicker's straight part, which is the line a rider leaves its lip on.
    static float LipSlope(const LevelRamp& ramp);
    // The metres of slack the view may reach: the fog's end for the environment, plus a margin.
    static float ViewDistance(int map);

  private:
    static float Landing(const LevelData& level, const LevelRamp& ramp);
    static float AroundObstacles(const LevelData& level, float distance, float lane, float side);
};

}  // namespace game
