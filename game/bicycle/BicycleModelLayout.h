#pragma once
// Where each moving part of a bicycle model sits, worked out once from the template's geometry.
// Every pose is relative to the part's parent in the model hierarchy:
//
//   root (the bicycle, its own axes)
//   ├─ Frame                 static tubes, saddle, chain, brakes
//   ├─ Steerer               on the head tube, its +Y along the steering axis
//   │  ├─ Fork               turns about the steering axis
//   │  │  ├─ FrontWheel      at the front hub; its first child spins
//   │  │  └─ CrankAxle       (direct drive only: the cranks sit on the front hub)
//   │  └─ Handles            the bar, turning with the fork
//   ├─ RearWheel             at the rear hub, or on the rear physics wheel
//   ├─ CrankAxle             at the bottom bracket: Crank, LeftPedal, RightPedal, ChainRing
//   └─ Sprocket              at the rear hub
//
// The crank axle does not turn: the crank spins inside it while the pedals move on their circle
// and stay level, as the physics step poses them.
#include "engine/core/Math.h"
#include "game/content/BicycleTemplate.h"

namespace game {

struct BicycleModelLayout {
    struct Pose {
        engine::Vec3 position{0};
        engine::Quat rotation{1, 0, 0, 0};
        // Maps the part's own coordinates to the bicycle's.
        engine::Mat4 matrix() const;
    };

    Pose steerer;                       // in the bicycle
    Pose fork;                          // in the steerer
    Pose frontWheel;                    // in the fork; level with the bicycle at rest
    Pose handles;                       // in the steerer
    Pose rearWheel;                     // in the bicycle
    Pose crankAxle;                     // in the bicycle, or in the fork for direct drive
    engine::Vec3 lPedal{0}, rPedal{0};  // in the crank axle, crank at 0°
    float crankArmX = 0;                // distance of each crank arm from the bicycle's middle
    float chainRingX = 0;
    float sprocketX = 0;
    bool directDrive = false;  // no chain: the cranks turn the front wheel

    // Part coordinates → bicycle coordinates, for building each mesh in its part's own frame.
    engine::Mat4 forkToBicycle, frontWheelToBicycle, handlesToBicycle, crankAxleToBicycle;

    static BicycleModelLayout Of(const BicycleTemplate& bicycle);
};

}  // namespace game
