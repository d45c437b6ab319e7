/*
 * InMission loads the data, builds the scene in a temporary engine and hands both to a callback.
 * Ride's callback spawns two riders and steps the world until both finish, one has been put back
 * too often or the time runs out. After each step a RiderWatch measures its bicycle against the
 * track path, writes to that rider's result and lets the rescue act. The watches hold references
 * to the result and to the callback's locals, so they must not outlive the callback.
 */
#include "game/race/MissionRide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/content/BicycleCatalog.h"
#include "game/level/LevelScene.h"
#include "game/level/TrackProfile.h"
#include "game/race/ComputerRider.h"
#include "game/race/StuckRiderRescue.h"
#include "game/state/GameData.h"

namespace game {

namespace {

// What the ride notes of one rider after each step, and the rescue that keeps it going.
class RiderWatch {
public:
    RiderWatch(BicycleController& bike, MissionRide::RiderResult& result, const TrackPath& path, const LevelData& level,
               float lane, const MissionRide::Options& options)
        : bike_(bike),
          result_(result),
          path_(path),
          level_(level),
          lane_(lane),
          options_(options),
          rescue_(bike, path, level) {}

    // Call once after each world step, with the time at that step's end. The finish is settled
    // first, so a rider over the line is no longer measured against its lane or put back, while
    // its air height, stunts and trace go on being noted.
    void observe(double now) {
        const engine::Vec3 p = bike_.transform().position();
        float across = 0;
        const float along = path_.nearest(p, across);
        // A rider that is put back may return to an earlier point, so the maximum keeps its best
        // distance.
        result_.reached = std::max(result_.reached, along);
        if (!result_.finished && along >= level_.finishGate && across < level_.track.width) {
            result_.finished = true;
            result_.finishTime = now;
        }
        if (bike_.isAirborne) result_.highestAir = std::max(result_.highestAir, bike_.hit.distance);
        else if (!result_.finished) noteLane(p, along);
        // Counts the change from off to on, so a stunt mode held over many steps is one jump.
        if (bike_.stuntMode && !wasStunt_) ++result_.flipJumps;
        wasStunt_ = bike_.stuntMode;
        // Times are turned into whole steps before the test: at 0.5 s the sum is 25.5, cut to 25,
        // which divides evenly. Without the added half, a running sum slightly under 0.5 would be
        // cut to 24 and the trace would miss its moment.
        if (options_.trace && int(now * 50 + 0.5) % 25 == 0)
            options_.trace(MissionRide::Moment{now, bike_, result_, path_, level_, lane_});
        if (result_.finished) return;
        if (const auto putBack = rescue_.check(now)) {
            ++result_.respawns;
            char line[96];
            std::snprintf(line, sizeof line, "%s at %.0f m (%.1f s)", putBack->why, putBack->along, now);
            result_.events.emplace_back(line);
        }
    }

private:
    // Projects the offset from the track's centre onto its right-hand direction and compares that
    // with the lane at the same distance along. A rider at 1.5 with its lane at -0.5 is 2 m off.
    void noteLane(const engine::Vec3& p, float along) {
        const auto frame = path_.frameAt(along);
        const float side = glm::dot(p - frame.center, frame.right);
        const float off = std::fabs(side - TrackProfile::LaneAt(level_, along, lane_));
        if (off > result_.widestOffLane) {
            result_.widestOffLane = off;
            result_.widestOffLaneAt = along;
        }
    }

