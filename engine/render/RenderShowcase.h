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

class RenderShowcase {
public:
    struct Options {
        float terrainSize = 260;  // metres a side
        int terrainCells = 64;    // squares a side
        int props = 500;          // trees and rocks, drawn instanced
        int bicycles = 3;
        bool particles = true;
        unsigned seed = 7;
    };

    // Builds into the active scene and sets the renderer's light, fog, ambient and sky; returns
    // the main camera.
    static Camera& build(const Options& options);
    static Camera& build() { return build(Options{}); }

    // A bicycle facing +Z with its wheels on y = 0, with a rider when `riderShirt` is opaque.
    static std::shared_ptr<Mesh> bicycleMesh(const Color& frame, const Color& riderShirt);
    static std::shared_ptr<Mesh> treeMesh();
    // The same tree in a handful of triangles, for the distance.
    static std::shared_ptr<Mesh> farTreeMesh();
    static std::shared_ptr<Mesh> rockMesh();
    static float groundHeight(float x, float z);
    // Where the track runs across x for a given z.
    static float trackX(float z);
};

}  // namespace engine
