/*
 * Registers a drawable with the renderer service from construction to destruction and works out
 * the world box of what it draws. Boxes are cached at two levels: instance boxes relative to the
 * object, and a world box on top. Both are filled lazily by worldBounds(), so setInstances() only
 * has to mark them stale.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

MeshRenderer::MeshRenderer() : renderer_(&Engine::current().service<Renderer>()) { init(); }

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : renderer_(&Engine::current().service<Renderer>()), mesh_(std::move(mesh)), material_(std::move(material)) {
    init();
}

void MeshRenderer::init() {
    if (!material_) material_ = Material::lit();
    renderer_->addMeshRenderer(*this);
}

MeshRenderer::~MeshRenderer() { renderer_->removeMeshRenderer(*this); }

void MeshRenderer::setInstances(std::vector<Mat4> poses) {
    instances_ = std::move(poses);
    // New poses: both cached boxes are made again on the next call.
    boundsMesh_ = nullptr;
    // Clearing the mesh pointers forces the rebuild: swapping five poses for five others leaves
    // the counts equal, so the size checks alone would keep the old boxes.
    worldBoxMesh_ = nullptr;
}

void MeshRenderer::setLod(std::shared_ptr<Mesh> farMesh, float distance) {
    lodMesh_ = std::move(farMesh);
    lodDistance_ = std::max(distance, 0.0f);
}

void MeshRenderer::setSkin(const std::vector<Mat4>& bones, const Bounds& box) {
    skin_.assign(bones.begin(),
                 bones.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(bones.size()), Mesh::kMaxBones));
    skinBox_ = box;
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh_) return {};
    const Bounds& meshBox = mesh_->bounds();
    const uint64_t version = transform().version();
    // The mesh's box is compared by value as well as by pointer, since a mesh refilled in place
    // keeps its address.
    if (version == worldBoxVersion_ && mesh_.get() == worldBoxMesh_ && meshBox.min == worldBoxMeshBox_.min &&
        meshBox.max == worldBoxMeshBox_.max && instances_.size() == worldBoxInstances_)
        return worldBox_;
    auto* self = const_cast<MeshRenderer*>(this);
    self->worldBox_ = computeWorldBounds();
    self->worldBoxVersion_ = version;
    self->worldBoxMesh_ = mesh_.get();
    self->worldBoxMeshBox_ = meshBox;
    self->worldBoxInstances_ = instances_.size();
    return worldBox_;
}

Bounds MeshRenderer::computeWorldBounds() const {
    const Mat4& m = transform().localToWorldMatrix();
    if (skinned()) return skinBox_.transformed(m);
    if (instances_.empty()) return mesh_->bounds().transformed(m);
    // Instance boxes are cached; they depend only on the mesh's box and the instance poses.
    auto* self = const_cast<MeshRenderer*>(this);
    const Bounds& meshBox = mesh_->bounds();
    const bool meshMoved = meshBox.min != cachedMeshBox_.min || meshBox.max != cachedMeshBox_.max;
    // Moving the object plays no part in this test: the boxes are relative to it, so a move costs
    // one transform of the combined box at the end, not one per instance. instanceBounds() returns
    // what this loop last stored.
    if (boundsMesh_ != mesh_.get() || meshMoved || instanceBounds_.size() != instances_.size()) {
        self->instanceBounds_.clear();
        self->instancesBox_ = Bounds{};
        for (const Mat4& pose : instances_) {
            self->instanceBounds_.push_back(mesh_->bounds().transformed(pose));
            self->instancesBox_.encapsulate(self->instanceBounds_.back());
        }
        self->boundsMesh_ = mesh_.get();
        self->cachedMeshBox_ = meshBox;
    }
    return instancesBox_.transformed(m);
}

}  // namespace engine
