#pragma once
// The coin and gem counters of the tab bar, kept to the balances in the save (shown truncated).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class BalanceDisplay : public engine::Component {
public:
    engine::Ref<engine::ui::Text> coinsText, gemsText;
    void update() override;

private:
    float shownCoins_ = -1, shownGems_ = -1;
};

}  // namespace game
