#pragma once
// Models the riders: a low-poly, flat-shaded body in vertex colours, skinned to the bones of
// RiderBody, in parts named as the rider animation expects ("Wolf3D_Head", "EyeLeft", ...; the
// hair, glasses, head-wear and face-wear parts only for riders that wear them). Meshes are made
// once per rider and shared by every copy of that rider on every bicycle.
//   auto meshes = RiderModelBuilder::Shared().MeshesFor(*RiderCatalog::Shared().Find(3));
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/rider/RiderBody.h"
#include "game/rider/RiderTemplate.h"

namespace game {

struct RiderMeshes {
    struct Part {
        std::string name;
        std::shared_ptr<engine::Mesh> mesh;
    };
    RiderBody body;
    std::vector<Part> parts;

    const Part* Find(const std::string& name) const;
};

class RiderModelBuilder {
public:
    static RiderModelBuilder& Shared();

    // The meshes of a rider, made on first use.
    std::shared_ptr<const RiderMeshes> MeshesFor(const RiderTemplate& rider);
    // Always makes them afresh (what MeshesFor caches).
    static std::shared_ptr<RiderMeshes> Make(const RiderTemplate& rider);
    void ClearCache() { cache_.clear(); }

    // The one material of every part: the vertex colours carry the clothes and skin.
    const std::shared_ptr<engine::Material>& material();

private:
    std::map<int, std::shared_ptr<const RiderMeshes>> cache_;
    std::shared_ptr<engine::Material> material_;
};

}  // namespace game
