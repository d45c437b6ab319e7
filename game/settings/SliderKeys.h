#pragma once
// Left and right arrows (a controller's pad) move a slider while the focus ring is on its row.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Slider;
}  // namespace engine::ui

namespace game {

class SliderKeys : public engine::Component {
public:
    static constexpr float kStep = 0.05f;  // of the slider's range, a press
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Button> focus;

    void update() override;
};

}  // namespace game
