#pragma once
// Draws a mesh with a material at its object's pose, on the object's layer. With instances it
// draws the mesh once per instance pose (relative to the object) in one call: repeated props.
// With a level of detail, what lies farther than its distance from the drawing camera uses the
// simpler mesh (or is left out when there is none): far trees and far terrain cost little.
// With a skin (a skinned mesh and one matrix per bone, relative to the object), each vertex is
// moved by its bones on the GPU; the skin's box stands for the mesh's then.
// The renderer tells it whether any camera sees it, and on a change calls onBecameVisible or
// onBecameInvisible on every component of its object.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer;

class MeshRenderer : public Component {
public:
    MeshRenderer();
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    const std::shared_ptr<Material>& material() const { return material_; }
    // Without a material it draws with the default lit one.
    void setMaterial(std::shared_ptr<Material> m) { material_ = m ? std::move(m) : Material::lit(); }
    bool castShadows() const { return castShadows_; }
    void setCastShadows(bool on) { castShadows_ = on; }
    bool receiveShadows() const { return receiveShadows_; }
    void setReceiveShadows(bool on) { receiveShadows_ = on; }

    // Beyond `distance` metres from the camera draw `farMesh` instead; nullptr draws nothing there.
    // A distance of 0 (the default) turns the level of detail off.
    void setLod(std::shared_ptr<Mesh> farMesh, float distance);
    const std::shared_ptr<Mesh>& lodMesh() const { return lodMesh_; }
    float lodDistance() const { return lodDistance_; }

    const std::vector<Mat4>& instances() const { return instances_; }
    void setInstances(std::vector<Mat4> poses);
    bool instanced() const { return !instances_.empty(); }

    // Bone matrices beyond Mesh::kMaxBones are ignored. `box` bounds the posed mesh in the object's axes.
    void setSkin(const std::vector<Mat4>& bones, const Bounds& box);
    const std::vector<Mat4>& skin() const { return skin_; }
    bool skinned() const { return !skin_.empty() && mesh_ && mesh_->skinned() && instances_.empty(); }

    // Seen by at least one camera in the last frame.
    bool isVisible() const { return visible_; }
    // World-space box around everything it draws.
    Bounds worldBounds() const;
    // The box of each instance, relative to the object (kept in step with the instances).
    const std::vector<Bounds>& instanceBounds() const { return instanceBounds_; }

private:
    friend class Renderer;
    void init();
    Bounds computeWorldBounds() const;

    Renderer* renderer_;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Mesh> lodMesh_;
    float lodDistance_ = 0;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    bool visible_ = false;
    std::vector<Mat4> instances_;
    std::vector<Mat4> skin_;
    Bounds skinBox_;
    std::vector<Bounds> instanceBounds_;
    Bounds instancesBox_;
    const Mesh* boundsMesh_ = nullptr;
    Bounds cachedMeshBox_;
    // The world box of the last call, kept while the transform, the mesh and its box stay as they
    // were: most renderers of a level never move.
    Bounds worldBox_;
    uint64_t worldBoxVersion_ = 0;
    const Mesh* worldBoxMesh_ = nullptr;
    Bounds worldBoxMeshBox_;
    size_t worldBoxInstances_ = 0;
};

}  // namespace engine
