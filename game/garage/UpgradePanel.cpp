/*
 * Raises and draws three upgrade rows. Each row's level lives twice, as a member here and in
 * GameData: start() copies the stored levels in, and a raise writes both before updatevalues()
 * redraws the rows. A click goes through Buy, which spends coins or hands over to AskAdvert; the
 * callback given to ShowAd comes back through SpeedAD, JumpAD or CoinAD to RaiseLevel. Parts maps
 * a row number to its members, so one Redraw and one Buy serve all three.
 */
#include "game/garage/UpgradePanel.h"

#include <string>

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdController.h"
#include "game/audio/MyAudioManager.h"
#include "game/state/GameData.h"

namespace game {

namespace {

// Indexed by UpgradePanel::Row, so the order has to stay speed, jump, coin.
constexpr const char* kPrefixes[] = {"SPEED BOOST ", "JUMP BOOST ", "COINS VALUE "};

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object && object->activeSelf() != on) object->setActive(on);
}

void ShowParent(const engine::Ref<engine::GameObject>& object, bool on) {
    if (!object) return;
    if (engine::Transform* parent = object->transform().parent()) {
        if (parent->gameObject().activeSelf() != on) parent->gameObject().setActive(on);
    }
}

// The stored level, not the panel's copy; a row other than Speed or Jump counts as Coin, here and
// in the helpers below.
int Level(int row) {
    if (row == UpgradePanel::Speed) return GameData::GetSpeedUpgradeIndex();
    if (row == UpgradePanel::Jump) return GameData::GetJumpUpgradeIndex();
    return GameData::GetCoinUpgradeIndex();
}

void StoreLevel(int row, int level) {
    if (row == UpgradePanel::Speed) GameData::SetSpeedUpgradeIndex(level);
    else if (row == UpgradePanel::Jump) GameData::SetJumpUpgradeIndex(level);
    else GameData::SetCoinUpgradeIndex(level);
}

int AdvertFlag(int row) {
    if (row == UpgradePanel::Speed) return GameData::GetSpeedAD();
    if (row == UpgradePanel::Jump) return GameData::GetJumpAD();
    return GameData::GetCoinAD();
}

void ClearAdvertFlag(int row) {
    if (row == UpgradePanel::Speed) GameData::SetSpeedAD(0);
    else if (row == UpgradePanel::Jump) GameData::SetJumpAD(0);
    else GameData::SetCoinAD(0);
}

// Found by the id "Scale", the one UpgradeScreen gives the pulse; null when the button carries no
// such tween.
engine::TweenAnimation* ScaleTween(engine::ui::Image* button) {
    if (!button) return nullptr;
    for (engine::TweenAnimation* t : button->gameObject().getComponents<engine::TweenAnimation>())
        if (t->id == "Scale") return t;
    return nullptr;
}

}  // namespace

// References into the panel, so writing `level` changes SpeedIndex, JumpIndex or CoinIndex itself;
// use it only while the panel lives.
struct UpgradePanel::RowParts {
    int& level;
    const std::vector<int>& prices;
    std::array<engine::Ref<engine::ui::Text>, 2>& texts;
};

UpgradePanel::RowParts UpgradePanel::Parts(int row) {
    if (row == Speed) return {SpeedIndex, SpeedBoostPrice, SpeedBoostText};
    if (row == Jump) return {JumpIndex, JumpBoostPrice, JumpBoostText};
    return {CoinIndex, CoinUpgradesPrice, CoinUpgradesText};
}

// Ten points per level from 110: level 0 reads 110%, level 3 reads 140%.
std::string UpgradePanel::Label(int row, int level) { return kPrefixes[row] + std::to_string(level * 10 + 110) + "%"; }

void UpgradePanel::start() {
    Agent = this;
    CoinIndex = GameData::GetCoinUpgradeIndex();
    SpeedIndex = GameData::GetSpeedUpgradeIndex();
    JumpIndex = GameData::GetJumpUpgradeIndex();
    updatevalues();
}

void UpgradePanel::updatevalues() {
    for (int row = 0; row < 3; ++row) Redraw(row);
}

