#pragma once
// Turns a level recipe into scene objects under a level object: the track deck, the terrain with
// its colliders, ramps, ditches and wooden bridges, obstacles, coins, gems and boosters, the
// trigger volumes of the race, the computer riders' waypoint paths, the progress path with its
// `LevelDetail`, the start and finish gates, the start marks and the environment's decoration.
// The shape of the track comes from `TrackProfile`, the ground's heights from `TerrainField` and the
// waypoints' places from `WaypointPlanner`.
#include <memory>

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

// The same level made a part at a time, so that the work can be spread over frames (the loader
// makes the next race's level while its panel counts). Made to the end, it is exactly what
// `LevelGenerator::Generate` makes, object for object and in the same order.
class LevelGeneration {
public:
    LevelGeneration(std::shared_ptr<const LevelData> level, engine::GameObject& root);
    ~LevelGeneration();
    LevelGeneration(const LevelGeneration&) = delete;
    LevelGeneration& operator=(const LevelGeneration&) = delete;

    // Makes parts until about `budgetSeconds` have gone (at least one); true when the level is
    // complete, or when its root went before it was (then `failed()`).
    bool Step(double budgetSeconds);
    bool done() const { return done_; }
    bool failed() const { return failed_; }
    const StartMarks& marks() const { return marks_; }

private:
    struct Work;
    std::unique_ptr<Work> work_;
    StartMarks marks_;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace game
