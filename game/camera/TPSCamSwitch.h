#pragma once
// Chooses what the follow camera follows: a separate character (the rider's standing figure after
// getting off) while it is shown, else the bicycle that carries the rider. While the crash check
// shows a fall, the camera follows the thrown rider's ragdoll. When neither is shown the camera
// follows what it followed before, so a scene without a separate character is never changed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/bicycle/RiderCameraSwitch.h"

namespace game {

class BicycleCamera;
class BicycleStatus;

class TPSCamSwitch : public engine::Component, public RiderCameraSwitch {
public:
    engine::Ref<engine::GameObject> cyclist;
    engine::Ref<engine::GameObject> externalCharacter;
    engine::Ref<BicycleCamera> bicycleCamera;
    engine::Ref<BicycleStatus> bicycleStatus;

    void start() override;
    void lateUpdate() override;

    void TakeBicycleStatus(BicycleStatus& status) override;
    void TakeCyclist(engine::GameObject* riderModel, engine::GameObject* standingFigure) override;

private:
    // The ragdoll's hips while a fall is shown, else null.
    engine::Transform* Fall() const;
    engine::Transform* Bicycle() const;
    bool switched_ = false;
    engine::Ref<engine::Transform> followedBefore_;
};

}  // namespace game
