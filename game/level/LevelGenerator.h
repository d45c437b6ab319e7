#pragma once
// Turns a level recipe into scene objects under a level object: the track deck, the terrain with
// its colliders, ramps, ditches and wooden bridges, obstacles, coins, gems and boosters, the
// trigger volumes of the race, the computer riders' waypoint paths, the progress path with its
// `LevelDetail`, the start and finish gates, the start marks and the environment's decoration.
// The shape of the track comes from `TrackProfile`, the ground's heights from `TerrainField` and the
// waypoints' places from `WaypointPlanner`.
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

namespace LevelGenerator {

// Builds everything as children of `root`; the start marks are also left as objects named
// "PlayerStart", "AI1Start" and "AI2Start".
StartMarks Generate(const LevelData& level, engine::GameObject& root);

// The metres of slack the view may reach: the fog's end for the environment, plus a margin.
float ViewDistance(int map);

}  // namespace LevelGenerator

}  // namespace game
