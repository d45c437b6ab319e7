#pragma once
// A full-screen effect on a camera's object: after that camera has drawn, its image is drawn
// again through the effect's fragment shader. The shader gets `uniform sampler2D uSource`,
// `uniform float uAmount`, `in vec2 vUv` and writes `out vec4 fragColor`.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class PostEffect : public Component {
public:
    // GLSL 3.30 statements of main() (the declarations above are provided).
    virtual std::string fragmentBody() const = 0;
    // 0..1: how much of the effect is mixed in (the effect decides what it means).
    float amount() const { return amount_; }
    void setAmount(float a) { amount_ = a; }

private:
    float amount_ = 1;
};

}  // namespace engine