    BicycleController& bike_;
    MissionRide::RiderResult& result_;
    const TrackPath& path_;
    const LevelData& level_;
    float lane_;
    const MissionRide::Options& options_;
    StuckRiderRescue rescue_;
    bool wasStunt_ = false;
};

}  // namespace

// Mission 4 has remainders 1 and 2, giving bicycles 5 and 10. The second rider is one place
// further round the list, so the two differ. The mission must not be negative, as its remainder
// could index before the array.
MissionRide::Options MissionRide::ForMission(const std::filesystem::path& content, int mission) {
    constexpr int kTypes[] = {0, 5, 10};
    Options options;
    options.content = content;
    options.ai1Bicycle = kTypes[mission % 3];
    options.ai2Bicycle = kTypes[(mission + 1) % 3];
    return options;
}

float MissionRide::TopSpeed(int map, int mission, bool first) {
    return ComputerRider::TopSpeed(map, mission, first, first ? 14 : 15);
}

std::string MissionRide::InMission(const std::filesystem::path& content, int map, int mission, uint32_t seed,
                                   const std::function<std::string(const Setting&)>& ride) {
    ContentError error;
    // Level and bicycles are read before the store and engine are set up, so a failure here has
    // nothing to undo.
    const auto level = LevelScene::Load(content, map, mission, error);
    if (!level) return error.message();
    BicycleCatalog bicycles;
    if (!bicycles.Load(content / "bicycles")) return bicycles.errorText();
    // A store the caller already had open is used and left open; one opened here is closed again
    // at the end.
    const bool ownStore = !engine::PreferencesStore::isOpen();
    if (ownStore) engine::PreferencesStore::openInMemory();
    // Declared outside the block so that it outlives the engine, which is destroyed at the block's
    // end, before the store is closed.
    std::string problem;
    {
        engine::Engine engine;
        engine.time().setFixedDeltaTime(float(kStep));
        GameData::SetCurrentMapIndex(map);
        // Seeding comes before the build, so random draws in the build and in the ride follow from
        // the same seed.
        engine::Random::InitState(seed);
        const auto built = LevelScene::Build(map, mission, content);
        problem = built.error.empty() ? ride({*level, bicycles, built, engine}) : built.error;
    }
    if (ownStore) engine::PreferencesStore::close();
    return problem;
}

MissionRide::Result MissionRide::Ride(int map, int mission, const Options& options) {
    Result out;
    out.error = InMission(options.content, map, mission, options.seed, [&](const Setting& at) -> std::string {
        const BicycleTemplate* first = at.bicycles.Find(options.ai1Bicycle);
        const BicycleTemplate* second = at.bicycles.Find(options.ai2Bicycle);
        if (!first || !second) return "no such bicycle";
        out.finishGate = at.level.finishGate;
        const TrackPath path(at.level.track);
        // Nothing is drawn, so the riders go without their models.
        auto& ai1 = ComputerRider::Spawn(*first, at.built.marks.ai1, true, TopSpeed(map, mission, true), false);
        auto& ai2 = ComputerRider::Spawn(*second, at.built.marks.ai2, false, TopSpeed(map, mission, false), false);
        out.ai1 = {"AI1", options.ai1Bicycle, ai1.topSpeed};
        out.ai2 = {"AI2", options.ai2Bicycle, ai2.topSpeed};
        // Waypoint1_ runs on the first lane, Waypoint2_ on the second.
        RiderWatch riders[] = {{ai1, out.ai1, path, at.level, at.level.waypointLanes[1], options},
                               {ai2, out.ai2, path, at.level, at.level.waypointLanes[0], options}};
        double now = 0;
        while (now < options.maxSeconds) {
            at.engine.runFrame(kStep);
            now += kStep;
            for (RiderWatch& r : riders) r.observe(now);
            const bool done = out.ai1.finished && out.ai2.finished;
            // The limit itself is allowed: with 12, the ride goes on after the twelfth time a
            // rider is put back and stops at the thirteenth. One such rider ends the ride for
            // both.
            const bool hopeless = out.ai1.respawns > options.giveUpAfterRespawns ||
                                  out.ai2.respawns > options.giveUpAfterRespawns;
            if (done || hopeless) break;
        }
        // Giving up or running out of time is not an error; it shows in the riders' finished
        // flags.
        return "";
    });
    return out;
}

}  // namespace game
