/*
 * Ride borrows MissionRide's engine setup and adds one guided bicycle, a follow camera and a
 * trace. As the world steps, the trace passes its records to a CameraTally, which counts blocked
 * camera steps and respawns into the result. The loop then checks the finish and lets the rescue
 * act. Respawns therefore reach the result through the trace and not from the rescue's return
 * value.
 */
#include "game/race/PlayerRide.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/bicycle/GuidanceRideInput.h"
#include "game/bicycle/WedgeWatch.h"
#include "game/camera/BicycleCamera.h"
#include "game/content/BicycleCatalog.h"
#include "game/level/LevelScene.h"
#include "game/level/TrackPath.h"
#include "game/race/ComputerRider.h"
#include "game/race/MissionRide.h"
#include "game/race/StuckRiderRescue.h"
#include "game/state/GameData.h"

namespace game {

namespace {

// The camera of the riding ground, behind the bicycle.
BicycleCamera& FollowCamera(BicycleController& bike, bool keepClear) {
    engine::GameObject& object = engine::GameObject::create("Main Camera");
    object.setTag("MainCamera");
    const engine::Transform& pose = bike.transform();
    object.transform().setPositionAndRotation(pose.position() + pose.rotation() * engine::Vec3(0, 2, -7),
                                              pose.rotation());
    auto& camera = object.addComponent<engine::Camera>();
    camera.setFieldOfView(40);
    camera.setClipPlanes(0.1f, 300);
    auto& follow = object.addComponent<BicycleCamera>();
    // The bicycle's distance and height are copied here, so changes to its defaults must be made
    // before this call.
    follow.distance = bike.DefaultCamDistance;
    follow.height = bike.DefaultCamHeight;
    follow.lookAtHeight = 1;
    follow.CurrentController = &bike;
    follow.keepClear = keepClear;
    bike.TPCameraDistance = &follow;
    return follow;
}

// Counts the blocked steps of the trace as they come.
class CameraTally {
public:
    CameraTally(PlayerRide::Result& result, const TrackPath& path) : result_(result), path_(path) {}

    // Respawns are counted even in records without a camera. Such records stop there: they add no
    // frame and neither lengthen nor end a blocked run.
    void note(const RideTraceRecord& r) {
        if (r.respawn) {
            ++result_.respawns;
            char line[128];
            std::snprintf(line, sizeof line, "%s: back to %.0f m (%.1f s)", r.respawn, Along(r.position), r.time);
            result_.events.emplace_back(line);
        }
        if (!r.hasCamera) return;
        ++result_.frames;
        if (r.nearPlaneInTerrain) ++result_.nearPlaneInTerrain;
        // A step is clear if both the camera and its line of sight are; one blocked is enough to
        // count.
        if (r.cameraClear && r.lineClear) {
            run_ = 0;
            return;
        }
        ++result_.blockedFrames;
        // The place is taken at a run's first blocked step, so the longest run is reported by
        // where it began.
        if (run_ == 0) runStart_ = Along(r.position);
        run_ += MissionRide::kStep;
        // Compared while the run grows, so a run still open when the ride ends is counted too. Ten
        // blocked steps in a row make 0.2 s.
        if (run_ > result_.longestBlocked) {
            result_.longestBlocked = run_;
            result_.longestBlockedAt = runStart_;
        }
    }

private:
    float Along(const engine::Vec3& p) const {
        float unused = 0;
        return path_.nearest(p, unused);
    }

    PlayerRide::Result& result_;
    const TrackPath& path_;
    double run_ = 0;
    float runStart_ = 0;
};

}  // namespace

// Mission 4 leaves remainder 1 and so gets bicycle 8. The mission must not be negative.
int PlayerRide::BicycleFor(int mission) {
    constexpr int kBicycles[] = {0, 8, 15};
    return kBicycles[mission % 3];
}

PlayerRide::Result PlayerRide::Ride(int map, int mission, const Options& options) {
    Result out;
    out.bicycle = options.bicycle;
    out.error = MissionRide::InMission(
        options.content, map, mission, options.seed, [&](const MissionRide::Setting& at) -> std::string {
            const BicycleTemplate* bicycle = at.bicycles.Find(options.bicycle);
            if (!bicycle) return "no such bicycle";
            out.finishGate = at.level.finishGate;
            const TrackPath path(at.level.track);
            BicycleFactory::Options made;
            made.withModel = false;
            // Steered by the computer riders' guidance, it rides as they do, without the crash
            // check: the sweep is of the camera, and the guidance never hops a log.
            made.withStatus = false;
            const StartPose& start = at.built.marks.player;
            BicycleController& bike = BicycleFactory::Build(*bicycle, start.position, start.rotation, made);
            bike.SetRideInput(std::make_shared<GuidanceRideInput>());
            ComputerRider::FollowPath(bike, ComputerRider::PathName(false));
            // Ground and air distances are set together, so a jump does not bring back the
            // bicycle's own distance. This has to come before FollowCamera, which copies the
            // ground distance.
            if (options.cameraDistance > 0) bike.DefaultCamDistance = bike.AirCamDistance = options.cameraDistance;
            FollowCamera(bike, options.keepCameraClear);
            CameraTally tally(out, path);
            auto& trace = bike.gameObject().addComponent<RideTrace>();
            trace.file = options.trace;
            // The callback refers to locals of this ride, so the engine must not be stepped after
            // the lambda returns. The tally goes first, so the result is already up to date when
            // the caller's own callback runs.
            trace.onRecord = [&](const RideTraceRecord& r) {
                tally.note(r);
                if (options.onRecord) options.onRecord(r);
            };
            StuckRiderRescue rescue(bike, path, at.level);
            // As a player told that the bicycle is wedged would press R.
            rescue.noHeadwayFor = WedgeWatch::kWedgeTime;
            double now = 0;
            // The small margin stops a sum of 0.02 s steps that lands just short of the limit from
            // adding one more step. The respawn count changes inside runFrame, through the trace.
            while (now < options.maxSeconds - 1e-9 && out.respawns <= options.giveUpAfterRespawns) {
                at.engine.runFrame(MissionRide::kStep);
                now += MissionRide::kStep;
                float across = 0;
                const float along = path.nearest(bike.transform().position(), across);
                out.reached = std::max(out.reached, along);
                // The finish is tested before the rescue, so a bicycle that has just crossed the
                // gate is not put back.
                if (along >= at.level.finishGate && across < at.level.track.width) {
                    out.finished = true;
                    break;
                }
                // Its respawns reach the trace, with their causes, on the next step.
                rescue.check(now);
            }
            // Set however the loop ended. A ride that timed out or gave up returns no error, but
            // finished stays false.
            out.seconds = now;
            return "";
        });
    return out;
}

}  // namespace game
