#pragma once
// Keeps a menu canvas's layout whole on any window shape: the canvas scales by the height on
// screens wider than 16:9 (the extra width is room at the sides) and by the width on narrower
// ones (the extra height is room above and below), so a layout made for 1280 x 720 never clips.
#include "engine/core/Component.h"

namespace game {

class ScreenFit : public engine::Component {
public:
    static constexpr float kReferenceAspect = 16.0f / 9.0f;
    static float MatchFor(int width, int height);
    void awake() override { lateUpdate(); }
    void lateUpdate() override;
};

}  // namespace game
