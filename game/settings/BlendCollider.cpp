/*
 * Freezes the pose of a skinned mesh at start into a mesh of its own and gives those triangles to
 * the collider beside it. An unskinned mesh is copied as it is. Nothing here bakes again, so later
 * bone movement leaves the shape unchanged.
 */
#include "game/settings/BlendCollider.h"

#include "engine/anim/SkinMath.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BlendCollider::start() {
    if (!skinnedMeshRenderer) skinnedMeshRenderer = getComponent<engine::MeshRenderer>();
    engine::MeshRenderer* skinned = skinnedMeshRenderer.get();
    auto* collider = getComponent<engine::MeshCollider>();
    // If the renderer, its mesh or the collider is missing, nothing is baked and bakedMesh() stays
    // null.
    if (!skinned || !skinned->mesh() || !collider) return;
    const engine::Mesh& source = *skinned->mesh();
    baked_ = std::make_shared<engine::Mesh>();
    if (skinned->skinned()) engine::SkinMath::skinPositions(source, skinned->skin(), baked_->positions);
    else baked_->positions = source.positions;
    baked_->indices = source.indices;
    baked_->markChanged();
    collider->setMesh(baked_->positions, baked_->indices);
}

}  // namespace game
