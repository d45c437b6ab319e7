// The rider panel in the menu: opening on the equipped rider with its model on the stage, the
// types, buying with gems, adverts and the advert's gem reward.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/garage/CharacterList.h"
#include "game/garage/CharacterPanel.h"
#include "tests/garage/MenuFixture.h"

namespace {

using game::CharacterPanel;
using game::GameData;

class Riders : public garagetest::MenuFixture {
protected:
    // Goes through the menu's own button, then runs one frame before looking the panel up.
    // Balances and the equipped rider are set before this call, so that the panel opens on them.
    CharacterPanel& openRiders() {
        open();
        menu->OnClickCharacterBtn();
        e.runFrame(0.02);
        return *engine::GameObject::findObjectOfType<CharacterPanel>(true);
    }
    // A reference that is not set counts as off, so a missing object fails a check instead of
    // crashing the test.
    static bool on(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
    // The riders standing on the stage.
    static std::vector<int> onStage() {
        // Collects the index of every visible model, so comparing with a one-element list also
        // proves that no second rider is left standing.
        std::vector<int> shown;
        const auto& models = game::CharacterList::Agent->Characters;
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->activeInHierarchy()) shown.push_back(int(i));
        return shown;
    }
};

TEST_F(Riders, OpensOnTheEquippedRidersTypeWithItOnTheStage) {
    // Rider 5 belongs to type 1, so the panel has to derive the type from the equipped rider and
    // not just open on the first type.
    GameData::SetCurrentEquipedCharacterIndex(5);
    CharacterPanel& p = openRiders();
    EXPECT_EQ(p.currentCharacterTypeIndex, 1);
    EXPECT_EQ(p.currentlySelectedIndex, 5);
    EXPECT_TRUE(on(p.equipedText[5]));
    EXPECT_TRUE(on(p.glow[5]));
    EXPECT_EQ(onStage(), std::vector<int>{5});
}

TEST_F(Riders, TypeTwoShowsRiderEightOnTheStageAndTheTypesWrap) {
    CharacterPanel& p = openRiders();
    p.DisplayCharacterType(2);
    EXPECT_EQ(p.currentlySelectedIndex, 8);
    EXPECT_EQ(GameData::GetCurrentCharacterIndex(), 8);
    EXPECT_EQ(onStage(), std::vector<int>{8});
    // Type 2 is the last one: going forward wraps to 0, and going back from 0 wraps to 2.
    p.NextCharacterType();
    EXPECT_EQ(p.currentCharacterTypeIndex, 0);
    p.PreviousCharacterType();
    EXPECT_EQ(p.currentCharacterTypeIndex, 2);
    // Leaving puts the equipped rider back on the stage.
    menu->OnClickHomeBtn();
    // Browsing changed the selected rider to 8 but not the equipped one, which is still rider 0.
    EXPECT_EQ(onStage(), std::vector<int>{0});
}

TEST_F(Riders, FiftyGemsBuyAFiftyGemRiderAndEquipIt) {
    GameData::SetTotalGems(50);
    CharacterPanel& p = openRiders();
    // The price is set here, so the test does not hang on the game's own price table. A balance
    // equal to the price is enough: 50 - 50 leaves 0.
    p.riderBuyData[6] = {true, 50};
    p.OnCharacterTap(6);
    EXPECT_EQ(onStage(), std::vector<int>{6});
    p.OnRiderStatButton();
    EXPECT_EQ(GameData::GetTotalGems(), 0);
    EXPECT_TRUE(CharacterPanel::Owned(6));
    EXPECT_EQ(GameData::GetCurrentEquipedCharacterIndex(), 6);
    EXPECT_TRUE(on(p.equipedTextObj));
    // Short of the price: the pop-up, and nothing spent.
    p.riderBuyData[7] = {true, 1};
    p.OnCharacterTap(7);
    // The first purchase left 0 gems, so even a price of 1 is out of reach.
    p.OnRiderStatButton();
    EXPECT_TRUE(on(p.NotEnoughGemsPopup));
    EXPECT_FALSE(CharacterPanel::Owned(7));
}

TEST_F(Riders, TheSecondOfTwoAdvertsOwnsAndEquipsTheRider) {
    CharacterPanel& p = openRiders();
    p.OnCharacterTap(1);  // two adverts
    // Called directly in place of a watched advert. The first call only moves the count to 1/2;
    // the second reaches the required two and hands over the rider.
    p.CallbackExample();
    EXPECT_EQ(p.watchAdCountText->text(), "1/2");
    EXPECT_FALSE(CharacterPanel::Owned(1));
    p.CallbackExample();
    EXPECT_TRUE(CharacterPanel::Owned(1));
    EXPECT_EQ(GameData::GetCurrentEquipedCharacterIndex(), 1);
}

TEST_F(Riders, TheAdvertRewardAddsTwentyGemsAndClosesThePopup) {
    GameData::SetTotalGems(7);
    CharacterPanel& p = openRiders();
    // Opened by hand, so that the reward has a pop-up to close; the gems go from 7 to 27.
    p.NotEnoughGemsPopup->setActive(true);
    p.OnWatchAdRward();
    EXPECT_EQ(GameData::GetTotalGems(), 27);
    EXPECT_FALSE(on(p.NotEnoughGemsPopup));
}

}  // namespace
