#pragma once
// The animation service: in the frame loop's Animate phase every active animator poses its
// skeleton, then every active rig solves its constraints; after the late updates every skinned
// mesh takes its bones' poses, when the renderer has a surface to draw them on (a headless run
// with no screenshot to take has none). Animators, rigs and skinned meshes register themselves.
#include <vector>

#include "engine/core/FrameLoop.h"

namespace engine {

class Engine;
class Animator;
class Rig;
class SkinnedMesh;

class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void add(Animator& a) { animators_.push_back(&a); }
    void remove(Animator& a);
    void add(Rig& r) { rigs_.push_back(&r); }
    void remove(Rig& r);
    void add(SkinnedMesh& s) { skins_.push_back(&s); }
    void remove(SkinnedMesh& s);

    // What the phases run.
    void animate(float dt);
    void updateSkins();

private:
    Engine& engine_;
    HookId animateHook_, skinHook_;
    std::vector<Animator*> animators_;
    std::vector<Rig*> rigs_;
    std::vector<SkinnedMesh*> skins_;
};

}  // namespace engine
