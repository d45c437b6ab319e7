#pragma once
// The coin and gem balances on the menu's bar, shown truncated (12.9 coins read 12). Every balance
// change reaches it through the save's signal; a change counts up (or down) to the new value in a
// short roll, so a purchase or a reward is seen to land. The first showing is at once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class CurrencyManager : public engine::Component {
public:
    static inline engine::Ref<CurrencyManager> Agent;
    static constexpr float kRollSeconds = 0.45f;

    engine::Ref<engine::ui::Text> coinText, gemText;

    void start() override;
    void update() override;
    // Takes the balances from the save and rolls the texts to them.
    void UpdateCurrency();

    // The values the texts show now (mid-roll, between the old and the new balance).
    float shownCoins() const { return coins_.shown; }
    float shownGems() const { return gems_.shown; }

private:
    struct Counter {
        float from = 0, to = 0, shown = 0;
    };
    void Show();

    Counter coins_, gems_;
    float rolled_ = kRollSeconds;  // seconds into the current roll
    bool shownOnce_ = false;
};

}  // namespace game
