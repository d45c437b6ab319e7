#pragma once
// Assembles a bicycle's visual model from its template: frame tubes, saddle and chain on a static
// frame part; fork, handlebar and front wheel on a steerer along the head tube; the rear wheel;
// crank, pedals and chain ring on the crank axle; the rear sprocket. It returns the parts the
// controller poses (wheels spin, fork and bar steer, crank and pedals turn) as a CycleGeometry.
//
// Meshes are made once per template and shared by every bicycle built from it, so a race with
// three copies of one bicycle builds its meshes once.
//   auto& builder = BicycleModelBuilder::Shared();
//   controller.cycleGeometry = builder.Build(bicycleTemplate, bicycle.transform(), &rearWheel.transform());
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/bicycle/BicycleModelMeshes.h"
#include "game/bicycle/CycleGeometry.h"
#include "game/content/BicycleTemplate.h"

namespace game {

class BicycleModelBuilder {
public:
    // The builder the game uses; its meshes live as long as the program.
    static BicycleModelBuilder& Shared();

    // Builds the model under `root`, the bicycle's own object (origin on the ground between the
    // tyres, +Z forward). With `rearWheelMount`, the rear physics wheel placed at the rear hub,
    // the visual rear wheel and the sprocket ride on it and spin with it; without, they sit on
    // `root` at the rear hub. Every part takes the root's layer.
    CycleGeometry Build(const BicycleTemplate& bicycle, engine::Transform& root,
                        engine::Transform* rearWheelMount = nullptr);

    // The meshes of a template, made on first use and remade when its geometry or colours change.
    std::shared_ptr<const BicycleModelMeshes> MeshesFor(const BicycleTemplate& bicycle);
    void ClearCache() { cache_.clear(); }
    size_t cachedCount() const { return cache_.size(); }

    // The one material of every part: the vertex colours carry the paint.
    const std::shared_ptr<engine::Material>& material();

    // Names of the parts in the hierarchy, for finding them by path.
    static constexpr const char* kFrame = "Frame";
    static constexpr const char* kSteerer = "Steerer";
    static constexpr const char* kFork = "Fork";
    static constexpr const char* kFrontWheel = "FrontWheel";
    static constexpr const char* kWheelSpin = "Spin";
    static constexpr const char* kHandles = "Handles";
    static constexpr const char* kRearWheel = "RearWheel";
    static constexpr const char* kCrankAxle = "CrankAxle";
    static constexpr const char* kCrank = "Crank";
    static constexpr const char* kLeftPedal = "LeftPedal";
    static constexpr const char* kRightPedal = "RightPedal";
    static constexpr const char* kChainRing = "ChainRing";
    static constexpr const char* kSprocket = "Sprocket";

private:
    struct Entry {
        uint64_t fingerprint = 0;
        std::shared_ptr<const BicycleModelMeshes> meshes;
    };
    std::map<int, Entry> cache_;
    std::shared_ptr<engine::Material> material_;
};

}  // namespace game
