#pragma once
// Rides a mission with the two computer riders, headless and in simulated time: builds the
// mission, puts a bicycle on each computer rider's start mark with its path as a race does, and
// steps the world at a fixed 0.02 s until both have crossed the finish. A rider that gets stuck
// is put back by a `StuckRiderRescue`, and counted. Used by the mission tests and the mission_ride
// sweep, to see whether the guidance rides each track through.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/bicycle/BicycleController.h"
#include "game/content/BicycleCatalog.h"
#include "game/level/LevelData.h"
#include "game/level/LevelScene.h"
#include "game/level/TrackPath.h"

namespace engine {
class Engine;
}

namespace game {

namespace MissionRide {

inline constexpr double kStep = 0.02;

struct RiderResult {
    std::string name;
    int bicycle = 0;
    float topSpeed = 0;
    bool finished = false;
    double finishTime = 0;  // seconds from release to crossing the finish gate
    int respawns = 0;
    float reached = 0;                // furthest metres along the track
    float highestAir = 0;             // greatest ground clearance seen while airborne (from the body's probe)
    int flipJumps = 0;                // take-offs high enough for the bicycle's stunt mode
    float widestOffLane = 0;          // metres across between the rider on the ground and its lane
    float widestOffLaneAt = 0;        // metres along the track where that was
    std::vector<std::string> events;  // why and where it was put back
};

struct Result {
    std::string error;  // empty when the mission was built and ridden
    float finishGate = 0;
    RiderResult ai1, ai2;
};

// One rider at one moment of the ride, for a trace.
struct Moment {
    double now = 0;
    const BicycleController& bike;
    const RiderResult& result;
    const TrackPath& path;
    const LevelData& level;
    float lane = 0;  // the lane its path was planned on
};

struct Options {
    std::filesystem::path content;  // the content folder
    int ai1Bicycle = 0;
    int ai2Bicycle = 5;
    double maxSeconds = 300;
    int giveUpAfterRespawns = 12;
    uint32_t seed = 1;                         // for the riders' random start delays, so a ride can be repeated
    std::function<void(const Moment&)> trace;  // every half second for each rider, when given
};

// Computer riders are never on a premium bicycle; the three other types take turns by mission.
Options ForMission(const std::filesystem::path& content, int mission);
// The top speeds the race would give, with its draw between 14 and 15 fixed (14 for the first
// rider, 15 for the second) so that a sweep is repeatable.
float TopSpeed(int map, int mission, bool first);
Result Ride(int map, int mission, const Options& options);

// What a headless ride of a mission is handed: the mission's level, the bicycles and the mission
// as built in the ride's own engine.
struct Setting {
    const LevelData& level;
    const BicycleCatalog& bicycles;
    const LevelScene::Built& built;
    engine::Engine& engine;
};
// Reads the mission and the bicycles, then, in an engine of its own (with an in-memory store when
// none is open) stepping 0.02 s, seeded and on that map, builds the mission and calls `ride`.
// Returns the first error: the mission's, the bicycles' or the one `ride` returns; empty when none.
std::string InMission(const std::filesystem::path& content, int map, int mission, uint32_t seed,
                      const std::function<std::string(const Setting&)>& ride);

}  // namespace MissionRide

}  // namespace game
