#pragma once
// The advert-reward buttons of a scene: clickable only while a rewarded advert is ready. The
// rewarded controller tells the live instance whenever its loaded status changes, and the
// buttons take the status it has when this component first becomes active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}

namespace game {

class RewardedAdReferences : public engine::Component {
public:
    static inline engine::Ref<RewardedAdReferences> instance;

    std::vector<engine::Ref<engine::ui::Button>> rewardButtons;

    // Every button of `rewardButtons` that still exists becomes clickable (true) or not.
    void UpdateRewardButtons(bool value);

    void awake() override;
    void start() override;
};

}  // namespace game
