#pragma once
// Tells the rider when the player's bicycle is wedged: pedalling held for 3 s in all, and the
// bicycle no more than 1 m from where that began. The message stays on `notice` (a text the riding
// screen hands over) until the bicycle gets going again or is put back at its respawn point.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class WedgeWatch : public engine::Component {
public:
    static constexpr float kWedgeTime = 3;  // seconds of pedalling without headway
    static constexpr float kHeadway = 1;    // metres that count as getting somewhere
    static constexpr const char* kMessage = "Stuck! Press R to go back to the last respawn point";

    engine::Ref<engine::ui::Text> notice;

    bool wedged() const { return wedged_; }

    void fixedUpdate() override;
    void update() override;

private:
    engine::Vec3 anchor_{0};
    float pedalled_ = 0;
    bool started_ = false;
    bool wedged_ = false;
};

}  // namespace game
