#pragma once
// Turns the camera's image grey: each pixel becomes its luminance in all three channels.
#include "engine/render/PostEffect.h"

namespace engine {

class GreyscaleEffect : public PostEffect {
public:
    std::string fragmentBody() const override;
};

}  // namespace engine
