// The garage in the menu: opening on the equipped bicycle, the types, buying, adverts, trying,
// the stand and swipes.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/DontDestroyOnLoadAds.h"
#include "game/ads/HouseAdvert.h"
#include "game/ads/RewardedAdController.h"
#include "game/garage/GaragePanelController.h"
#include "game/state/Preferences.h"
#include "tests/garage/MenuFixture.h"

namespace {

using game::GameData;
using game::GaragePanelController;

// Adds the garage to the menu fixture. Tests that need the save changed first do so and then call
// openGarage(), or open() when they must reach the panel before it is shown.
class Garage : public garagetest::MenuFixture {
protected:
    GaragePanelController& garage() { return *engine::GameObject::findObjectOfType<GaragePanelController>(true); }
    // Loads a new menu, opens its garage by the menu's button and runs one frame before anything
    // is read. The reference belongs to that menu, so fetch it again after another open().
    GaragePanelController& openGarage() {
        open();
        menu->OnClickBicycleBtn();
        e.runFrame(0.02);
        return garage();
    }
    // A null reference counts as off. This reads the object's own switch, not whether its parents
    // are active.
    static bool on(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
};

TEST_F(Garage, OpensOnTheEquippedBicyclesTypeAndKeepsTheTypePastTheLastBicycle) {
    struct Case {
        int equipped, typeBefore, type;
    };
    // Bicycles come five to a type, so 7 opens type 1, 14 type 2 and 16 type 3. Index 20 would
    // give type 4, which does not exist, so the type set beforehand, 2, stays.
    for (const Case c : {Case{7, 0, 1}, Case{0, 2, 0}, Case{14, 0, 2}, Case{16, 0, 3}, Case{20, 2, 2}}) {
        SCOPED_TRACE(c.equipped);
        GameData::SetCurrentEquipedBicycleIndex(c.equipped);
        open();
        GaragePanelController& g = garage();
        // For a bicycle that has a type, the value set here differs from the expected one, so the
        // check passes only if opening the garage sets it.
        g.currentBicycleTypeIndex = c.typeBefore;
        menu->OnClickBicycleBtn();
        EXPECT_EQ(g.currentBicycleTypeIndex, c.type);
        EXPECT_EQ(g.currentlySelectedIndex, c.equipped);
        EXPECT_EQ(GameData::GetCurrentBicycleIndex(), c.equipped);
        // Past the last bicycle there is no tile, model or glow to look up, and indexing the lists
        // would run off their ends.
        if (c.equipped < g.count()) {
            EXPECT_TRUE(on(g.equipedText[size_t(c.equipped)]));
            EXPECT_TRUE(on(g.BicycleFBX[size_t(c.equipped)]));
            EXPECT_TRUE(on(g.glow[size_t(c.equipped)]));
        }
    }
}

// The width stays 160 while the height tells the chosen tile, 160, from an unchosen one, 140.
// Sizes are read after a frame because the layout is what turns the choice into a rectangle.
TEST_F(Garage, TheChosenTileStandsTallerThanTheOthersOnceLaidOut) {
    GaragePanelController& g = openGarage();
    const auto size = [&g](int tile) {
        return g.BicycleItems[size_t(tile)]->getComponent<engine::ui::RectTransform>()->rect().size();
    };
    EXPECT_EQ(size(0), engine::Vec2(160, 160));
    EXPECT_EQ(size(1), engine::Vec2(160, 140));
    g.OnBicycleTap(1);
    e.runFrame(0.02);
    EXPECT_EQ(size(1), engine::Vec2(160, 160));
    EXPECT_EQ(size(0), engine::Vec2(160, 140));
    // The unlock check (after a daily bonus bicycle, say) shrinks the locked tiles.
    g.OnCheckBicycleUnlockStatus();
    e.runFrame(0.02);
    // A locked tile loses width as well, 140 by 140, while tile 0, the equipped one, stands at
    // full size although tile 1 was tapped last.
    EXPECT_EQ(size(2), engine::Vec2(140, 140));
    EXPECT_EQ(size(0), engine::Vec2(160, 160));
}

TEST_F(Garage, TypesSelectTheirFirstBicycleAndWrapRound) {
    GaragePanelController& g = openGarage();
    // The first bicycle of a type is the type times five: type 2 selects 10 and type 3 selects 15.
    g.DisplayBicycleType(2);
    EXPECT_EQ(g.currentlySelectedIndex, 10);
    EXPECT_EQ(GameData::GetCurrentBicycleIndex(), 10);
    EXPECT_TRUE(on(g.BicycleFBX[10]));
    EXPECT_FALSE(on(g.BicycleFBX[0]));
    EXPECT_TRUE(g.indicators[2]->gameObject().activeSelf());
    EXPECT_FALSE(g.indicators[0]->gameObject().activeSelf());
    g.DisplayBicycleType(3);
    // Next from the last type, 3, goes to 0, and previous from 0 goes back to 3, selecting that
    // type's first bicycle again.
    g.NextBicycleType();
    EXPECT_EQ(g.currentBicycleTypeIndex, 0);
    g.PreviousBicycleType();
    EXPECT_EQ(g.currentBicycleTypeIndex, 3);
    EXPECT_EQ(g.currentlySelectedIndex, 15);
}

TEST_F(Garage, BuyingNeedsTheWholePriceAndEquipsTheBicycleAtOnce) {
    struct Case {
        float coins;
        bool bought;
    };
    // The price is 300, so 299 coins are refused and exactly 300 are enough, leaving 0. Both cases
    // use one save, so the refused one has to come first: after a purchase bicycle 3 would already
    // be owned.
    for (const Case c : {Case{299, false}, Case{300, true}}) {
        SCOPED_TRACE(c.coins);
        GameData::SetTotalCoins(c.coins);
        GaragePanelController& g = openGarage();
        // Sets the price after opening and before the tap, so the test does not depend on the
        // bicycle's usual price. With false in the first field the price is paid in coins.
        g.bicycleBuyData[3] = {false, 300};
        g.OnBicycleTap(3);
        g.OnBicycleStatButton();
        EXPECT_EQ(GaragePanelController::Owned(3), c.bought);
        EXPECT_EQ(GameData::GetTotalCoins(), c.bought ? 0 : c.coins);
        EXPECT_EQ(GameData::GetCurrentEquipedBicycleIndex(), c.bought ? 3 : 0);
        EXPECT_EQ(on(g.NotEnoughCoinsPopup), !c.bought);
        EXPECT_FALSE(on(g.NotEnoughGemsPopup));
        EXPECT_EQ(on(g.equipedTextObj), c.bought);
        EXPECT_EQ(on(g.coinUIObj), !c.bought);
        EXPECT_EQ(on(g.equipedText[3]), c.bought);
        // Checked for the purchase only: equipping bicycle 3 must take the mark off bicycle 0.
        EXPECT_FALSE(on(g.equipedText[0]) && c.bought);
    }
}

TEST_F(Garage, AGemPriceSpendsGemsAndShowsTheGemsPopupWhenShort) {
    // Plenty of coins beside 39 gems, one short of the price, shows that coins are not spent in
    // place of gems.
    GameData::SetTotalCoins(10000);
    GameData::SetTotalGems(39);
    GaragePanelController& g = openGarage();
    g.OnBicycleTap(4);  // 40 gems
    g.OnBicycleStatButton();
    EXPECT_TRUE(on(g.NotEnoughGemsPopup));
    EXPECT_FALSE(GaragePanelController::Owned(4));
    EXPECT_EQ(GameData::GetTotalCoins(), 10000);
}

TEST_F(Garage, TheThirdOfThreeAdvertsOwnsAndEquipsAndTheButtonCountsUpToIt) {
    GaragePanelController& g = openGarage();
    g.OnBicycleTap(3);  // three adverts
    EXPECT_TRUE(on(g.WatchAdsButton));
    EXPECT_EQ(g.watchAdCountText->text(), "0/3");
    // Calls the advert's reward directly, with no advert shown. The first two calls only raise the
    // count; the third reaches 3, and that call owns and equips the bicycle and hides the button.
    g.CallbackExample();
    g.CallbackExample();
    EXPECT_EQ(g.watchAdCountText->text(), "2/3");
    EXPECT_FALSE(GaragePanelController::Owned(3));
    g.CallbackExample();
    EXPECT_TRUE(GaragePanelController::Owned(3));
    EXPECT_EQ(GameData::GetCurrentEquipedBicycleIndex(), 3);
    EXPECT_FALSE(on(g.WatchAdsButton));
    EXPECT_TRUE(on(g.equipedTextObj));
}

// Goes the whole way from the button through the advert controller to the count, once with an
// advert to show and once with none.
TEST_F(Garage, TheAdvertButtonCountsOnlyAdvertsThatWereShown) {
    struct Case {
        game::AdFill fill;
        const char* count;
    };
    for (const Case c : {Case{game::AdFill::Always, "1/3"}, Case{game::AdFill::Never, "0/3"}}) {
        SCOPED_TRACE(c.count);
        // A fresh save puts the watched count back to 0 for the second case. It also resets the
        // advert settings, so the fill must be set after it.
        SetUp();
        game::AdSettings::current().fill = c.fill;
        engine::GameObject& ads = engine::GameObject::create("Ads");
        ads.addComponent<game::DontDestroyOnLoadAds>();
        ads.addComponent<game::RewardedAdController>();
        GaragePanelController& g = openGarage();
        e.runFrames(5, 0.1);
        g.OnBicycleTap(3);
        g.UnlockBikeWithAD();
        // Runs for the advert's length and a second more: an advert of 5 s would take 60 frames of
        // 0.1 s. The advert must have closed by then.
        e.runFrames(int(game::AdSettings::current().rewardedSeconds / 0.1 + 10), 0.1);
        EXPECT_FALSE(game::HouseAdvert::isShowing());
        EXPECT_EQ(g.watchAdCountText->text(), c.count);
        // The saved count must agree with the caption. The first character is turned into a
        // number, "1/3" giving 1, which works for one digit only.
        EXPECT_EQ(game::RewardedAdPreferences::GetWatchedAdsCount("Bmx", 3), c.count[0] - '0');
        // Each case makes its own advert object, so this one is removed, with a frame to follow,
        // before the next is created.
        engine::GameObject::destroy(&ads);
        e.runFrame(0.02);
    }
}

TEST_F(Garage, ABicycleThatNeedsNoAdvertNeverShowsTheAdvertButton) {
    // Changes a table shared by the whole program, before the panel is opened; the fixture's
    // TearDown puts it back. Bicycle 1 keeps its adverts and shows that the button still appears
    // where one is needed.
    game::RewardedAdPreferences::defaultWatchedAdsCounts["Bmx"][2] = 0;
    GaragePanelController& g = openGarage();
    g.OnBicycleTap(2);
    EXPECT_TRUE(on(g.coinUIObj));
    EXPECT_FALSE(on(g.WatchAdsButton));
    g.OnBicycleTap(1);
    EXPECT_TRUE(on(g.WatchAdsButton));
}

TEST_F(Garage, ATriedBicycleIsOwnedEquippedAndSaysSo) {
    GaragePanelController& g = openGarage();
    g.OnBicycleTap(12);
    // Trying acts on the selected bicycle, 12, and gives it to the player and equips it at once,
    // with no price paid.
    g.TryingBike();
    EXPECT_TRUE(game::Preferences::TryingABike());
    EXPECT_TRUE(GaragePanelController::Owned(12));
    EXPECT_EQ(GameData::GetCurrentEquipedBicycleIndex(), 12);
    EXPECT_TRUE(on(g.equipedText[12]));
}

TEST_F(Garage, LeavingPutsTheEquippedBicycleBackOnTheStandAndRidesOnlyAnOwnedOne) {
    // Makes bicycle 8 owned without equipping it, which the second half of the test needs.
    GameData::SetBicycleLockStatus(8);
    GaragePanelController& g = openGarage();
    g.OnBicycleTap(6);
    EXPECT_TRUE(on(g.BicycleFBX[6]));
    // The current bicycle, the one to be ridden, follows the tap even when it is locked. Leaving
    // the garage is what puts it back to the equipped one.
    EXPECT_EQ(GameData::GetCurrentBicycleIndex(), 6);
    menu->OnClickHomeBtn();
    EXPECT_FALSE(on(g.BicycleFBX[6]));
    EXPECT_TRUE(on(g.BicycleFBX[0]));
    EXPECT_EQ(GameData::GetCurrentBicycleIndex(), 0) << "a locked bicycle only looked at is not ridden";
    // An owned one shown last is the next ride's, though not equipped.
    menu->OnClickBicycleBtn();
    g.OnBicycleTap(8);
    menu->OnClickMapBtn();
    EXPECT_EQ(GameData::GetCurrentBicycleIndex(), 8);
    EXPECT_EQ(GameData::GetCurrentEquipedBicycleIndex(), 0);
    // The next menu starts on the equipped one again.
    open();
    EXPECT_EQ(GameData::GetCurrentBicycleIndex(), 0);
}

TEST_F(Garage, SwipesPageTheTypesByTheirMainDirection) {
    struct Case {
        const char* name;
        // Both parts are multiplied by 1280, the width, so 0.3 is 384 pixels upwards as well as
        // sideways.
        engine::Vec2 d;  // share of the screen's width
        double seconds;
        std::optional<engine::Key> key;
        int type;
    };
    // A swipe to the right goes from type 0 to 1 and one to the left wraps to 3. Nothing changes
    // when the movement is mostly vertical, is as short as 26 pixels or takes 0.6 s. In the last
    // case the arrow key pressed as the finger lifts does not page either.
    const Case cases[] = {
        {"right", {0.3f, 0.1f}, 0.2, {}, 1},
        {"left", {-0.3f, 0.1f}, 0.2, {}, 3},
        {"mostly up", {0.1f, 0.3f}, 0.2, {}, 0},
        {"a tap", {0.02f, 0.0f}, 0.1, {}, 0},
        {"held 0.6 s, with a key", {0.3f, 0.1f}, 0.6, engine::Key::RightArrow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening again on the equipped bicycle, 0, starts each case from type 0.
        GaragePanelController& g = openGarage();
        const engine::Vec2 from{300, 380};
        touch(from, from + c.d * 1280.0f, c.seconds, c.key);
        EXPECT_EQ(g.currentBicycleTypeIndex, c.type);
    }
    GaragePanelController& g = openGarage();
    auto& input = e.service<engine::Input>();
    // With no finger down the arrow key does page: left from type 0 wraps to 3.
    input.simulateKeyDown(engine::Key::LeftArrow);
    e.runFrame(0.02);
    input.simulateKeyUp(engine::Key::LeftArrow);
    e.runFrame(0.02);
    EXPECT_EQ(g.currentBicycleTypeIndex, 3);
}

}  // namespace
