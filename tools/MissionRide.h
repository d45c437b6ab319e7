#pragma once
// Rides a mission with the two computer riders, headless and in simulated time: builds the
// mission, puts a real bicycle on each computer rider's start mark, hands it its waypoint path the
// way the race does, and steps the world at a fixed 0.02 s until both have crossed the finish.
// A rider that falls below the deck, lies on its side or makes no headway is put back at its last
// respawn point, and counted. Shared by the mission tests and the mission_ride sweep.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelScene.h"
#include "game/level/TrackPath.h"
#include "game/level/TrackProfile.h"
#include "game/level/WaypointPath.h"
#include "game/state/GameData.h"

namespace missionride {

inline constexpr double kStep = 0.02;

struct RiderResult {
    std::string name;
    int bicycle = 0;
    float topSpeed = 0;
    bool finished = false;
    double finishTime = 0;      // seconds from release to crossing the finish gate
    int respawns = 0;
    float reached = 0;          // furthest metres along the track
    float highestAir = 0;       // greatest ground clearance seen while airborne (from the body's probe)
    int flipJumps = 0;          // take-offs high enough for the bicycle's stunt mode
    float widestOffLane = 0;    // metres across between the rider on the ground and its lane
    float widestOffLaneAt = 0;  // metres along the track where that was
    std::vector<std::string> events;  // why and where it was put back
};

struct MissionResult {
    std::string error;  // empty when the mission was built and ridden
    float finishGate = 0;
    RiderResult ai1, ai2;
};

struct Options {
    std::filesystem::path content;  // the content folder
    int ai1Bicycle = 0;
    int ai2Bicycle = 5;
    double maxSeconds = 300;
    int giveUpAfterRespawns = 12;
    uint32_t seed = 1;  // for the riders' random start delays, so a ride can be repeated
    std::FILE* trace = nullptr;  // a line per rider every half second, when given
};

// The race's top speeds for the computer riders; the random pick between 14 and 15 is fixed here
// so a sweep is repeatable.
inline float TopSpeed(int map, int mission, bool first) {
    if (map == 0 && mission <= 1) return first ? 8.0f : 9.0f;
    return (first ? 14.0f : 15.0f) + float(mission);
}

// Computer riders are never on a premium bicycle; the three other types take turns by mission.
inline Options ForMission(const std::filesystem::path& content, int mission) {
    constexpr int kTypes[] = {0, 5, 10};
    Options options;
    options.content = content;
    options.ai1Bicycle = kTypes[mission % 3];
    options.ai2Bicycle = kTypes[(mission + 1) % 3];
    return options;
}

class Rider {
  public:
    Rider(game::BicycleController& bike, RiderResult& result, const game::TrackPath& path, const game::LevelData& level,
          float lane, std::FILE* trace)
        : bike_(bike), result_(result), path_(path), level_(level), lane_(lane), trace_(trace) {}

    // One look after a step; `now` is the simulated time.
    void observe(double now) {
        const engine::Vec3 p = bike_.transform().position();
        float across = 0;
        const float along = path_.nearest(p, across);
        result_.reached = std::max(result_.reached, along);
        if (!result_.finished && along >= level_.finishGate && across < level_.track.width) {
            result_.finished = true;
            result_.finishTime = now;
        }
        if (bike_.isAirborne) result_.highestAir = std::max(result_.highestAir, bike_.hit.distance);
        else if (!result_.finished) noteLane(p, along);
        if (bike_.stuntMode && !wasStunt_) ++result_.flipJumps;
        wasStunt_ = bike_.stuntMode;
        if (trace_ && int(now * 50 + 0.5) % 25 == 0) printTrace(now, p, along, across);
        if (result_.finished) return;

        if (along > bestAlong_ + 1) {
            bestAlong_ = along;
            lastHeadway_ = now;
        }
        const bool fallen = p.y < deckAt(along) - 3 || across > level_.track.width * 0.5f + 6;
        const bool capsized = bike_.transform().up().y < 0.3f;
        if (!capsized) uprightSince_ = now;
        if (fallen) putBack(now, "fell off", along);
        else if (now - uprightSince_ > 2) putBack(now, "lay on its side", along);
        else if (now - lastHeadway_ > 6) putBack(now, "made no headway", along);
    }

