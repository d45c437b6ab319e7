// The currency display: truncated balances that follow every change with a short roll.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/garage/CurrencyManager.h"
#include "game/state/GameData.h"

namespace {

using game::CurrencyManager;
using game::GameData;

// Keeps the balances in an in-memory store and fills in the first-use values before each test sets
// its own.
class Currency : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        GameData::EnsureFirstUse();
    }
    // Builds a bare canvas with the two texts and runs one frame, so the display has already taken
    // up the stored balances when it is returned. Set the opening balances before calling it.
    CurrencyManager& display() {
        engine::ui::UiBuilder ui;
        engine::GameObject& canvas = ui.canvas("Bar");
        auto& currency = canvas.addComponent<CurrencyManager>();
        currency.coinText = &ui.text("Coins", canvas.transform(), "", 20, {100, 30});
        currency.gemText = &ui.text("Gems", canvas.transform(), "", 20, {100, 30});
        e.runFrame(0.02);
        return currency;
    }
    engine::Engine e;
};

TEST_F(Currency, BalancesShowTruncatedAtOnceOnOpening) {
    GameData::SetTotalCoins(12.9f);
    GameData::SetTotalGems(3.99f);
    CurrencyManager& c = display();
    // Cut, not rounded: 12.9 shows as 12 and 3.99 as 3. One frame has run, so the opening values
    // appear without a roll.
    EXPECT_EQ(c.coinText->text(), "12");
    EXPECT_EQ(c.gemText->text(), "3");
    EXPECT_EQ(CurrencyManager::Agent.get(), &c);
}

TEST_F(Currency, AChangeRollsFromTheOldBalanceToTheNewOne) {
    GameData::SetTotalCoins(100);
    CurrencyManager& c = display();
    GameData::SetTotalCoins(1100);
    // Stops 30% of the way through the roll, where the shown value must lie strictly between the
    // two balances.
    e.runFrame(CurrencyManager::kRollSeconds * 0.3);
    const float mid = c.shownCoins();
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 1100);
    EXPECT_EQ(c.coinText->text(), std::to_string(int(mid)));
    // 30 frames are 0.6 s, enough for the roll to finish on the exact balance.
    e.runFrames(30, 0.02);
    EXPECT_EQ(c.coinText->text(), "1100");
    // A spend rolls down the same way.
    GameData::SetTotalCoins(600.5f);
    e.runFrames(30, 0.02);
    EXPECT_EQ(c.coinText->text(), "600");
}

}  // namespace
