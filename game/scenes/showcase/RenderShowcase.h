#pragma once
// A scene that shows what the renderer does: hills of terrain under a gradient sky with fog,
// a track ribbon, instanced trees and rocks, bicycles with riders, sun and shadows, dust and
// sparkles, a dissolving gate and a glass pane. The render tests and benchmarks photograph it;
// the command line opens it for a look.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class Camera;
}

namespace game::RenderShowcase {

struct Options {
    float terrainSize = 260;  // metres a side
    int terrainCells = 64;    // squares a side
    int props = 500;          // trees and rocks, drawn instanced
    int bicycles = 3;
    bool particles = true;
    unsigned seed = 7;
};

// Builds into the active scene and sets the renderer's light, fog, ambient and sky; returns the
// main camera.
engine::Camera& build(const Options& options = {});

// A bicycle facing +Z with its wheels on y = 0, with a rider when `riderShirt` is opaque.
std::shared_ptr<engine::Mesh> bicycleMesh(const engine::Color& frame, const engine::Color& riderShirt);
std::shared_ptr<engine::Mesh> treeMesh();
// The same tree in a handful of triangles, for the distance.
std::shared_ptr<engine::Mesh> farTreeMesh();
std::shared_ptr<engine::Mesh> rockMesh();
float groundHeight(float x, float z);
// Where the track runs across x for a given z.
float trackX(float z);

}  // namespace game::RenderShowcase