  private:
    // The height of the ridden deck on the centre line, down in a ditch where there is one.
    float deckAt(float along) const {
        return path_.pointAt(along, 0).y - game::TrackProfile::DitchDepth(level_, along);
    }

    // Metres right of the centre line.
    float sideOf(const engine::Vec3& p, const game::TrackPath::Frame& frame) const {
        return glm::dot(p - frame.center, frame.right);
    }

    // A rider's line every half second: where it is, how fast, what it aims at and what lies ahead.
    void printTrace(double now, const engine::Vec3& p, float along, float across) const {
        const auto frame = path_.frameAt(along);
        // Degrees right of the track's direction.
        auto heading = [&](const engine::Vec3& d) {
            return glm::degrees(std::atan2(glm::dot(d, frame.right), glm::dot(d, frame.forward)));
        };
        const engine::Vec3 v = bike_.rb->velocity();
        const engine::Vec3 forward = bike_.transform().forward();
        engine::RaycastHit ahead;
        std::string front = "-";
        float targetAlong = -1, targetY = 0, unused = 0;
        if (!bike_.waypoint.empty() && bike_.waypoint[size_t(bike_.waypointindex)]) {
            const engine::Vec3 t = bike_.waypoint[size_t(bike_.waypointindex)]->position();
            targetAlong = path_.nearest(t, unused);
            targetY = t.y;
        }
        if (engine::Physics::raycast(p + engine::Vec3(0, 0.5f, 0), forward, 3, ahead, engine::Physics::kAllLayers,
                                     bike_.ownBodies()))
            front = ahead.collider->gameObject().name() + (ahead.collider->isTrigger() ? "(t)" : "");
        std::fprintf(trace_,
                     "%s %6.1f s  along %6.1f across %5.2f  y %6.2f deck %6.2f  speed %5.1f  wp %d/%zu  air %d "
                     "up %.2f  ahead %s  target %.1f@%.2f side %.2f lane %.2f yaw %.1f vyaw %.1f imp %d fy %.2f\n",
                     result_.name.c_str(), now, along, across, p.y, deckAt(along), glm::length(v),
                     bike_.waypointindex, bike_.waypoint.size(), int(bike_.isAirborne), bike_.transform().up().y,
                     front.c_str(), targetAlong, targetY, sideOf(p, frame),
                     game::TrackProfile::LaneAt(level_, along, lane_), heading(forward), heading(v),
                     bike_.impactFrames, forward.y);
    }

    void noteLane(const engine::Vec3& p, float along) {
        const float side = sideOf(p, path_.frameAt(along));
        const float off = std::fabs(side - game::TrackProfile::LaneAt(level_, along, lane_));
        if (off > result_.widestOffLane) {
            result_.widestOffLane = off;
            result_.widestOffLaneAt = along;
        }
    }

    void putBack(double now, const char* why, float along) {
        ++result_.respawns;
        char line[96];
        std::snprintf(line, sizeof line, "%s at %.0f m (%.1f s)", why, along, now);
        result_.events.emplace_back(line);
        bike_.RespawnCycle();
        lastHeadway_ = uprightSince_ = now;
        float unused = 0;
        bestAlong_ = path_.nearest(bike_.transform().position(), unused);
        // Nothing in a race puts a computer rider back, so nothing there rewinds its path: here it
        // takes up the path again at the first waypoint ahead of where it was put.
        for (size_t i = 0; i < bike_.waypoint.size(); ++i)
            if (bike_.waypoint[i] && path_.nearest(bike_.waypoint[i]->position(), unused) > bestAlong_ + 2) {
                bike_.waypointindex = int(i);
                break;
            }
    }

