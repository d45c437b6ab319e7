// The upgrade panel's rows and purchases, and the upgrades at work on the player's bicycle.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"
#include "game/garage/GarageContent.h"
#include "game/garage/UpgradePanel.h"
#include "game/garage/UpgradeScreen.h"
#include "game/garage/Upgrades.h"
#include "game/race/BicycleBehaviour.h"
#include "game/state/GameData.h"

namespace {

using game::GameData;
using game::UpgradePanel;

// Each test sets levels and coins in a fresh save, opens the panel with its own speed prices and
// presses the rows' buttons by calling their handlers.
class UpgradeRows : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        GameData::EnsureFirstUse();
    }
    // The panel with `prices` for speed, opened after the save's levels are set.
    UpgradePanel& open(std::vector<int> prices) {
        // Only the speed prices are replaced; the jump and coin rows keep the built-in lists. The
        // frame after switching the panel on comes before any caption is read.
        engine::ui::UiBuilder ui;
        engine::GameObject& canvas = ui.canvas("Menu");
        game::GarageContent content = game::GarageContent::BuiltIn();
        content.speedPrices = std::move(prices);
        const auto built = game::UpgradeScreen::Build(ui, canvas.transform(), content);
        built.panel->setActive(true);
        e.runFrame(0.02);
        return *built.controller;
    }
    // Text 0 of a row is the caption on its button, and text 1 describes the effect.
    static std::string caption(UpgradePanel& p) { return p.SpeedBoostText[0]->text(); }
    static bool popup(UpgradePanel& p) { return p.NoCoinsPopup->activeSelf(); }

    engine::Engine e;
};

TEST_F(UpgradeRows, TheLastLevelOfTheListIsMaxedAndItsButtonDoesNothing) {
    GameData::SetSpeedUpgradeIndex(5);
    GameData::SetTotalCoins(100000);
    // Six prices make levels 0 to 5, so level 5 is the last. The coins would cover any of the
    // prices, so an unchanged total means that the button did nothing, not that money was short.
    UpgradePanel& p = open({0, 100, 200, 300, 400, 500});
    EXPECT_EQ(caption(p), "MAXED");
    p.SpeedUpgrades();
    EXPECT_EQ(GameData::GetSpeedUpgradeIndex(), 5);
    EXPECT_EQ(GameData::GetTotalCoins(), 100000);
    EXPECT_FALSE(popup(p));
    // The text reads 110% at level 0 and ten more for each level: 110 + 5 * 10 = 160.
    EXPECT_EQ(p.SpeedBoostText[1]->text(), "SPEED BOOST 160%");
}

TEST_F(UpgradeRows, LevelZeroIsFreeOnlyWhenItsPriceIsZero) {
    struct Case {
        int firstPrice;
        float coins;
        int level;
        bool popup;
    };
    // The price paid is the one at the current level. No coins are enough for a price of 0; 40
    // coins against 50 bring the popup and leave level and coins alone; 50 against 50 buy level 1
    // and leave 0.
    for (const Case c : {Case{0, 0, 1, false}, Case{50, 40, 0, true}, Case{50, 50, 1, false}}) {
        SCOPED_TRACE(c.firstPrice);
        // A new save puts the level back to 0 after the case before it raised it.
        SetUp();
        GameData::SetTotalCoins(c.coins);
        UpgradePanel& p = open({c.firstPrice, 100, 200});
        // The caption says free at level 0 even when the price is 50, so the caption cannot be
        // used to tell whether coins will be taken.
        EXPECT_EQ(caption(p), "FREE UPGRADE");
        EXPECT_EQ(p.SpeedBoostText[1]->text(), "SPEED BOOST 110%");
        p.SpeedUpgrades();
        EXPECT_EQ(GameData::GetSpeedUpgradeIndex(), c.level);
        EXPECT_EQ(popup(p), c.popup);
        EXPECT_EQ(GameData::GetTotalCoins(), c.popup ? c.coins : c.coins - float(c.firstPrice));
    }
}

TEST_F(UpgradeRows, AZeroPriceAboveLevelZeroAsksForAnAdvertThatRaisesTheLevelByOne) {
    GameData::SetSpeedUpgradeIndex(2);
    GameData::SetTotalCoins(1000);
    // Level 2 has the price 0, and above level 0 that means an advert instead of a free upgrade.
    UpgradePanel& p = open({0, 100, 0, 300, 400});
    EXPECT_EQ(caption(p), "WATCH AD");
    EXPECT_TRUE(p.ADIcon[0]->activeSelf());
    // The button only starts the advert and shows its loading sign. Level and coins stay as they
    // are until the reward arrives.
    p.SpeedUpgrades();
    EXPECT_EQ(GameData::GetSpeedUpgradeIndex(), 2);
    EXPECT_EQ(GameData::GetTotalCoins(), 1000);
    EXPECT_TRUE(p.Adloading[0]->activeSelf());
    // Calls the advert's reward directly. Level 2 becomes 3, and the caption moves on to the price
    // at index 3, which is 300.
    p.SpeedAD();
    EXPECT_EQ(GameData::GetSpeedUpgradeIndex(), 3);
    EXPECT_EQ(caption(p), "300");
    EXPECT_EQ(p.SpeedBoostText[1]->text(), "SPEED BOOST 140%");
}

