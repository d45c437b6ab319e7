#pragma once
// The race's controls that only a finger or the mouse uses (the riding buttons and stick, the
// front and back flip buttons): hidden while the player is on the keys or a game controller,
// which have keys of their own for all of them, and shown again at the next touch or click.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class TouchOnlyControls : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> controls;

    // Whether the controls are for the device the player used last.
    static bool ForLastDevice();

    void update() override;
};

}  // namespace game
