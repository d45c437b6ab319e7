// mission_ride [CONTENT] [--map M] [--mission K] [--seed S] [--trace] [--waypoints]: the two computer riders race every mission (or
// the one asked for) headless, and a line per rider tells whether and when it finished, how often
// it had to be put back on the track and how high it flew.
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
#include "game/race/StuckRiderRescue.h"

namespace {

namespace MissionRide = game::MissionRide;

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
    const game::BicycleController& bike = m.bike;
    const engine::Vec3 p = bike.transform().position();
    float across = 0;
    const float along = m.path.nearest(p, across);
    const auto frame = m.path.frameAt(along);
    // Degrees right of the track's direction.
    auto heading = [&](const engine::Vec3& d) {
        return glm::degrees(std::atan2(glm::dot(d, frame.right), glm::dot(d, frame.forward)));
    };
    const engine::Vec3 v = bike.rb->velocity();
    const engine::Vec3 forward = bike.transform().forward();
    engine::RaycastHit ahead;
    std::string front = "-";
    float targetAlong = -1, targetY = 0, unused = 0;
    if (!bike.waypoint.empty() && bike.waypoint[size_t(bike.waypointindex)]) {
        const engine::Vec3 t = bike.waypoint[size_t(bike.waypointindex)]->position();
        targetAlong = m.path.nearest(t, unused);
        targetY = t.y;
    }
    if (engine::Physics::raycast(p + engine::Vec3(0, 0.5f, 0), forward, 3, ahead, engine::Physics::kAllLayers,
                                 bike.ownBodies()))
        front = ahead.collider->gameObject().name() + (ahead.collider->isTrigger() ? "(t)" : "");
    const float deck = game::StuckRiderRescue::DeckAt(m.level, m.path, along);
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
    const auto level = game::LevelScene::Load(content, map, mission, error);
    if (!level) return;
    engine::Engine engine;
    game::LevelScene::Build(map, mission, content);
    const game::TrackPath path(level->track);
    for (const char* name : {"Waypoint1_", "Waypoint2_"}) {
        const auto* object = engine::GameObject::find(name);
        if (!object) continue;
        engine::Vec3 previous{0};
        int i = 0;
        for (const engine::Vec3& p : object->getComponent<game::WaypointPath>()->positions()) {
            float unused = 0;
            const float along = path.nearest(p, unused);
            const auto frame = path.frameAt(along);
            std::printf("%s %2d  along %6.1f  side %5.2f  above %5.2f  from previous %5.1f\n", name, i++, along,
                        glm::dot(p - frame.center, frame.right), p.y - path.pointAt(along, 0).y,
                        glm::length(p - previous));
            previous = p;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    int onlyMap = -1, onlyMission = -1;
    bool trace = false, waypoints = false;
    uint32_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--map") && i + 1 < argc) onlyMap = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--mission") && i + 1 < argc) onlyMission = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--trace")) trace = true;
        else if (!std::strcmp(argv[i], "--waypoints")) waypoints = true;
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = uint32_t(std::atoi(argv[++i]));
        else folder = argv[i];
    }
    std::string problem;
    const auto content = game::ContentFolder::Find(folder, problem);
    if (!content) {
        std::fprintf(stderr, "mission_ride: %s\n", problem.c_str());
        return 2;
    }
    int failures = 0, rides = 0, finished = 0, clean = 0;
    for (int map = 0; map < game::LevelScene::kMaps; ++map)
        for (int mission = 0; mission < game::LevelScene::kMissions; ++mission) {
            if ((onlyMap >= 0 && map != onlyMap) || (onlyMission >= 0 && mission != onlyMission)) continue;
            MissionRide::Options options = MissionRide::ForMission(*content, mission);
            options.seed = seed;
            if (trace) options.trace = PrintTrace;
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
            for (const MissionRide::RiderResult* r : {&result.ai1, &result.ai2}) {
                PrintRider(name.c_str(), *r);
                ++rides;
                finished += r->finished;
                clean += r->finished && r->respawns == 0;
            }
            if (!result.ai1.finished || !result.ai2.finished) ++failures;
            std::fflush(stdout);
        }
    if (rides > 0)
        std::printf("%d of %d rides finished, %d of them without being put back on the track\n", finished, rides,
                    clean);
    return failures == 0 ? 0 : 1;
}
