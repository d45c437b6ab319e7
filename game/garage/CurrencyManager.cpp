/*
 * Rolls two displayed balances toward the saved ones. start() and the balance signal both call
 * UpdateCurrency, which sets the ends of each counter and rewinds the timer; update() then moves
 * the shown values until the timer reaches kRollSeconds. The two counters share that timer, so
 * they land together.
 */
#include "game/garage/CurrencyManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/state/GameData.h"

namespace game {

void CurrencyManager::start() {
    Agent = this;
    GameData::balanceChanged.connect(*this, [this] { UpdateCurrency(); });
    UpdateCurrency();
}

void CurrencyManager::UpdateCurrency() {
    const float coins = GameData::GetTotalCoins(), gems = GameData::GetTotalGems();
    if (!shownOnce_) {
        coins_ = {coins, coins, coins};
        gems_ = {gems, gems, gems};
        shownOnce_ = true;
        rolled_ = kRollSeconds;
        Show();
        return;
    }
    if (coins == coins_.to && gems == gems_.to) return;
    // The new roll starts from the value on screen, so a change that arrives mid-roll carries on
    // without a jump.
    coins_ = {coins_.shown, coins, coins_.shown};
    gems_ = {gems_.shown, gems, gems_.shown};
    rolled_ = 0;
}

// Unscaled: the menu's adverts hold the game's clock, and their rewards still roll in.
void CurrencyManager::update() {
    if (rolled_ >= kRollSeconds) return;
    rolled_ = std::min(kRollSeconds, rolled_ + engine::Engine::current().time().unscaledDeltaTime());
    const float t = rolled_ / kRollSeconds;
    // Fast first, then slowing: halfway, t = 0.5 gives 0.75, so a roll from 100 to 200 shows 175.
    const float eased = 1 - (1 - t) * (1 - t);
    // The end value is assigned outright, because a rounding error just below it would show one
    // less once truncated.
    coins_.shown = t >= 1 ? coins_.to : coins_.from + (coins_.to - coins_.from) * eased;
    gems_.shown = t >= 1 ? gems_.to : gems_.from + (gems_.to - gems_.from) * eased;
    Show();
}

void CurrencyManager::Show() {
    if (coinText) coinText->setText(engine::TextFormat::truncated(coins_.shown));
    if (gemText) gemText->setText(engine::TextFormat::truncated(gems_.shown));
}

}  // namespace game
