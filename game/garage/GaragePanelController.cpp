/*
 * Drives the garage panel from the saved bicycle state: which type and tiles show, which model
 * stands on the stage and what the stat button offers. Taps, paging and opening all go through
 * BikeSelected, which redraws the stat panel and writes the current bicycle to GameData. The save
 * keeps two indices: the current one follows what is on show, the equipped one moves only when the
 * player equips, buys, unlocks or tries a bicycle. currentlySelectedIndex must be set before
 * BikeSelected runs, because the advert count is looked up by it.
 */
#include "game/garage/GaragePanelController.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdController.h"
#include "game/garage/ShopTiles.h"
#include "game/state/GameData.h"
#include "game/state/Preferences.h"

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

// The locked size is set only by OnCheckBicycleUnlockStatus; BikeSelected puts all tiles back to
// kTile before it enlarges the chosen one.
const engine::Vec2 kChosenTile{160, 160}, kTile{160, 140}, kLockedTile{140, 140};

// The type of a bicycle index, or -1 past the last bicycle (the shown type then stays).
int TypeOf(int bicycle) {
    // Five bicycles to a type and three in the last: 0-4, 5-9, 10-14 and 15-17. Bicycle 7 is type
    // 1.
    if (bicycle > 17) return -1;
    if (bicycle < 5) return 0;
    if (bicycle <= 9) return 1;
    return bicycle <= 14 ? 2 : 3;
}

}  // namespace

GaragePanelController::GaragePanelController() {
    swipe.maxSwipeTime = MAX_SWIPE_TIME;
    swipe.minSwipeDistance = MIN_SWIPE_DISTANCE;
}

// The save marks an owned bicycle with 1; any other value reads as locked.
bool GaragePanelController::Owned(int bicycle) { return GameData::GetBicycleLockStatus(bicycle) == 1; }

// ---- opening and closing ----

void GaragePanelController::onEnable() {
    const int e = GameData::GetCurrentEquipedBicycleIndex();
    // This selects the first bicycle of the type and saves it as the current one, so the
    // BikeSelected call below has to come later. With bicycle 7 equipped, type 1 first puts 5 on
    // show, and then 7 replaces it.
    if (const int type = TypeOf(e); type >= 0) DisplayBicycleType(type);
    OnCheckBicycleUnlockStatus();
    currentlySelectedIndex = e;
    BikeSelected(e, false);
    for (int i = 0; i < count(); ++i) {
        // The picture and name lists may be shorter than the tile list; tiles past their end keep
        // what they had.
        if (auto* image = At(ItemImage, i); image && i < int(BikeImageList.size()))
            image->sprite = BikeImageList[size_t(i)];
        GameObject* tile = At(BicycleItems, i);
        // The name label is expected on the tile's second child, so a tile with fewer children is
        // passed over.
        engine::Transform* nameHolder = tile && tile->transform().childCount() > 1 ? tile->transform().child(1)
                                                                                   : nullptr;
        auto* name = nameHolder ? nameHolder->gameObject().getComponent<engine::ui::Text>() : nullptr;
        if (name && i < int(bicyclesNamesList.size())) name->setText(bicyclesNamesList[size_t(i)]);
    }
}

// The stand shows the equipped bicycle again. The last one shown stays the next ride's when the
// player owns it; a locked one only looked at must not be ridden, so the equipped one rides instead.
void GaragePanelController::onDisable() {
    // The model on show may not be the equipped one, so all are switched off before that one
    // returns.
    for (auto& model : BicycleFBX) Show(model, false);
    const int equipped = GameData::GetCurrentEquipedBicycleIndex();
    if (GameObject* model = At(BicycleFBX, equipped)) model->setActive(true);
    if (!Owned(GameData::GetCurrentBicycleIndex())) GameData::SetCurrentBicycleIndex(equipped);
}

// Lighter than onEnable: the shown type and the tiles' lock states are left as they are.
void GaragePanelController::ShowEquipped() {
    currentlySelectedIndex = GameData::GetCurrentEquipedBicycleIndex();
    BikeSelected(currentlySelectedIndex, false);
}

// ---- types ----

