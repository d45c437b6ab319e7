#pragma once
// The counted loading panel: a background picked from the first three, and a percentage that
// climbs at twenty points a second of game time. It stops at 100 or past it (the last step is
// not clamped), and stands still while the game is paused.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class LoadingPanel : public engine::Component {
public:
    static constexpr float kPointsPerSecond = 20;
    static constexpr float kDone = 100;

    std::vector<engine::Ref<engine::GameObject>> BG;
    engine::Ref<engine::ui::Text> PercentText;
    float loading_time = 0;
    // The bar under the percentage, filled as far as it counts (none: only the text).
    engine::Ref<engine::ui::Image> progressBar;

    void onEnable() override;
    void update() override;
    bool Done() const { return loading_time >= kDone; }
};

}  // namespace game
