/*
 * Lets the player page through rider types, look at a rider, and buy, unlock or equip one.
 * `CharacterSelected` is the centre: with `isStatButton` false it shows a rider, with true it
 * equips one as well. `currentlySelectedIndex` holds the rider on show, on which the buy button
 * and the adverts act, while ownership, balances and the equipped rider live in `GameData`.
 * Callers set that index before `CharacterSelected` and update the stage after it, since each step
 * reads what the one before stored.
 */
#include "game/garage/CharacterPanel.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdController.h"
#include "game/garage/CharacterList.h"
#include "game/garage/ShopTiles.h"
#include "game/state/GameData.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Ref;
using ShopTiles::At;
using ShopTiles::Fill;
using ShopTiles::PlayPopupSound;
using ShopTiles::Show;
using ShopTiles::Size;
using ShopTiles::ValueAt;

const engine::Vec2 kChosenTile{160, 160}, kTile{140, 140};

// An index outside the list gives an empty Ref, so callers need not check lists that may be
// shorter than the tiles.
Ref<GameObject> RefAt(const std::vector<Ref<GameObject>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : Ref<GameObject>{};
}

// The type of a rider index (8-11 make the last type), or -1 past it (the shown type then stays).
int TypeOf(int rider) {
    if (rider > 11) return -1;
    // Four riders make a type: 3 gives 0, 4 and 7 give 1, 8 gives 2. A negative index also gives
    // 0.
    if (rider < 4) return 0;
    return rider <= 7 ? 1 : 2;
}

}  // namespace

// Stricter than the reader's defaults: a touch must end within 0.5 s and move at least 0.17 of the
// screen's width, so a drift of 0.1 while tapping a tile does not turn the page.
CharacterPanel::CharacterPanel() {
    swipe.maxSwipeTime = MAX_SWIPE_TIME;
    swipe.minSwipeDistance = MIN_SWIPE_DISTANCE;
}

bool CharacterPanel::Owned(int rider) { return GameData::GetCharacterLockStatus(rider) == 1; }

// Reads the rider that `CharacterSelected` stored in `GameData`, so it has to be called after it.
void CharacterPanel::StageSelected() {
    if (CharacterList::Agent) CharacterList::Agent->CharacterSelected();
}

// ---- opening and closing ----

void CharacterPanel::onEnable() {
    // Read first and kept, because opening the type selects that type's first rider. With rider 6
    // equipped, type 1 opens on rider 4, and the lines below bring the selection back to 6.
    const int e = GameData::GetCurrentEquipedCharacterIndex();
    if (const int type = TypeOf(e); type >= 0) DisplayCharacterType(type);
    RefreshTiles();
    currentlySelectedIndex = e;
    CharacterSelected(e, false);
    for (int i = 0; i < count(); ++i) {
        if (auto* image = At(ItemImage, i); image && i < int(CharacterImageList.size()))
            image->sprite = CharacterImageList[size_t(i)];
        GameObject* tile = At(CharacterItems, i);
        // The name's text is expected on the tile's second child; a tile built otherwise keeps the
        // text it has.
        engine::Transform* nameHolder = tile && tile->transform().childCount() > 1 ? tile->transform().child(1)
                                                                                   : nullptr;
        auto* name = nameHolder ? nameHolder->gameObject().getComponent<engine::ui::Text>() : nullptr;
        if (name && i < int(CharactersNamesList.size())) name->setText(CharactersNamesList[size_t(i)]);
    }
    for (auto& highlight : glow) Show(highlight, false);
    Show(RefAt(glow, e), true);
    // The stage shows the rider on show, which is the equipped one on opening.
    StageSelected();
}

// The stage goes back to the equipped rider: a rider only looked at is not the player's.
void CharacterPanel::onDisable() {
    if (CharacterList::Agent) CharacterList::Agent->CharacterEquipped();
}

// ---- types ----

void CharacterPanel::DisplayCharacterType(int index) {
    currentCharacterTypeIndex = index;
    for (auto& panel : CharacterTypePanel) Show(panel, false);
    GameObject* shown = At(CharacterTypePanel, index);
    if (shown) shown->setActive(true);
    if (index >= 0 && index <= 2) {
        // The first rider of the type: type 2 starts at 8. This matches the grouping in `TypeOf`.
        const int first = index * 4;
        // Set before the call below, which looks up the advert count of a locked rider by this
        // field.
        currentlySelectedIndex = first;
        CharacterSelected(first, false);
        StageSelected();
    }
    StageSelected();
    // The scroll view must move the panel now showing, not the one just hidden.
    if (SR && shown) SR->content = shown->getComponent<engine::ui::RectTransform>();
    if (CharacterHeaderPanel && index >= 0 && index < int(CharacterHeaderNames.size()))
        CharacterHeaderPanel->setText(CharacterHeaderNames[size_t(index)]);
    for (auto& indicator : indicators) Show(indicator, false);
    Show(RefAt(indicators, index), true);
}

