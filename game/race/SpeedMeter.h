#pragma once
// The widgets of a speed meter or a name tag: the player's bicycle fills the speed text, fill and
// bubble with its speed; a computer rider's name tag shows its flag and name.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class SpeedMeter : public engine::Component {
public:
    engine::Ref<engine::ui::Text> SpeedText;
    engine::Ref<engine::ui::Image> FillImage;
    engine::Ref<engine::ui::Slider> SpeedBubble;
    engine::Ref<engine::ui::Image> FlagImage;
    engine::Ref<engine::ui::Text> PlayerName;
};

}  // namespace game
