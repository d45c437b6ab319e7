#pragma once
// A collider in the shape of a posed skinned mesh: when it starts, the mesh as its bones hold it
// now is baked into a new mesh, which becomes the mesh collider's on the same object.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

class BlendCollider : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> skinnedMeshRenderer;

    void start() override;
    const std::shared_ptr<engine::Mesh>& bakedMesh() const { return baked_; }

private:
    std::shared_ptr<engine::Mesh> baked_;
};

}  // namespace game
