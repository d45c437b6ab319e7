/*
 * Turns the visibility notices of one renderer into a delayed hide and an immediate show of a
 * whole rider. AttachTo places the component on the object of the first renderer, and start
 * gathers the parts to switch, with that renderer in slot 0. Leaving view starts the HideLater
 * routine, and coming back cancels it if it is still waiting. The flag hiding_ says whether a
 * routine is pending, and hidden_ says what ShowParts did last.
 */
#include "game/settings/CustomCullingMask.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/bicycle/BicycleController.h"

namespace game {

CustomCullingMask* CustomCullingMask::AttachTo(engine::GameObject& bicycle) {
    const std::vector<engine::MeshRenderer*> renderers = bicycle.getComponentsInChildren<engine::MeshRenderer>(true);
    if (renderers.empty()) return nullptr;
    engine::GameObject& watched = renderers.front()->gameObject();
    // Returning the mask already there lets callers attach repeatedly without two masks switching
    // the same parts.
    if (auto* existing = watched.getComponent<CustomCullingMask>()) return existing;
    auto& mask = watched.addComponent<CustomCullingMask>();
    mask.bicycle = &bicycle;
    return &mask;
}

void CustomCullingMask::start() {
    engine::GameObject& root = bicycle ? *bicycle.get() : gameObject();
    const BicycleController* controller = root.getComponent<BicycleController>();
    isParticleOn_AI = controller && controller->isParticleOn;
    _AIRenderers.clear();
    _AISMRs.clear();
    for (engine::MeshRenderer* r : root.getComponentsInChildren<engine::MeshRenderer>(true)) {
        // The watched renderer comes first, whatever its place in the hierarchy.
        if (&r->gameObject() == &gameObject() && _AIRenderers.empty()) _AIRenderers.emplace_back(r);
    }
    for (engine::MeshRenderer* r : root.getComponentsInChildren<engine::MeshRenderer>(true)) {
        // Already in slot 0 from the first pass. Skipping it also keeps a skinned watched renderer
        // out of _AISMRs, which ShowParts switches without exception.
        if (!_AIRenderers.empty() && _AIRenderers.front().get() == r) continue;
        if (r->skinned()) _AISMRs.emplace_back(r);
        else _AIRenderers.emplace_back(r);
    }
    const std::vector<engine::Animator*> animators = root.getComponentsInChildren<engine::Animator>(true);
    _AIAnimator = animators.empty() ? nullptr : animators.front();
    CheckParticles();
}

void CustomCullingMask::CheckParticles() {
    const engine::GameObject& root = bicycle ? *bicycle.get() : gameObject();
    const BicycleController* controller = root.getComponent<BicycleController>();
    if (isParticleOn_AI && controller) {
        _AIDustTrail = controller->soilDustObj;
        _AISnowDustTrail = controller->snowDustObj;
    } else {
        StopParticles();
    }
}

void CustomCullingMask::StopParticles() {
    for (const auto* trail : {&_AIDustTrail, &_AISnowDustTrail})
        if (*trail) (*trail)->stop();
}

void CustomCullingMask::onBecameInvisible() {
    engine::Debug::log((bicycle ? bicycle->name() : gameObject().name()) + "Invisible");
    // A repeated notice restarts the wait: notices at 0 s and 1 s hide the rider at 2.5 s, not 1.5
    // s.
    if (hiding_) stopRoutine(hideRoutine_);
    hiding_ = true;
    hideRoutine_ = startRoutine(HideLater());
}

void CustomCullingMask::onBecameVisible() {
    engine::Debug::log((bicycle ? bicycle->name() : gameObject().name()) + "Visible");
    if (hiding_) stopRoutine(hideRoutine_);
    hiding_ = false;
    ShowParts(true);
    PlayTrails(true);
}

engine::Routine CustomCullingMask::HideLater() {
    co_await engine::WaitForSeconds{kHideDelay};
    // Cleared before hiding, so that a later notice does not try to stop a routine that has run
    // its course.
    hiding_ = false;
    ShowParts(false);
    PlayTrails(false);
}

void CustomCullingMask::ShowParts(bool on) {
    hidden_ = !on;
    // Starts at 1 because slot 0 holds the watched renderer, which has to stay enabled.
    for (size_t i = 1; i < _AIRenderers.size(); ++i)
        if (_AIRenderers[i]) _AIRenderers[i]->setEnabled(on);
    for (const auto& skinned : _AISMRs)
        if (skinned) skinned->setEnabled(on);
    if (_AIAnimator) _AIAnimator->setEnabled(on);
}

void CustomCullingMask::PlayTrails(bool on) {
    // The trails are switched as a pair: if either is missing, neither is touched.
    if (!isParticleOn_AI || !_AIDustTrail || !_AISnowDustTrail) return;
    for (const auto* trail : {&_AIDustTrail, &_AISnowDustTrail}) {
        if (on) (*trail)->play();
        else (*trail)->stop();
    }
}

}  // namespace game
