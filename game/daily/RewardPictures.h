#pragma once
// The pictures of the daily rewards and missions that the game's icon sheet has no cell for: a
// bicycle for the calendar's bicycle entry and a heart for the missions of riding without a fall.
// Drawn by code once, anti-aliased, 128 pixels square.
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace game {

class RewardPictures {
public:
    static engine::ui::Sprite Bicycle(const engine::Color& frame, const engine::Color& tyres);
    static engine::ui::Sprite Heart(const engine::Color& color);
};

}  // namespace game
