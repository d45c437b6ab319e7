/*
 * Publishes the bend as global shader values, so a change to the fields shows on the next update.
 */
#include "game/level/CurvedWorld.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace game {

void CurvedWorld::onEnable() {
    CurvatureID = "_Curvature";
    DistanceID = "_Distance";
}

engine::Vec4 CurvedWorld::CurvatureVector() const {
    // A unit of 0 skips the division; by default 0.5 / 1000 gives 0.0005.
    const engine::Vec3 c = CurvatureScaleUnit == 0 ? Curvature : Curvature / CurvatureScaleUnit;
    return engine::Vec4(c, 0);
}

void CurvedWorld::update() {
    if (!CurvatureID) return;
    auto& globals = engine::Engine::current().service<engine::Renderer>().globals();
    globals.setVector(CurvatureID, CurvatureVector());
    globals.setFloat(DistanceID, Distance);
}

}  // namespace game