void GaragePanelController::DisplayBicycleType(int index) {
    currentBicycleTypeIndex = index;
    for (auto& panel : BicycleTypePanel) Show(panel, false);
    // The first entry decides for the whole list: if it is null, the indicator panels are skipped.
    // In each panel the marker to switch is the first child.
    const bool indicatorPanels = !BicycleIndicatorPanel.empty() && BicycleIndicatorPanel.front();
    if (indicatorPanels)
        for (auto& panel : BicycleIndicatorPanel)
            if (panel && panel->transform().childCount() > 0)
                panel->transform().child(0)->gameObject().setActive(false);
    GameObject* shown = At(BicycleTypePanel, index);
    if (shown) shown->setActive(true);
    // Each type begins at a multiple of five, so type 2 selects bicycle 10. Paging therefore also
    // changes the model on the stand and the saved current bicycle, but not the equipped one.
    if (index >= 0 && index <= 3) {
        currentlySelectedIndex = index * 5;
        BikeSelected(index * 5, false);
    }
    // The scroll area must follow the visible panel, or it would go on moving the hidden type's
    // tiles.
    if (SR && shown) SR->content = shown->getComponent<engine::ui::RectTransform>();
    if (BicycleHeaderPanel && index >= 0 && index < int(BicycleHeaderText.size()))
        BicycleHeaderPanel->setText(BicycleHeaderText[size_t(index)]);
    if (indicatorPanels)
        if (GameObject* panel = At(BicycleIndicatorPanel, index); panel && panel->transform().childCount() > 0)
            panel->transform().child(0)->gameObject().setActive(true);
    for (int i = 0; i < int(indicators.size()); ++i)
        if (indicators[size_t(i)]) indicators[size_t(i)]->gameObject().setActive(i == index);
}

void GaragePanelController::NextBicycleType() {
    // Without any panels assigned the count falls back to kTypes. With four types, 3 is followed
    // by 0.
    const int types = BicycleTypePanel.empty() ? kTypes : int(BicycleTypePanel.size());
    DisplayBicycleType(currentBicycleTypeIndex + 1 >= types ? 0 : currentBicycleTypeIndex + 1);
}

void GaragePanelController::PreviousBicycleType() {
    const int types = BicycleTypePanel.empty() ? kTypes : int(BicycleTypePanel.size());
    DisplayBicycleType(currentBicycleTypeIndex - 1 < 0 ? types - 1 : currentBicycleTypeIndex - 1);
}

// ---- choosing ----

void GaragePanelController::OnBicycleTap(int BicycleIndex) {
    currentlySelectedIndex = BicycleIndex;
    BikeSelected(BicycleIndex, false);
}

// Puts a bicycle on show and, when isStatButton is true, equips it. Ownership is not checked on
// that path, so callers pass true only once the bicycle is owned. For an index past a list, the
// name, description and picture stay as they were, while the price falls back to 0 coins.
void GaragePanelController::BikeSelected(int BicycleIndex, bool isStatButton) {
    const int i = BicycleIndex;
    if (bicycleName && i >= 0 && i < int(bicyclesNamesList.size())) bicycleName->setText(bicyclesNamesList[size_t(i)]);
    const BuyData price = i >= 0 && i < int(bicycleBuyData.size()) ? bicycleBuyData[size_t(i)] : BuyData{};
    if (bikeStatCurrencyText) bikeStatCurrencyText->setText(std::to_string(price.prizeAmount));
    if (currencyIconImage) currencyIconImage->sprite = price.isGems ? Gem : coin;
    if (BikeDis && i >= 0 && i < int(BikeDiscription.size())) BikeDis->setText(BikeDiscription[size_t(i)]);
    if (BikeStatImage && i >= 0 && i < int(BikeImageList.size())) BikeStatImage->sprite = BikeImageList[size_t(i)];
    Fill(BikeSpeedslider.get(), Bikespeedtext.get(), ValueAt(BikeSpeedvalue, i));
    Fill(BikeGripSlider.get(), BikeGripText.get(), ValueAt(BikeGripValue, i));
    Fill(BikeJumpSlider.get(), BikeJumpText.get(), ValueAt(BikeJumpValue, i));

    // Everything is cleared first, so the code needs no record of which bicycle was chosen before.
    for (int t = 0; t < count(); ++t) {
        Show(t < int(BicycleFBX.size()) ? BicycleFBX[size_t(t)] : Ref<GameObject>{}, false);
        Size(At(BicycleItems, t), kTile);
        Show(t < int(glow.size()) ? glow[size_t(t)] : Ref<GameObject>{}, false);
    }
    if (isStatButton) {
        // Resets all tiles to owned or locked, which takes the equipped label off the previous
        // bicycle. The loop also covers the new one, so its own call must come after.
        for (int t = 0; t < count(); ++t) UpdateItemButtonUI(t, false, Owned(t));
        UpdateItemButtonUI(i, true, true);
        GameData::SetCurrentEquipedBicycleIndex(i);
    }
    Size(At(BicycleItems, i), kChosenTile);
    // Saved for a locked bicycle too, while it is only looked at; onDisable puts the equipped one
    // back.
    GameData::SetCurrentBicycleIndex(i);
    if (GameObject* model = At(BicycleFBX, i)) model->setActive(true);
    if (GameObject* highlight = At(glow, i)) highlight->setActive(true);
    // When equipping, UpdateItemButtonUI has already switched the panel's text to equipped. It
    // does not touch the price, advert or try widgets, so callers that unlock a bicycle hide those
    // themselves.
    if (!isStatButton) {
        if (Owned(i)) UpdateStatButtonUI(i == GameData::GetCurrentEquipedBicycleIndex(), true);
        else UpdateStatButtonUI(false, false);
    }
}

