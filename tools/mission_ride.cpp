// mission_ride [CONTENT] [--map M] [--mission K] [--seed S] [--trace] [--waypoints]: the two computer riders race every mission (or
// the one asked for) headless, and a line per rider tells whether and when it finished, how often
// it had to be put back on the track and how high it flew.
//
// mission_ride [CONTENT] --player [--bicycle N] [--plain-camera] [--camera-distance D] [--seconds S] [--trace-file FILE] [--map M] [--mission K]: the
// player's bicycle rides each mission on the guidance with the follow camera behind it, and a
// line per mission tells how often the camera or its line of sight was blocked (with the plain
// camera: before it is kept clear of solid geometry); exit 1 when a mission misses the camera's
// marks (clear on 99.5 % of steps, never blocked over 0.3 s, near plane never in the terrain).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/ContentFolder.h"
#include "game/level/LevelScene.h"
#include "game/level/TrackPath.h"
#include "game/level/TrackProfile.h"
#include "game/level/WaypointPath.h"
#include "game/race/MissionRide.h"
#include "game/race/PlayerRide.h"
#include "game/race/StuckRiderRescue.h"

namespace {

namespace MissionRide = game::MissionRide;

// Prints a rider's summary, then a line for each time it was put back. A rider that did not finish
// shows DNF and a time of 0.0, which is not a measured time.
void PrintRider(const char* mission, const MissionRide::RiderResult& r) {
    std::printf(
        "%-9s %s bicycle %2d top %4.1f  %-8s %7.1f s  respawns %d  reached %5.0f m  highest air %.2f m  "
        "flip jumps %d  off lane %.1f m at %.0f m\n",
        mission, r.name.c_str(), r.bicycle, r.topSpeed, r.finished ? "finished" : "DNF",
        r.finished ? r.finishTime : 0.0, r.respawns, r.reached, r.highestAir, r.flipJumps, r.widestOffLane,
        r.widestOffLaneAt);
    for (const std::string& e : r.events) std::printf("          %s\n", e.c_str());
}

// A rider's line every half second: where it is, how fast, what it aims at and what lies ahead.
void PrintTrace(const MissionRide::Moment& m) {
    // Takes its numbers from the moment passed in and only reads the bicycle; the ray below
    // changes nothing in the world.
    const game::BicycleController& bike = m.bike;
    const engine::Vec3 p = bike.transform().position();
    float across = 0;
    // nearest() returns the metres along the track and writes the distance across it to its second
    // argument.
    const float along = m.path.nearest(p, across);
    const auto frame = m.path.frameAt(along);
    // Degrees right of the track's direction.
    auto heading = [&](const engine::Vec3& d) {
        // Along the track gives 0, straight to the right 90 and straight to the left -90. It is
        // used for both where the bicycle points and where it moves, so a gap between yaw and vyaw
        // shows a slide.
        return glm::degrees(std::atan2(glm::dot(d, frame.right), glm::dot(d, frame.forward)));
    };
    const engine::Vec3 v = bike.rb->velocity();
    const engine::Vec3 forward = bike.transform().forward();
    engine::RaycastHit ahead;
    std::string front = "-";
    // A target of -1 in the trace means that the rider has no waypoint to aim at.
    float targetAlong = -1, targetY = 0, unused = 0;
    // The list may be empty and an entry may be gone, so both are checked before the position is
    // read.
    if (!bike.waypoint.empty() && bike.waypoint[size_t(bike.waypointindex)]) {
        const engine::Vec3 t = bike.waypoint[size_t(bike.waypointindex)]->position();
        targetAlong = m.path.nearest(t, unused);
        targetY = t.y;
    }
    // Looks 3 m ahead from half a metre above the bicycle's position. The bicycle's own bodies are
    // left out, or the ray could report the rider itself. A "(t)" after the name marks a trigger,
    // which does not stop a rider as a solid collider does.
    if (engine::Physics::raycast(p + engine::Vec3(0, 0.5f, 0), forward, 3, ahead, engine::Physics::kAllLayers,
                                 bike.ownBodies()))
        front = ahead.collider->gameObject().name() + (ahead.collider->isTrigger() ? "(t)" : "");
    const float deck = game::StuckRiderRescue::DeckAt(m.level, m.path, along);
    // Side and lane are both metres right of the centre line, so their difference is how far the
    // rider is off its lane: side 1.50 with lane 1.00 is half a metre too far right.
    std::printf(
        "%s %6.1f s  along %6.1f across %5.2f  y %6.2f deck %6.2f  speed %5.1f  wp %d/%zu  air %d "
        "up %.2f  ahead %s  target %.1f@%.2f side %.2f lane %.2f yaw %.1f vyaw %.1f imp %d fy %.2f\n",
        m.result.name.c_str(), m.now, along, across, p.y, deck, glm::length(v), bike.waypointindex,
        bike.waypoint.size(), int(bike.isAirborne), bike.transform().up().y, front.c_str(), targetAlong, targetY,
        glm::dot(p - frame.center, frame.right), game::TrackProfile::LaneAt(m.level, along, m.lane), heading(forward),
        heading(v), bike.impactFrames, forward.y);
}

// Each waypoint of both paths: metres along the track, metres right of the centre line, height over it.
void PrintWaypoints(const std::filesystem::path& content, int map, int mission) {
    game::ContentError error;
    // The level data supplies the track that the waypoints are measured against. A mission that
    // can't be loaded prints nothing.
    const auto level = game::LevelScene::Load(content, map, mission, error);
    if (!level) return;
    // Must exist before the mission is built into it. It goes away on return, so each mission's
    // waypoints are looked up in a new engine.
    engine::Engine engine;
    game::LevelScene::Build(map, mission, content);
    const game::TrackPath path(level->track);
    for (const char* name : {"Waypoint1_", "Waypoint2_"}) {
        const auto* object = engine::GameObject::find(name);
        // A path that is not in the built scene is skipped, and the other is still printed.
        if (!object) continue;
        // The first waypoint has none before it, so its "from previous" is measured from the world
        // origin; from the second on it is the length of the leg.
        engine::Vec3 previous{0};
        int i = 0;
        for (const engine::Vec3& p : object->getComponent<game::WaypointPath>()->positions()) {
            float unused = 0;
            const float along = path.nearest(p, unused);
            const auto frame = path.frameAt(along);
            // Side and height are taken against the track at the same distance along, so they stay
            // comparable on bends and slopes.
            std::printf("%s %2d  along %6.1f  side %5.2f  above %5.2f  from previous %5.1f\n", name, i++, along,
                        glm::dot(p - frame.center, frame.right), p.y - path.pointAt(along, 0).y,
                        glm::length(p - previous));
            previous = p;
        }
    }
}

struct PlayerSweep {
    double seconds = 300;
    bool plainCamera = false;
    float cameraDistance = 0;
    std::string traceFile;
    int bicycle = -1;  // by turns when not given
};

// All three marks must hold. With 4000 steps, 10 blocked is 99.75 % clear and passes, while 30
// blocked is 99.25 % and misses. The 1e-9 lets a blocked time pass that rounding puts a hair above
// 0.3 s.
bool MeetsCameraMarks(const game::PlayerRide::Result& r) {
    return r.ClearShare() >= 0.995f && r.longestBlocked <= 0.3 + 1e-9 && r.nearPlaneInTerrain == 0;
}

// Rides the chosen missions one after another and returns the exit status: 2 when the trace file
// can't be written, 1 when a mission had an error or missed the marks, otherwise 0.
int SweepPlayer(const std::filesystem::path& content, int onlyMap, int onlyMission, uint32_t seed,
                const PlayerSweep& sweep) {
    std::FILE* trace = nullptr;
    // The file is opened only when a name was given, and once for the whole sweep, so all missions
    // write to the same trace. Without a name the pointer stays null and is passed on as such.
    if (!sweep.traceFile.empty() && !(trace = std::fopen(sweep.traceFile.c_str(), "w"))) {
        std::fprintf(stderr, "mission_ride: cannot write %s\n", sweep.traceFile.c_str());
        return 2;
    }
    int failures = 0;
    long frames = 0, blocked = 0, inTerrain = 0;
    double longest = 0;
    for (int map = 0; map < game::LevelScene::kMaps; ++map)
        for (int mission = 0; mission < game::LevelScene::kMissions; ++mission) {
            // A negative filter lets everything through. With --map 1 and no --mission, all
            // missions of map 1 are ridden.
            if ((onlyMap >= 0 && map != onlyMap) || (onlyMission >= 0 && mission != onlyMission)) continue;
            game::PlayerRide::Options options;
            options.content = content;
            // Bicycle 0 is a valid choice, which is why "not given" is -1 and the test is for 0 or
            // more.
            options.bicycle = sweep.bicycle >= 0 ? sweep.bicycle : game::PlayerRide::BicycleFor(mission);
            options.maxSeconds = sweep.seconds;
            options.seed = seed;
            options.keepCameraClear = !sweep.plainCamera;
            options.cameraDistance = sweep.cameraDistance;
            options.trace = trace;
            const auto r = game::PlayerRide::Ride(map, mission, options);
            const std::string name = std::string(game::LevelScene::MapStem(map)) + "_" + std::to_string(mission);
            // Counts as a failure but adds no steps to the totals, since nothing was measured.
            if (!r.error.empty()) {
                std::printf("%-9s error: %s\n", name.c_str(), r.error.c_str());
                ++failures;
                continue;
            }
            const bool meets = MeetsCameraMarks(r);
            // Adds 1 when the marks are missed. Only the camera decides here: a ride that ends as
            // DNF with a clear camera is not a failure.
            failures += !meets;
            frames += r.frames;
            blocked += r.blockedFrames;
            inTerrain += r.nearPlaneInTerrain;
            longest = std::max(longest, r.longestBlocked);
            std::printf(
                "%-9s bicycle %2d  %-8s %6.1f s  reached %5.0f m of %5.0f  respawns %d  camera blocked %4d of %5d "
                "steps (%5.2f %% clear)  longest %.2f s at %.0f m  near plane in terrain %d  %s\n",
                name.c_str(), r.bicycle, r.finished ? "finished" : "DNF", r.seconds, r.reached, r.finishGate,
                r.respawns, r.blockedFrames, r.frames, 100.0 * r.ClearShare(), r.longestBlocked, r.longestBlockedAt,
                r.nearPlaneInTerrain, meets ? "ok" : "MISSES");
            for (const std::string& e : r.events) std::printf("          %s\n", e.c_str());
            // Shows each mission as soon as it is done, even when the output goes to a pipe or
            // file.
            std::fflush(stdout);
        }
    if (trace) std::fclose(trace);
    // The guard avoids dividing by zero when no mission was ridden. The share is over all steps,
    // not an average of missions: 100 blocked of 1000 and none of 9000 gives 99 % clear, not 95 %.
    if (frames > 0)
        std::printf("all: camera blocked %ld of %ld steps (%.3f %% clear), longest %.2f s, near plane in terrain %ld\n",
                    blocked, frames, 100.0 * (1.0 - double(blocked) / double(frames)), longest, inTerrain);
    return failures == 0 ? 0 : 1;
}

}  // namespace

