#pragma once
// Builds the stunt park into the scene being built: the environment's sky, sun and fog, the open
// ground with a ridden dirt square, every piece of the park's file with its colliders (the ridden
// surfaces, their sides and backs), the wood volumes, the respawn points, the start mark
// "PlayerStart", and the environment's trees and rocks round the square.
#include "engine/core/Math.h"
#include "game/training/ParkData.h"

namespace engine {
class GameObject;
}

namespace game::StuntPark {

// The park under one root object "StuntPark"; returns that root.
engine::GameObject& Build(const ParkData& park);

// The height above the ground of a profile piece's ridden surface, `z` metres along it (0 before
// and after it): what a rider meets, also used to place the wood volumes.
float SurfaceHeight(const ParkPiece& piece, float z);
// How far along its heading the piece reaches.
float Reach(const ParkPiece& piece);

}  // namespace game::StuntPark