// ---- button states ----

void GaragePanelController::UpdateStatButtonUI(bool iseuipped, bool isBought) {
    // Three states: equipped, owned and locked. Each branch sets all five widgets, so nothing is
    // left over from the bicycle shown before. Equipped but not owned matches no branch and
    // changes nothing.
    if (iseuipped && isBought) {
        Show(equipedTextObj, true);
        Show(equipTextObj, false);
        Show(coinUIObj, false);
        Show(WatchAdsButton, false);
        Show(TryButton, false);
    } else if (isBought) {
        Show(equipTextObj, true);
        Show(equipedTextObj, false);
        Show(coinUIObj, false);
        Show(WatchAdsButton, false);
        Show(TryButton, false);
    } else if (!iseuipped) {
        Show(coinUIObj, true);
        Show(equipTextObj, false);
        Show(equipedTextObj, false);
        Show(TryButton, true);
        // Looked up by currentlySelectedIndex rather than by a parameter, so that field must
        // already name the bicycle on show.
        const ShopTiles::AdvertCount adverts = ShopTiles::Adverts(kAdvertItem, currentlySelectedIndex);
        if (adverts.enough()) Show(WatchAdsButton, false);
        else ShowAdvertCount(adverts.watched, adverts.required);
    }
}

void GaragePanelController::ShowAdvertCount(int watched, int required) {
    Show(WatchAdsButton, true);
    if (watchAdCountText) watchAdCountText->setText(std::to_string(watched) + "/" + std::to_string(required));
}

void GaragePanelController::UpdateItemButtonUI(int index, bool iseuipped, bool isBought) {
    // The label lists may be shorter than the tile list; a missing entry becomes an empty Ref.
    const auto at = [index](const std::vector<Ref<GameObject>>& list) {
        return index >= 0 && index < int(list.size()) ? list[size_t(index)] : Ref<GameObject>{};
    };
    // Only this branch also reaches into the stat panel, so it is meant for the one equipped
    // bicycle; the other two change the tile alone.
    if (iseuipped && isBought) {
        Show(at(equipedText), true);
        Show(at(equipText), false);
        Show(at(coinUI), false);
        Show(equipedTextObj, true);
        Show(equipTextObj, false);
    } else if (isBought) {
        Show(at(equipText), true);
        Show(at(equipedText), false);
        Show(at(coinUI), false);
    } else if (!iseuipped) {
        Show(at(coinUI), true);
        Show(at(equipText), false);
        Show(at(equipedText), false);
    }
}

// Repaints the tiles from the saved ownership, then marks the equipped one. It ends with the stat
// panel in its equipped state whatever is selected, so the equipped bicycle must be the one on
// show, or be put there right after, as onEnable does.
void GaragePanelController::OnCheckBicycleUnlockStatus() {
    for (int t = 0; t < count(); ++t) {
        if (Owned(t)) {
            UpdateItemButtonUI(t, false, true);
            continue;
        }
        Size(At(BicycleItems, t), kLockedTile);
        if (GameObject* highlight = At(glow, t)) highlight->setActive(false);
        UpdateItemButtonUI(t, false, false);
        const BuyData price = t < int(bicycleBuyData.size()) ? bicycleBuyData[size_t(t)] : BuyData{};
        if (engine::ui::Text* text = At(BicycleGemText, t)) {
            text->setText(std::to_string(price.prizeAmount));
            // The currency icon is found as the first child of the price text.
            if (text->transform().childCount() > 0)
                if (auto* icon = text->transform().child(0)->gameObject().getComponent<engine::ui::Image>())
                    icon->sprite = price.isGems ? Gem : coin;
        }
    }
    // Comes after the loop, which has just painted the equipped bicycle as merely owned.
    const int e = GameData::GetCurrentEquipedBicycleIndex();
    Size(At(BicycleItems, e), kChosenTile);
    if (GameObject* highlight = At(glow, e)) highlight->setActive(true);
    UpdateItemButtonUI(e, true, true);
    UpdateStatButtonUI(true, true);
}