void CharacterPanel::NextCharacterType() {
    // Wraps past the last type, so with three types 2 leads to 0. An empty panel list falls back
    // on `kTypes`.
    const int types = CharacterTypePanel.empty() ? kTypes : int(CharacterTypePanel.size());
    DisplayCharacterType(currentCharacterTypeIndex + 1 >= types ? 0 : currentCharacterTypeIndex + 1);
}

void CharacterPanel::PreviousCharacterType() {
    const int types = CharacterTypePanel.empty() ? kTypes : int(CharacterTypePanel.size());
    // Wraps the other way: from type 0 to type 2 when there are three.
    DisplayCharacterType(currentCharacterTypeIndex - 1 < 0 ? types - 1 : currentCharacterTypeIndex - 1);
}

// ---- choosing ----

// A tapped rider also goes on the stage, so the player sees whom they are looking at.
void CharacterPanel::OnCharacterTap(int CharacterIndex) {
    currentlySelectedIndex = CharacterIndex;
    CharacterSelected(CharacterIndex, false);
    StageSelected();
}

// Looking at a rider and equipping one share this path, so the name, price and bars are refreshed
// in both cases. The lists are checked one by one, as each may be shorter than the number of
// riders.
void CharacterPanel::CharacterSelected(int CharacterIndex, bool isStatButton) {
    const int i = CharacterIndex;
    if (CharacterName && i >= 0 && i < int(CharactersNamesList.size()))
        CharacterName->setText(CharactersNamesList[size_t(i)]);
    // A rider past the end of the price list is shown at 0 coins.
    const PurchaseData price = i >= 0 && i < int(riderBuyData.size()) ? riderBuyData[size_t(i)] : PurchaseData{};
    if (statCurrencyText) statCurrencyText->setText(std::to_string(price.amountPrize));
    if (currencyIconImage) currencyIconImage->sprite = price.isGem ? gem : coin;
    if (CharacterStatImage && i >= 0 && i < int(riderStatSprites.size()))
        CharacterStatImage->sprite = riderStatSprites[size_t(i)];
    Fill(CharacterStaminaSlider.get(), CharacterStaminaText.get(), ValueAt(CharacterStaminaValue, i));
    Fill(CharacterPowerSlider.get(), CharacterPowerText.get(), ValueAt(CharacterPowerValue, i));
    Fill(CharacterSkillSlider.get(), CharacterSkillsText.get(), ValueAt(CharacterSkillValue, i));

    // Every tile goes back to the plain size without glow first, so that just the chosen one
    // stands out after the marking below.
    for (int t = 0; t < count(); ++t) {
        Size(At(CharacterItems, t), kTile);
        Show(RefAt(glow, t), false);
    }
    if (isStatButton) {
        // All tiles are first set to owned or locked, which clears the previous rider's equipped
        // mark; then the new one is marked. In the other order the loop would wipe out the new
        // mark.
        for (int t = 0; t < count(); ++t) UpdateItemButtonUI(t, false, Owned(t));
        UpdateItemButtonUI(i, true, true);
        GameData::SetCurrentEquipedCharacterIndex(i);
    }
    Size(At(CharacterItems, i), kChosenTile);
    GameData::SetCurrentCharacterIndex(i);
    Show(RefAt(glow, i), true);
    // When equipping, the stat button's text has already been switched by `UpdateItemButtonUI`, so
    // this is needed just for a rider being looked at.
    if (!isStatButton) {
        if (Owned(i)) UpdateStatButtonUI(i == GameData::GetCurrentEquipedCharacterIndex(), true);
        else UpdateStatButtonUI(false, false);
    }
}

// ---- button states ----

void CharacterPanel::UpdateStatButtonUI(bool iseuipped, bool isBought) {
    // Three states: equipped, owned but not equipped, and locked. A locked rider shows its price,
    // with the advert button beside it while more adverts are needed.
    if (iseuipped && isBought) {
        Show(equipedTextObj, true);
        Show(equipTextObj, false);
        Show(coinUIObj, false);
        Show(WatchAdsButton, false);
    } else if (isBought) {
        Show(equipTextObj, true);
        Show(equipedTextObj, false);
        Show(coinUIObj, false);
    } else if (!iseuipped) {
        Show(coinUIObj, true);
        Show(equipTextObj, false);
        Show(equipedTextObj, false);
        // Counted for `currentlySelectedIndex`, as this method is not told the rider; the field
        // must already name the one on show.
        const ShopTiles::AdvertCount adverts = ShopTiles::Adverts(kAdvertItem, currentlySelectedIndex);
        if (adverts.enough()) Show(WatchAdsButton, false);
        else ShowAdvertCount(adverts.watched, adverts.required);
    }
}

// Shows progress as watched over required, for example 1/3.
void CharacterPanel::ShowAdvertCount(int watched, int required) {
    Show(WatchAdsButton, true);
    if (watchAdCountText) watchAdCountText->setText(std::to_string(watched) + "/" + std::to_string(required));
}