TEST_F(UpgradeRows, ACoinPurchaseClearsTheSharedAdvertFlag) {
    // The flag is set through the jump row but read on the coin row, because the three rows share
    // it.
    GameData::SetJumpAD(1);
    GameData::SetCoinUpgradeIndex(1);
    GameData::SetTotalCoins(5000);
    UpgradePanel& p = open({0, 100, 200});
    // The flag puts a priced level behind an advert, yet the button still pays coins.
    EXPECT_EQ(p.CoinUpgradesText[0]->text(), "WATCH AD");
    p.CoinUpgrades();
    EXPECT_EQ(GameData::GetCoinUpgradeIndex(), 2);
    // One coin purchase clears the flag for all three rows; otherwise priced levels would go on
    // asking for an advert.
    EXPECT_EQ(GameData::GetSpeedAD(), 0);
    EXPECT_EQ(GameData::GetJumpAD(), 0);
    EXPECT_EQ(GameData::GetCoinAD(), 0);
    // The coin row uses the built-in prices, as open() changes only those for speed. From level 1
    // the purchase leads to level 2, whose price is now shown.
    EXPECT_EQ(p.CoinUpgradesText[0]->text(), std::to_string(game::GarageContent::BuiltIn().coinPrices[2]));
}

// Measures what the saved levels add to a bicycle by comparing its figures before and after the
// upgrades start.
class PlayerUpgrades : public UpgradeRows {
protected:
    struct Result {
        float topSpeed, bunnyHop, coinMultiplier;
    };
    // Adds of a bicycle tagged `tag` once its upgrades have started.
    Result ride(const std::string& tag) {
        game::BicycleCatalog catalog;
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // a Result.
        EXPECT_TRUE(catalog.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles"));
        game::BicycleFactory::Options options;
        options.tag = tag;
        options.withModel = false;
        options.withStatus = false;
        game::BicycleController& bike = game::BicycleFactory::Build(*catalog.Find(0), engine::Vec3(0, 1, 0),
                                                                    engine::Quat(1, 0, 0, 0), options);
        // The figures are taken before the upgrades are added, because these raise them in place
        // on the bicycle.
        const float speed = bike.topSpeed, hop = bike.bunnyHopStrength;
        // The coin multiplier lives on this component, so it is put on the bicycle before the
        // upgrades that change it. It counts from 1, hence the 1 taken off in the result.
        auto& behaviour = bike.gameObject().addComponent<game::BicycleBehaviour>();
        bike.gameObject().addComponent<game::Upgrades>();
        e.runFrame(0.02);
        return {bike.topSpeed - speed, bike.bunnyHopStrength - hop, behaviour.coinmultiplyer - 1};
    }
};

TEST_F(PlayerUpgrades, ThePlayersBicycleGainsItsLevelsAndTheComputerRidersDoNot) {
    struct Case {
        int speed, jump, coin;
        Result gain;
    };
    // Level 0 still gives 1 of each. Speed level 3 adds 3 and jump level 5 adds 5, while the coin
    // multiplier gains 1 at level 2 and 2 at level 3.
    const Case cases[] = {{0, 0, 0, {1, 1, 1}}, {3, 5, 2, {3, 5, 1}}, {0, 0, 3, {1, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coin);
        GameData::SetSpeedUpgradeIndex(c.speed);
        GameData::SetJumpUpgradeIndex(c.jump);
        GameData::SetCoinUpgradeIndex(c.coin);
        const Result r = ride("Player");
        EXPECT_FLOAT_EQ(r.topSpeed, c.gain.topSpeed);
        EXPECT_FLOAT_EQ(r.bunnyHop, c.gain.bunnyHop);
        EXPECT_FLOAT_EQ(r.coinMultiplier, c.gain.coinMultiplier);
    }
    // The save still holds coin level 3 from the last case, so the zeros come from the tag and not
    // from an empty save.
    const Result ai = ride("AI1");
    EXPECT_EQ(ai.topSpeed, 0);
    EXPECT_EQ(ai.bunnyHop, 0);
    EXPECT_EQ(ai.coinMultiplier, 0);
}

}  // namespace