// ---- buying, adverts and trying ----

void GaragePanelController::OnBicycleStatButton() {
    // One button does both jobs: an owned bicycle is equipped, a locked one is bought.
    const int selected = currentlySelectedIndex;
    if (Owned(selected)) {
        BikeSelected(selected, true);
        return;
    }
    const BuyData price = selected >= 0 && selected < int(bicycleBuyData.size()) ? bicycleBuyData[size_t(selected)]
                                                                                 : BuyData{};
    const float balance = price.isGems ? GameData::GetTotalGems() : GameData::GetTotalCoins();
    // Having exactly the price is enough: 500 coins buy a bicycle for 500 and leave 0.
    if (balance < float(price.prizeAmount)) {
        Show(price.isGems ? NotEnoughGemsPopup : NotEnoughCoinsPopup, true);
        PlayPopupSound();
        return;
    }
    if (price.isGems) GameData::SetTotalGems(balance - float(price.prizeAmount));
    else GameData::SetTotalCoins(balance - float(price.prizeAmount));
    Own(selected);
    Show(WatchAdsButton, false);
}

// Unlocks and equips in one go, for a purchase or a full advert count. The lock status has to be
// written first, because BikeSelected asks Owned for each tile as it repaints them.
void GaragePanelController::Own(int bicycle) {
    GameData::SetBicycleLockStatus(bicycle);
    UpdateItemButtonUI(bicycle, false, true);
    // Hides the price, advert and try widgets, which BikeSelected leaves alone when it equips.
    UpdateStatButtonUI(false, true);
    BikeSelected(bicycle, true);
}

void GaragePanelController::UnlockBikeWithAD() {
    if (!RewardedAdController::instance) return;
    // The callback may run after this call has returned, so it holds a Ref and tests it before use
    // instead of relying on a bare this.
    engine::Ref<GaragePanelController> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->CallbackExample();
    });
}

void GaragePanelController::CallbackExample() {
    // The advert counts for the bicycle selected when the callback runs.
    const int selected = currentlySelectedIndex;
    const ShopTiles::AdvertCount adverts = ShopTiles::WatchOneMore(kAdvertItem, selected);
    // With 2 of 3 adverts watched the button reads 2/3 and the bicycle stays locked; once enough()
    // holds, Own unlocks and equips it.
    if (adverts.enough()) Own(selected);
    else ShowAdvertCount(adverts.watched, adverts.required);
}

void GaragePanelController::OntryBike() {
    if (!RewardedAdController::instance) return;
    engine::Ref<GaragePanelController> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->TryingBike();
    });
}

// A tried bicycle stays owned: nothing takes it back after the ride.
void GaragePanelController::TryingBike() {
    Preferences::TryingABike(true);
    // Written before BikeSelected, whose repaint would otherwise show the bicycle as locked.
    GameData::SetBicycleLockStatus(currentlySelectedIndex);
    BikeSelected(currentlySelectedIndex, true);
    // Needed after equipping: it ends in UpdateStatButtonUI, which hides the price, advert and try
    // widgets.
    OnCheckBicycleUnlockStatus();
}

void GaragePanelController::OnAdGems() { Show(NotEnoughGemsPopup, false); }
void GaragePanelController::OnAdCoins() { Show(NotEnoughGemsPopup, false); }

// ---- swipes and keys ----

void GaragePanelController::update() { ReadSwipes(); }

void GaragePanelController::ReadSwipes() {
    const SwipeFlags flags = swipe.Read();
    // The flags are static and overwritten on each update, so they hold only the latest reading.
    swipedRight = flags.swipedRight;
    swipedLeft = flags.swipedLeft;
    swipedUp = flags.swipedUp;
    swipedDown = flags.swipedDown;
    if (swipedLeft) PreviousBicycleType();
    if (swipedRight) NextBicycleType();
}

}  // namespace game
