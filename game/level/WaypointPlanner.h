#pragma once
// Where the computer riders' waypoints go: along each rider's lane from its start mark to past the
// finish, closer together in bends, set out against the corner the rider cuts, kept clear of the
// obstacles, left out over the ditches, and a pair at every kicker that has the rider face up
// its rising line. Plain geometry of the level data; the level's builder hangs the waypoints of
// "Waypoint1_" and "Waypoint2_" on the positions planned here.
#include <vector>

#include "engine/core/Math.h"
#include "game/level/LevelData.h"
#include "game/level/TrackPath.h"

namespace game {

class WaypointPlanner {
public:
    // Both must outlive the planner.
    WaypointPlanner(const LevelData& level, const TrackPath& path) : level_(level), path_(path) {}

    // The waypoints of a rider that starts at `start` and rides the lane `lane`, in riding order.
    std::vector<engine::Vec3> Plan(const LevelMark& start, float lane) const;

private:
    // The waypoints so far, and the newest one, which the next is measured from.
    struct Trail {
        std::vector<engine::Vec3> points;
        engine::Vec3 last{0};
        float lastAt = 0;  // metres along the track
        void put(float at, const engine::Vec3& position);
    };

    engine::Vec3 surface(float d, float side, float lift = 0) const;
    float laneAt(float d, float lane) const;
    float aimAt(float d, float lane) const;
    float chordDeviation(float from, float to, float lane, const engine::Vec3& a, const engine::Vec3& b) const;
    bool skipped(float d) const;
    float takeOff(const LevelRamp& ramp, float lane, Trail& trail) const;
    const LevelRamp* rampStartingAt(float d) const;

    static constexpr float kWaypointObstacleClearance = 1.4f;
    static constexpr float kWaypointObstacleReach = 12;
    static constexpr float kBendSpan = 10;       // metres either side over which a bend's sharpness is taken
    static constexpr float kTakeOffRise = 0.5f;  // of the rising line's climb out there
    static constexpr float kPassReach = 7.5f;

    const LevelData& level_;
    const TrackPath& path_;
};

}  // namespace game
