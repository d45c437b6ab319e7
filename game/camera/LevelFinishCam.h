#pragma once
// Keeps its object at a fixed offset from a rider, in world axes (it does not orbit with the
// rider's heading), optionally turned toward the rider and copying the heading and roll of the
// rider's parent while the rider's bicycle is on the ground. The race puts one on each computer
// rider's follow object, which carries that rider's name tag.
//
// When the rider it follows goes (a figure replaced, say), it takes the figure riding the player's
// bicycle two seconds later, through `riderFigureOf`.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class RideSession;

class LevelFinishCam : public engine::Component {
public:
    engine::Ref<engine::Transform> player;
    engine::Ref<RideSession> _GameManager;
    engine::Vec3 CameraLookOffset{0};
    engine::Vec3 CameraPosOffset{0};
    bool FollowObj = true;
    bool CopyYandZRotation = false;
    bool _isAirborne = false;
    engine::Ref<engine::GameObject> currentbicycle;

    // The figure riding a bicycle, when the rider models say; unset, none is taken.
    static inline std::function<engine::GameObject*(engine::GameObject& bicycle)> riderFigureOf;

    static constexpr float kTakeBicycleAfter = 1;
    static constexpr float kFindRiderAfter = 2;

    void assignPlayer(engine::Transform& pl);

    void start() override;
    void update() override;

private:
    engine::Routine TakeBicycleLater();
    engine::Routine TakeRiderFigureLater();
};

}  // namespace game
