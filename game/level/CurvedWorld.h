#pragma once
// Bends the far world down toward the horizon: every frame it hands the world shaders the
// curvature and the distance at which the bend begins.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class CurvedWorld : public engine::Component {
public:
    engine::Vec3 Curvature{0, 0.5f, 0};
    float CurvatureScaleUnit = 1000;
    float Distance = 0;

    void onEnable() override;
    void update() override;
    // The vector handed to the shaders.
    engine::Vec4 CurvatureVector() const;

private:
    const char* CurvatureID = nullptr;
    const char* DistanceID = nullptr;
};

}  // namespace game
