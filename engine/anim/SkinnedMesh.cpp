/*
 * Binding records each bone's inverse bind matrix and a box of the vertices it leads; each update
 * turns the bones' present poses into a palette and a posed box for the renderer. The bone,
 * inverse-bind and box lists run in parallel, so bind() must refill them together.
 */
#include "engine/anim/SkinnedMesh.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

SkinnedMesh::SkinnedMesh() : system_(Engine::current().service<AnimationSystem>()) { system_.add(*this); }

SkinnedMesh::~SkinnedMesh() { system_.remove(*this); }

void SkinnedMesh::bind(std::vector<Transform*> bones) {
    bones_ = std::move(bones);
    // Looked up only here, so a renderer added later is not used until bind() is called again.
    renderer_ = gameObject().getComponent<MeshRenderer>();
    const Mat4 toObject = transform().worldToLocalMatrix();
    inverseBind_.clear();
    for (Transform* b : bones_) inverseBind_.push_back(glm::inverse(toObject * b->localToWorldMatrix()));
    boneBoxes_.assign(bones_.size(), Bounds{});
    if (renderer_ && renderer_->mesh() && renderer_->mesh()->skinned()) {
        const Mesh& mesh = *renderer_->mesh();
        for (size_t v = 0; v < mesh.vertexCount(); ++v) {
            // The bone with the largest weight leads; the box is padded for the blended ones.
            const Vec4& w = mesh.boneWeights[v];
            int lead = 0;
            // The strict comparison gives ties to the lower slot: weights 0.5, 0.5, 0, 0 lead with
            // slot 0.
            for (int i = 1; i < 4; ++i)
                if (w[i] > w[lead]) lead = i;
            const size_t bone = size_t(mesh.boneIndices[v][lead]);
            if (bone < boneBoxes_.size()) boneBoxes_[bone].encapsulate(mesh.positions[v]);
        }
    }
    updateSkin();
}

void SkinnedMesh::updateSkin() {
    if (!renderer_ || bones_.empty()) return;
    const Mat4 toObject = transform().worldToLocalMatrix();
    palette_.resize(bones_.size());
    Bounds box;
    for (size_t i = 0; i < bones_.size(); ++i) {
        // Read right to left: mesh point to bone axes at bind, to the world now, to this object's
        // axes. A bone that has not moved relative to the object gives the identity.
        palette_[i] = toObject * bones_[i]->localToWorldMatrix() * inverseBind_[i];
        if (!boneBoxes_[i].empty()) box.encapsulate(boneBoxes_[i].transformed(palette_[i]));
    }
    if (!box.empty()) {
        const Vec3 pad(0.05f);
        box.min -= pad;
        box.max += pad;
    }
    renderer_->setSkin(palette_, box);
}

}  // namespace engine
