#pragma once
// Makes the mesh of the MeshRenderer on its object follow bones: after every frame's late
// updates (when the animators, the rigs and anything else have moved the bones) it hands the
// renderer one matrix per bone, from the bone's pose when bound to its pose now, and a box around
// the posed mesh. The skinning itself runs on the GPU.
//   obj.addComponent<MeshRenderer>(bodyMesh, material);
//   obj.addComponent<SkinnedMesh>().bind({hips, spine, head});  // the skeleton in its bind pose
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class AnimationSystem;
class MeshRenderer;
class Transform;

class SkinnedMesh : public Component {
public:
    SkinnedMesh();
    ~SkinnedMesh() override;

    // The mesh's bone indices index `bones`, which must stand in their bind pose now (and live as
    // long as this component: bones of the same body). Needs the MeshRenderer and its skinned mesh.
    void bind(std::vector<Transform*> bones);
    const std::vector<Transform*>& bones() const { return bones_; }
    // The bone matrices of the last update, in this object's axes.
    const std::vector<Mat4>& palette() const { return palette_; }

    // Takes the bones' poses now (the animation system calls it after the late updates).
    void updateSkin();

private:
    AnimationSystem& system_;
    MeshRenderer* renderer_ = nullptr;
    std::vector<Transform*> bones_;
    std::vector<Mat4> inverseBind_;
    // Per bone, the box of the vertices it leads, in the mesh's bind pose.
    std::vector<Bounds> boneBoxes_;
    std::vector<Mat4> palette_;
};

}  // namespace engine
