#pragma once
// An image that shows an environment's painted picture, painted when the image is first shown,
// so a screen that holds several paints only the one it shows.
#include "engine/core/Component.h"

namespace game {

class PaintedPicture : public engine::Component {
public:
    int map = 0;
    int width = 960, height = 540;

    void onEnable() override;
};

}  // namespace game
