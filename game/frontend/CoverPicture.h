#pragma once
// Makes the picture of its image cover the image's whole rectangle at any window shape: the
// picture keeps its proportions and the part that does not fit is cut off evenly on both sides.
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace game {

class CoverPicture : public engine::Component {
public:
    // The part of a picture of `picture` proportions that fills a rectangle of `area` proportions.
    static engine::ui::Rect CroppedUv(engine::Vec2 picture, engine::Vec2 area);
    void lateUpdate() override;
};

}  // namespace game
