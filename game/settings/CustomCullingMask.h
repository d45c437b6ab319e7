#pragma once
// Hides a computer rider that no camera sees: 1.5 s after its bicycle leaves every camera's view,
// its meshes (all but the one whose visibility is watched), its rider's skinned meshes, its
// animator and its dust trails stop; the moment it comes back into view they all start again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class CustomCullingMask : public engine::Component {
public:
    static constexpr float kHideDelay = 1.5f;  // seconds of game time

    // The bicycle this watches; the component sits on the object of its first mesh renderer,
    // which delivers the visibility notifications.
    engine::Ref<engine::GameObject> bicycle;
    std::vector<engine::Ref<engine::MeshRenderer>> _AIRenderers;
    std::vector<engine::Ref<engine::MeshRenderer>> _AISMRs;
    engine::Ref<engine::Animator> _AIAnimator;
    engine::Ref<engine::ParticleSystem> _AIDustTrail, _AISnowDustTrail;
    bool isParticleOn_AI = false;

    // Puts the watch on a computer rider's bicycle (once); null when it draws nothing.
    static CustomCullingMask* AttachTo(engine::GameObject& bicycle);

    void start() override;
    void onBecameInvisible() override;
    void onBecameVisible() override;
    void CheckParticles();
    void StopParticles();
    bool hidden() const { return hidden_; }

private:
    engine::Routine HideLater();
    void ShowParts(bool on);
    void PlayTrails(bool on);

    engine::RoutineId hideRoutine_{};
    bool hiding_ = false;
    bool hidden_ = false;
};

}  // namespace game
