#pragma once
// Frames the menu stage alike on every screen shape: below 16:9 the view opens up and down so the
// width seen stays that of a 16:9 screen (the panels sit at the right in both), and when the
// menu poses its stands for a narrow screen the camera follows them sideways, so the bicycle
// stays in the part of the screen the panels leave free.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class TopPanel;

class StageCamera : public engine::Component {
public:
    static constexpr float kWideAspect = 16.0f / 9.0f;
    float fieldOfView = 36;  // vertical, at 16:9 and wider
    float baseX = 0;
    engine::Ref<TopPanel> menu;

    // The vertical field of view that shows as much width on `aspect` as `fov` does at 16:9.
    static float FieldOfViewFor(float fov, float aspect);
    void lateUpdate() override;
};

}  // namespace game
