#pragma once
// The camera of the race's finish: activated when the player crosses the finish plane, it draws
// over the main camera and flies from `startDistance` to `targetDistance` and then to
// `targetDistance2` around its target (offsets in world axes), always looking a little above it.
// The second leg starts once the target moves 0.1 m or less between two frames: the camera sits
// exactly on the previous frame's goal, so that distance is the target's own movement. The camera
// it draws over is switched off while it shows, since nothing of its picture would be seen. Where
// something solid (a gate's post, a tree) stands between the rider and the camera's place, the
// camera comes in front of it, so the picture is never the inside of an obstacle.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class FinishCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    bool followCamera = false;
    bool pos1r = false;
    engine::Vec3 refVel{0};
    engine::Vec3 startDistance{0, 6, -12};
    engine::Vec3 targetDistance{6, 3, 8};
    engine::Vec3 targetDistance2{-5, 2.5f, 7};
    engine::Vec3 interpolatedDistance{0};

    static constexpr float kSmoothTime = 1;
    static constexpr float kFirstLegEnd = 0.1f;
    static constexpr float kLookHeight = 2;
    // The sight line is swept from this far above the target with a sphere of this radius.
    static constexpr float kSightHeight = 1.2f;
    static constexpr float kClearance = 0.3f;
    static constexpr float kClosest = 0.8f;

    void AssignTarget(engine::GameObject& followed) { target = &followed; }

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void lateUpdate() override;

private:
    void Leg(const engine::Vec3& goal, const engine::Vec3& at);
    engine::Vec3 KeptClear(const engine::Vec3& at, const engine::Vec3& wanted) const;

    engine::Ref<engine::Camera> covered_;  // the camera it draws over, switched off meanwhile
    engine::Vec3 unobstructed_{0};         // where the flight has it, before keeping it clear
    bool placed_ = false;
};

}  // namespace game
