#pragma once
// Sunlight along the object's +Z. The first enabled one lights the scene; with shadows on it
// casts them through a shadow map whose size and reach follow the quality level.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer;

class DirectionalLight : public Component {
public:
    DirectionalLight();
    ~DirectionalLight() override;

    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void setIntensity(float i) { intensity_ = i; }
    bool shadows() const { return shadows_; }
    void setShadows(bool on) { shadows_ = on; }
    // 0: shadows change nothing, 1: fully shadowed parts get only ambient light.
    float shadowStrength() const { return shadowStrength_; }
    void setShadowStrength(float s) { shadowStrength_ = s; }

private:
    Renderer* renderer_;
    Color color_{1, 0.96f, 0.88f, 1};
    float intensity_ = 1;
    bool shadows_ = true;
    float shadowStrength_ = 0.8f;
};

}  // namespace engine