    game::BicycleController& bike_;
    RiderResult& result_;
    const game::TrackPath& path_;
    const game::LevelData& level_;
    float lane_;
    std::FILE* trace_;
    float bestAlong_ = 0;
    double lastHeadway_ = 0;
    double uprightSince_ = 0;
    bool wasStunt_ = false;
};

// A computer rider set up as the race set-up does it: the AI state, its flags, its top speed and
// the waypoints of its path, whose component is enabled.
inline game::BicycleController& SpawnComputerRider(const game::BicycleTemplate& bicycle, const game::StartPose& at,
                                                   bool first, const char* pathName, float topSpeed) {
    game::BicycleFactory::Options options;
    options.name = first ? "AI1" : "AI2";
    options.tag = options.name;
    options.withModel = false;
    options.withStatus = false;
    game::BicycleController& bike = game::BicycleFactory::Build(bicycle, at.position, at.rotation, options);
    bike.wayPointSystem.recordingState = game::RecordingState::AI;
    bike.isAI = true;
    bike.isAI1 = first;
    bike.isAI2 = !first;
    bike.topSpeed = topSpeed;
    if (engine::GameObject* pathObject = engine::GameObject::find(pathName))
        if (auto* path = pathObject->getComponent<game::WaypointPath>()) {
            for (const auto& waypoint : path->waypoints)
                if (waypoint) bike.waypoint.emplace_back(&waypoint->transform());
            path->setEnabled(true);
        }
    return bike;
}

inline MissionResult Ride(int map, int mission, const Options& options) {
    MissionResult out;
    game::ContentError error;
    const auto level = game::LevelScene::Load(options.content, map, mission, error);
    if (!level) {
        out.error = error.message();
        return out;
    }
    game::BicycleCatalog catalog;
    if (!catalog.Load(options.content / "bicycles")) {
        out.error = catalog.errorText();
        return out;
    }
    const game::BicycleTemplate* first = catalog.Find(options.ai1Bicycle);
    const game::BicycleTemplate* second = catalog.Find(options.ai2Bicycle);
    if (!first || !second) {
        out.error = "no such bicycle";
        return out;
    }
    out.finishGate = level->finishGate;

    const bool ownStore = !engine::PreferencesStore::isOpen();
    if (ownStore) engine::PreferencesStore::openInMemory();
    {
        engine::Engine engine;
        game::GameData::SetCurrentMapIndex(map);
        engine::Random::InitState(options.seed);
        const auto built = game::LevelScene::Build(map, mission, options.content);
        if (!built.error.empty()) {
            out.error = built.error;
        } else {
            const game::TrackPath path(level->track);
            // AI1 follows "Waypoint2_", AI2 follows "Waypoint1_".
            auto& ai1 = SpawnComputerRider(*first, built.marks.ai1, true, "Waypoint2_", TopSpeed(map, mission, true));
            auto& ai2 = SpawnComputerRider(*second, built.marks.ai2, false, "Waypoint1_", TopSpeed(map, mission, false));
            out.ai1 = {"AI1", options.ai1Bicycle, ai1.topSpeed};
            out.ai2 = {"AI2", options.ai2Bicycle, ai2.topSpeed};
            // Waypoint1_ runs on the first lane, Waypoint2_ on the second.
            Rider riders[] = {{ai1, out.ai1, path, *level, level->waypointLanes[1], options.trace},
                              {ai2, out.ai2, path, *level, level->waypointLanes[0], options.trace}};
            double now = 0;
            while (now < options.maxSeconds) {
                engine.runFrame(kStep);
                now += kStep;
                for (Rider& r : riders) r.observe(now);
                const bool done = out.ai1.finished && out.ai2.finished;
                const bool hopeless = out.ai1.respawns > options.giveUpAfterRespawns ||
                                      out.ai2.respawns > options.giveUpAfterRespawns;
                if (done || hopeless) break;
            }
        }
    }
    if (ownStore) engine::PreferencesStore::close();
    return out;
}

}  // namespace missionride
