#pragma once
// One entry of the seven-day calendar: what it grants and the pieces of the panel that show it.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class TweenAnimation;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

enum class DailyRewardsType { gems = 0, coins = 1, bikes = 2 };

struct DailyRewardsData {
    DailyRewardsType dailyRewardsType = DailyRewardsType::coins;
    engine::Ref<engine::GameObject> sparklePS;     // shown while the entry is unclaimed
    engine::Ref<engine::GameObject> highLightObj;  // the highlight with the claim button
    engine::Ref<engine::GameObject> RewardGlow;
    engine::Ref<engine::TweenAnimation> collectrewardAnim;
    engine::Ref<engine::GameObject> tint;  // over a past or claimed entry
    engine::Ref<engine::ui::Text> rewardStatusText;
    int dayIndex = 1;
    int amount = 0;
};

}  // namespace game