void UpgradePanel::Redraw(int row) {
    RowParts parts = Parts(row);
    const int L = parts.level;
    const int n = int(parts.prices.size());
    engine::ui::Image* button = UpgradeButtons[size_t(row)].get();
    const auto background = [&](size_t k) {
        if (button && k < buttonsBackgrounds.size()) button->color = buttonsBackgrounds[k];
    };
    // Colour by level: 4 takes entry 1, 5 entry 2, 7 entry 3. The free, maxed and advert states
    // below paint over it.
    if (L <= 4) background(1);
    else if (L <= 6) background(2);
    else if (L <= 8) background(3);
    engine::ui::Text* caption = parts.texts[0].get();
    const auto setCaption = [&](const std::string& text) {
        if (caption) caption->setText(text);
    };
    const size_t r = size_t(row);
    const bool free = L == 0;
    // The order matters: level 0 is free before its price is looked at, and the top level reads
    // MAXED whatever its price entry holds. Only then do the flag and the price choose between
    // coins and an advert.
    if (free) {
        setCaption("FREE UPGRADE");
        Show(Upgradeicon1[r], true);
        Show(Upgradeicon2[r], true);
        Show(CoinIcon[r], false);
        ShowParent(CoinIcon[r], false);
        Show(ADIcon[r], false);
        background(1);
        if (auto* tween = ScaleTween(button)) tween->play();
    } else if (L == n - 1) {
        setCaption("MAXED");
        Show(Upgradeicon1[r], false);
        Show(Upgradeicon2[r], false);
        if (button) button->color = MaxBackground;
        Show(CoinIcon[r], false);
        ShowParent(CoinIcon[r], false);
        Show(ADIcon[r], false);
    } else if (AdvertFlag(row) != 1 && L >= 0 && L < n && parts.prices[size_t(L)] != 0) {
        setCaption(std::to_string(parts.prices[size_t(L)]));
        Show(Upgradeicon1[r], true);
        Show(Upgradeicon2[r], true);
        Show(CoinIcon[r], true);
        ShowParent(CoinIcon[r], true);
        // The pulse of the free state is stopped and the scale set back to 1, or the button could
        // keep the size it had mid-pulse.
        if (auto* tween = ScaleTween(button)) tween->kill();
        if (button) button->transform().setLocalScale(engine::Vec3(1));
        Show(ADIcon[r], false);
    } else {
        setCaption("WATCH AD");
        Show(Upgradeicon1[r], false);
        Show(Upgradeicon2[r], false);
        Show(CoinIcon[r], false);
        ShowParent(CoinIcon[r], false);
        Show(ADIcon[r], true);
        if (button) button->color = ADBackground;
    }
    // The star sits under the free marker, so at a priced level it is switched on above yet stays
    // hidden with its parent.
    ShowParent(Upgradeicon1[r], free);
    if (parts.texts[1]) parts.texts[1]->setText(Label(row, L));
}

void UpgradePanel::SpeedUpgrades() { Buy(Speed); }
void UpgradePanel::JumpUpgrades() { Buy(Jump); }
void UpgradePanel::CoinUpgrades() { Buy(Coin); }

void UpgradePanel::Buy(int row) {
    engine::ui::HorizontalLayoutGroup* holder = captionHolders[size_t(row)].get();
    if (holder) holder->setEnabled(false);
    RowParts parts = Parts(row);
    const int L = parts.level;
    const int n = int(parts.prices.size());
    // With prices {0, 100, 0, 300}, level 0 is taken for nothing, level 1 costs 100, level 2 asks
    // for an advert and level 3 is the top, so the 300 is never charged.
    if (L < n - 1) {
        const int price = L >= 0 ? parts.prices[size_t(L)] : 0;
        if (L == 0 || price != 0) {
            if (GameData::GetTotalCoins() >= float(price)) {
                GameData::SetTotalCoins(GameData::GetTotalCoins() - float(price));
                // Cleared before the redraw below, which could otherwise show WATCH AD for a row
                // whose flag is still 1.
                ClearAdvertFlag(row);
                parts.level = L + 1;
                StoreLevel(row, parts.level);
                updatevalues();
            } else {
                Show(NoCoinsPopup, true);
                if (MyAudioManager* audio = MyAudioManager::instance.get())
                    audio->PlaySound("Popup", audio->UIAudioSource);
            }
        } else {
            AskAdvert(row);
        }
    }
    if (holder) holder->setEnabled(true);
}

void UpgradePanel::AskAdvert(int row) {
    if (RewardedAdController::instance) {
        // The callback may run after the panel is gone, so it holds a Ref and checks it first.
        engine::Ref<UpgradePanel> self = this;
        RewardedAdController::instance->ShowAd([self, row] {
            if (!self) return;
            if (row == Speed) self->SpeedAD();
            else if (row == Jump) self->JumpAD();
            else self->CoinAD();
        });
    }
    Show(Adloading[size_t(row)], true);
}

void UpgradePanel::RaiseLevel(int row) {
    RowParts parts = Parts(row);
    // The advert may close after another panel raised the level: take the stored one.
    parts.level = Level(row) + 1;
    StoreLevel(row, parts.level);
    updatevalues();
}

void UpgradePanel::SpeedAD() { RaiseLevel(Speed); }
void UpgradePanel::JumpAD() { RaiseLevel(Jump); }
void UpgradePanel::CoinAD() { RaiseLevel(Coin); }

void UpgradePanel::SpeedUpgradeCallback() {
    if (Agent) Agent->SpeedAD();
}

}  // namespace game
