#pragma once
// A scene for looking at the rider's ragdoll (`--scene-test ragdoll`): on the riding ground, the
// bicycle rolls toward the first kicker and throws its rider, whose ragdoll tumbles over the kicker
// and the ground with the follow camera on it; a few seconds later the bicycle is back at the start
// with its rider and the throw comes again.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/scenes/RideTestScene.h"

namespace engine {
class Camera;
}

namespace game {

class BicycleCamera;
class BicycleController;

class RagdollTestScene : public engine::Component {
public:
    static constexpr float kSpeed = 11;          // m/s at the throw
    static constexpr float kThrowAfter = 1.75f;  // seconds of riding before the throw, just short of the kicker
    static constexpr float kShownFor = 4;        // seconds the ragdoll is watched
    static constexpr float kStartZ = 5;

    // Builds into the active scene and returns the follow camera.
    static engine::Camera& build(const RideTestScene::Options& options);

    engine::Ref<BicycleController> bicycle;
    engine::Ref<BicycleCamera> follow;

    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    void Throw();
    void Reset();
    engine::GameObject* Rider() const;
    float clock_ = 0;
    int framesSinceThrow_ = -1;
    engine::Ref<engine::GameObject> thrown_;
    engine::Ref<engine::GameObject> riderModel_;
};

}  // namespace game
