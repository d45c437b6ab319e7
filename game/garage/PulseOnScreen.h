#pragma once
// Shows a scale tween of a widget's object on screen: the interface draws by its rectangle's
// scale, so this copies the object's scale (x and y) onto it after the tweens have run.
#include "engine/core/Component.h"

namespace game {

class PulseOnScreen : public engine::Component {
public:
    void lateUpdate() override;
};

}  // namespace game
