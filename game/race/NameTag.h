#pragma once
// The tag over a computer rider: a flag and a name on a small plate, kept on the screen above the
// world point it hangs from (its own object's position), and hidden while that point is behind
// the camera or too far off to read. It shrinks with distance, down to two thirds of its size.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class NameTag : public engine::Component {
public:
    static constexpr float kReadableDistance = 70;
    // Full size up to this distance.
    static constexpr float kFullSizeDistance = 12;
    static constexpr float kSmallest = 0.67f;

    engine::Ref<engine::ui::Image> FlagImage;
    engine::Ref<engine::ui::Text> PlayerName;
    engine::Ref<engine::ui::RectTransform> plate;

    void lateUpdate() override;
};

}  // namespace game
