#pragma once
// A per-step log of one bicycle: every fixed step it notes where the bicycle is, how it moves, the
// axes its ride input set, where the follow camera is and whether the camera and its line of sight
// to the bicycle are clear of solid geometry, and any respawn with its cause. Each record goes to
// a listener (tests, sweeps) and, when given a file, as one JSON line to it. The line is built in
// a buffer of the component's own, so a step writes without allocating.
//
// It sits on the bicycle's object and is added after the bicycle and its camera, so its fixed step
// comes after theirs: it sees the state the last physics step left, the camera placed after that
// step, and the input this step will use.
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class HeightFieldCollider;
}

namespace game {

class BicycleController;
class BicycleCamera;

struct RideTraceRecord {
    double time = 0;
    engine::Vec3 position{0};
    engine::Vec3 velocity{0};
    float speed = 0;
    float heading = 0;  // degrees, 0..360
    float pitch = 0;    // degrees, -180..180, nose down positive
    float roll = 0;     // degrees, -180..180
    bool airborne = false;
    int impactFrames = 0;
    float steer = 0, lean = 0, acceleration = 0, rawAcceleration = 0;
    bool sprint = false;
    int hop = 0;
    bool hasCamera = false;
    engine::Vec3 camera{0};
    bool cameraClear = true;          // no solid geometry within the near plane's reach of the camera
    bool lineClear = true;            // nothing solid between the camera and the middle of the frame
    bool nearPlaneInTerrain = false;  // a corner of the near plane is below the terrain
    const char* respawn = nullptr;    // the cause, on the step after a respawn
};

class RideTrace : public engine::Component {
public:
    // Where the records go as JSON lines; null for none. The caller owns the file.
    std::FILE* file = nullptr;
    std::function<void(const RideTraceRecord&)> onRecord;

    const RideTraceRecord& last() const { return record_; }

    // The player's bicycle of the race or training ground, else the first bicycle no computer
    // rider rides; null when there is none.
    static BicycleController* PlayerBicycle();
    // One record as a JSON line, newline included, into `out` (of `size` bytes); its length.
    static int Format(const RideTraceRecord& record, char* out, int size);

    void start() override;
    void fixedUpdate() override;

private:
    void Observe();
    void ObserveCamera(const BicycleCamera& follow);
    bool BelowTerrain(const engine::Vec3& point) const;

    engine::Ref<BicycleController> bicycle_;
    std::vector<engine::Ref<engine::HeightFieldCollider>> terrain_;
    RideTraceRecord record_;
    int respawnsSeen_ = 0;
    double time_ = 0;
    char line_[1024] = {};
};

}  // namespace game
