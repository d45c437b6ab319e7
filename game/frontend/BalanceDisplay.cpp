/*
 * Rewrites a counter just when its balance differs from the one last seen; the starting -1 makes
 * the first update fill in balances of zero or more.
 */
#include "game/frontend/BalanceDisplay.h"

#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/state/GameData.h"

namespace game {

void BalanceDisplay::update() {
    const float coins = GameData::GetTotalCoins(), gems = GameData::GetTotalGems();
    if (coins != shownCoins_ && coinsText) coinsText->setText(engine::TextFormat::truncated(coins));
    if (gems != shownGems_ && gemsText) gemsText->setText(engine::TextFormat::truncated(gems));
    shownCoins_ = coins;
    shownGems_ = gems;
}

}  // namespace game
