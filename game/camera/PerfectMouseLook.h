#pragma once
// Free look on the follow camera: dragging (the mouse with its button held, or a finger that went
// down on free screen, not on a control) or a controller's right stick turns the camera by hand, smoothed per axis and clamped
// where an axis' range is below a full turn. `movement` is up while a look is going on; the follow
// camera keeps its heading meanwhile. With `autoRotate`, the first frame without a drag takes the
// camera's own orientation as the new base and lowers the flag, so it turns with the bicycle again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class BicycleCamera;

class PerfectMouseLook : public engine::Component {
public:
    engine::Vec2 _mouseAbsolute{0};
    engine::Vec2 _smoothMouse{0};
    engine::Vec2 clampInDegrees{360, 180};
    engine::Vec2 sensitivity{2, 2};
    engine::Vec2 smoothing{3, 3};
    // The turn of a right stick held over, once the smoothing has caught up.
    float stickDegreesPerSecond = 120;
    engine::Vec2 targetDirection{0};
    engine::Vec2 targetCharacterDirection{0};
    bool movement = false;
    bool autoRotate = false;
    engine::Ref<BicycleCamera> bicycleCamera;

    void start() override;
    void lateUpdate() override;

    // One frame of looking with this drag (the raw look axes): what every frame does with the drag.
    void Look(engine::Vec2 drag);
    // The look axes of this frame ("Mouse X", "Mouse Y") while a drag is held, else the right
    // stick's turn for this frame in the same units.
    engine::Vec2 Drag();

private:
    void TakeBase();
    std::vector<int> lookFingers_;  // fingers (0: the mouse) that went down on free screen
};

}  // namespace game
