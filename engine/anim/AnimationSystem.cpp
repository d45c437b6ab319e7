/*
 * Hooks two steps into the frame loop: posing, with the animators before the rigs, and later the
 * skin update. The lists hold plain pointers that are not owned, so an object has to be removed
 * before it is destroyed.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/anim/SkinnedMesh.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    animateHook_ = engine.loop().addHook(FramePhase::Animate, [this] { animate(engine_.time().deltaTime()); });
    skinHook_ = engine.loop().addHook(FramePhase::AfterLateUpdate, [this] { updateSkins(); });
}

AnimationSystem::~AnimationSystem() {
    // The hooks capture this, so they must be gone before the object is.
    engine_.loop().removeHook(animateHook_);
    engine_.loop().removeHook(skinHook_);
}

void AnimationSystem::remove(Animator& a) { std::erase(animators_, &a); }
void AnimationSystem::remove(Rig& r) { std::erase(rigs_, &r); }
void AnimationSystem::remove(SkinnedMesh& s) { std::erase(skins_, &s); }

void AnimationSystem::animate(float dt) {
    for (Animator* a : animators_)
        if (a->isActiveAndEnabled()) a->evaluate(dt);
    // A second pass, so that a rig solves from poses that the active animators have all written in
    // this frame.
    for (Rig* r : rigs_)
        if (r->isActiveAndEnabled()) r->solve();
}

void AnimationSystem::updateSkins() {
    // The bone matrices are for drawing alone: with no surface to draw on, no frame will show them.
    const Renderer* renderer = engine_.findService<Renderer>();
    if (!renderer || !renderer->hasSurface()) return;
    for (SkinnedMesh* s : skins_)
        if (s->isActiveAndEnabled()) s->updateSkin();
}

}  // namespace engine
