#pragma once
// The meshes of one bicycle model, each in the coordinates of the part that carries it (see
// BicycleModelLayout). Identical parts share a mesh: both pedals always, both wheels when their
// records match. Made once per template and shared by every copy of that bicycle.
#include <memory>

#include "engine/render/Mesh.h"
#include "game/bicycle/BicycleModelLayout.h"
#include "game/content/BicycleTemplate.h"

namespace game {

struct BicycleModelMeshes {
    BicycleModelLayout layout;
    std::shared_ptr<engine::Mesh> frame;
    std::shared_ptr<engine::Mesh> fork;
    std::shared_ptr<engine::Mesh> handles;
    std::shared_ptr<engine::Mesh> frontWheel;
    std::shared_ptr<engine::Mesh> rearWheel;
    std::shared_ptr<engine::Mesh> crank;
    std::shared_ptr<engine::Mesh> pedal;
    std::shared_ptr<engine::Mesh> chainRing;  // null without gears
    std::shared_ptr<engine::Mesh> sprocket;   // null without gears

    static std::shared_ptr<const BicycleModelMeshes> Make(const BicycleTemplate& bicycle);
    size_t triangleCount() const;
};

}  // namespace game