void CharacterPanel::UpdateItemButtonUI(int index, bool iseuipped, bool isBought) {
    if (iseuipped && isBought) {
        Show(RefAt(equipedText, index), true);
        Show(RefAt(equipText, index), false);
        Show(RefAt(coinUI, index), false);
        // The equipped state also changes the stat button's text, which is why `CharacterSelected`
        // can equip without calling `UpdateStatButtonUI`.
        Show(equipedTextObj, true);
        Show(equipTextObj, false);
    } else if (isBought) {
        Show(RefAt(equipText, index), true);
        Show(RefAt(equipedText, index), false);
        Show(RefAt(coinUI, index), false);
    } else if (!iseuipped) {
        Show(RefAt(coinUI, index), true);
        Show(RefAt(equipText, index), false);
        Show(RefAt(equipedText, index), false);
    }
}

// Sets every tile from the saved ownership. Locked tiles also get their price and currency icon,
// and the equipped rider is marked last.
void CharacterPanel::RefreshTiles() {
    for (int t = 0; t < count(); ++t) {
        if (Owned(t)) {
            UpdateItemButtonUI(t, false, true);
            continue;
        }
        Size(At(CharacterItems, t), kTile);
        Show(RefAt(glow, t), false);
        UpdateItemButtonUI(t, false, false);
        const PurchaseData price = t < int(riderBuyData.size()) ? riderBuyData[size_t(t)] : PurchaseData{};
        if (engine::ui::Text* text = At(CharacterGemText, t)) {
            text->setText(std::to_string(price.amountPrize));
            // The currency icon is looked for on the price text's first child.
            if (text->transform().childCount() > 0)
                if (auto* icon = text->transform().child(0)->gameObject().getComponent<engine::ui::Image>())
                    icon->sprite = price.isGem ? gem : coin;
        }
    }
    // After the loop, which has given the equipped rider the plain owned state like any other;
    // these lines replace it.
    const int e = GameData::GetCurrentEquipedCharacterIndex();
    Size(At(CharacterItems, e), kChosenTile);
    Show(RefAt(glow, e), true);
    UpdateItemButtonUI(e, true, true);
    UpdateStatButtonUI(true, true);
}

// ---- buying and adverts ----

void CharacterPanel::OnRiderStatButton() {
    const int selected = currentlySelectedIndex;
    // An owned rider is equipped at no cost, so pressing the button again after a purchase takes
    // no more money.
    if (Owned(selected)) {
        CharacterSelected(selected, true);
        return;
    }
    const PurchaseData price = selected >= 0 && selected < int(riderBuyData.size()) ? riderBuyData[size_t(selected)]
                                                                                    : PurchaseData{};
    // The price is checked against its own currency. A balance equal to the price is enough: 500
    // coins buy a rider at 500 and leave 0.
    const float balance = price.isGem ? GameData::GetTotalGems() : GameData::GetTotalCoins();
    if (balance < float(price.amountPrize)) {
        Show(price.isGem ? NotEnoughGemsPopup : NotEnoughCoinsPopup, true);
        PlayPopupSound();
        return;
    }
    if (price.isGem) GameData::SetTotalGems(balance - float(price.amountPrize));
    else GameData::SetTotalCoins(balance - float(price.amountPrize));
    GameData::SetCharacterLockStatus(selected);
    // Takes the price off the stat button; the equipping call below changes the equip texts but
    // not the price.
    UpdateStatButtonUI(false, true);
    UpdateItemButtonUI(selected, false, true);
    // A bought rider is equipped at once, without a second press.
    CharacterSelected(selected, true);
    Show(WatchAdsButton, false);
}

// The end of the advert route: the rider is recorded as owned and equipped as after a purchase,
// with no balance touched.
void CharacterPanel::Own(int rider) {
    GameData::SetCharacterLockStatus(rider);
    UpdateItemButtonUI(rider, false, true);
    UpdateStatButtonUI(false, true);
    CharacterSelected(rider, true);
}

void CharacterPanel::UnlockBikeWithAD() {
    if (!RewardedAdController::instance) return;
    // The callback holds a Ref and tests it, since the panel may be gone when the reward comes.
    engine::Ref<CharacterPanel> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->CallbackExample();
    });
}

void CharacterPanel::CallbackExample() {
    const int selected = currentlySelectedIndex;
    const ShopTiles::AdvertCount adverts = ShopTiles::WatchOneMore(kAdvertItem, selected);
    // Enough adverts unlock the rider; until then the button shows the new count.
    if (adverts.enough()) Own(selected);
    else ShowAdvertCount(adverts.watched, adverts.required);
}

// Adds the gems to the current balance and closes the popup, so the player can try the purchase
// again.
void CharacterPanel::OnWatchAdRward() {
    GameData::SetTotalGems(GameData::GetTotalGems() + kAdvertGems);
    Show(NotEnoughGemsPopup, false);
}

// ---- swipes and keys ----

void CharacterPanel::update() {
    // Read each frame while the panel updates, and copied into the static flags, which hold this
    // frame's swipes until the next read.
    const SwipeFlags flags = swipe.Read();
    swipedRight = flags.swipedRight;
    swipedLeft = flags.swipedLeft;
    swipedUp = flags.swipedUp;
    swipedDown = flags.swipedDown;
    // Left goes back and right goes on, the same directions as `SwipeReader::Browse` uses for
    // environments.
    if (swipedLeft) PreviousCharacterType();
    if (swipedRight) NextCharacterType();
}

}  // namespace game