// Reads the options, finds the content folder, then does one of three things: the player sweep,
// the waypoint listing or the computer riders' race. Exit status 2 means that it could not start,
// 1 that some mission failed.
int main(int argc, char** argv) {
    std::string folder;
    // -1 stands for every map or mission, as 0 is a real index.
    int onlyMap = -1, onlyMission = -1;
    bool trace = false, waypoints = false, player = false;
    PlayerSweep sweep;
    uint32_t seed = 1;
    // An option with a value takes the next word with ++i, so in "--map 2 data" the 2 is used up
    // and data becomes the folder. A word that matches no option is the folder, and the last such
    // word wins.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--map") && i + 1 < argc) onlyMap = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--mission") && i + 1 < argc) onlyMission = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--trace")) trace = true;
        else if (!std::strcmp(argv[i], "--waypoints")) waypoints = true;
        else if (!std::strcmp(argv[i], "--player")) player = true;
        else if (!std::strcmp(argv[i], "--plain-camera")) sweep.plainCamera = true;
        else if (!std::strcmp(argv[i], "--camera-distance") && i + 1 < argc)
            sweep.cameraDistance = float(std::atof(argv[++i]));
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) sweep.seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--trace-file") && i + 1 < argc) sweep.traceFile = argv[++i];
        else if (!std::strcmp(argv[i], "--bicycle") && i + 1 < argc) sweep.bicycle = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = uint32_t(std::atoi(argv[++i]));
        else folder = argv[i];
    }
    std::string problem;
    const auto content = game::ContentFolder::Find(folder, problem);
    // The finder explains a failure in problem, which is printed before giving up.
    if (!content) {
        std::fprintf(stderr, "mission_ride: %s\n", problem.c_str());
        return 2;
    }
    // Comes before the other modes, so --trace and --waypoints have no effect together with
    // --player.
    if (player) return SweepPlayer(*content, onlyMap, onlyMission, seed, sweep);
    int failures = 0, rides = 0, finished = 0, clean = 0;
    for (int map = 0; map < game::LevelScene::kMaps; ++map)
        for (int mission = 0; mission < game::LevelScene::kMissions; ++mission) {
            if ((onlyMap >= 0 && map != onlyMap) || (onlyMission >= 0 && mission != onlyMission)) continue;
            MissionRide::Options options = MissionRide::ForMission(*content, mission);
            // Each mission gets the same seed, so one ridden alone with --mission is seeded as it
            // is in the full sweep.
            options.seed = seed;
            if (trace) options.trace = PrintTrace;
            // Lists the waypoints instead of riding. Nothing is counted, so the summary is left
            // out and the exit status is 0.
            if (waypoints) {
                PrintWaypoints(*content, map, mission);
                continue;
            }
            const auto result = MissionRide::Ride(map, mission, options);
            const std::string name = std::string(game::LevelScene::MapStem(map)) + "_" + std::to_string(mission);
            if (!result.error.empty()) {
                std::printf("%-9s error: %s\n", name.c_str(), result.error.c_str());
                ++failures;
                continue;
            }
            // Rides are counted per rider, two for each mission, while failures below are counted
            // per mission. A rider is clean only when it finished without a single respawn.
            for (const MissionRide::RiderResult* r : {&result.ai1, &result.ai2}) {
                PrintRider(name.c_str(), *r);
                ++rides;
                finished += r->finished;
                clean += r->finished && r->respawns == 0;
            }
            // One rider short of the finish is enough to fail the mission, and two still count as
            // one failure.
            if (!result.ai1.finished || !result.ai2.finished) ++failures;
            std::fflush(stdout);
        }
    if (rides > 0)
        std::printf("%d of %d rides finished, %d of them without being put back on the track\n", finished, rides,
                    clean);
    return failures == 0 ? 0 : 1;
}
