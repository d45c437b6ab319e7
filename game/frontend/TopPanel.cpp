/*
 * Switches the menu between tabs by clearing everything and then turning on what the chosen tab
 * needs. Each tab handler begins with `SelectTab`, which runs `ResetPanels`; the stands, backdrop
 * and light must be set after it, or the reset would undo them. Start and Multiplayer leave their
 * choice in `isMultiplayer`, which the map tab reads later to pick its panel. Each frame the
 * backdrop is checked against the window's shape and the advert indicators against the state of
 * the rewarded advert.
 */
#include "game/frontend/TopPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdController.h"
#include "game/audio/MyAudioManager.h"
#include "game/frontend/EnvironmentLighting.h"
#include "game/state/GameData.h"

namespace game {

namespace {

using engine::Vec3;

enum Tab { HomeTab = 0, MapTab = 1, BicycleTab = 2, RiderTab = 3 };

const Vec3 kBikePhone(-1.256f, 0.11f, 5.643f), kBikeTablet(0.5f, -0.1f, 5.8f), kBikeTurn(0, 143.5f, 0);
const Vec3 kRiderPhone(-1.43f, 0, 4.78f), kRiderTablet(0, 0, 5.25f), kRiderTurn(0, 154.4f, 0);
const Vec3 kGarageBikePhone(-1.86f, 0.4f, 5.69f), kGarageBikeTablet(-1, 0.15f, 5.8f), kGarageBikeTurn(-2, 137, -2);
const Vec3 kRiderPanelPos(-1.7f, 0, 5.8f), kRiderPanelTurn(0, 130, 0);

// Accepts an empty Ref, so a scene may leave objects out, and calls `setActive` just on a change.
// Reopening the current tab still switches its panel off and on, because the reset hides it first.
void Show(engine::Ref<engine::GameObject>& object, bool on) {
    if (object && object->activeSelf() != on) object->setActive(on);
}

}  // namespace

// 1920 by 1080 gives 1.78 and takes the phone layout; 1024 by 768 gives 1.33 and takes the tablet
// one.
bool TopPanel::PhoneLayout() { return float(engine::Screen::width()) / float(engine::Screen::height()) >= 1.6f; }

// Thresholds are tested from the widest down, so the first match wins: 16:9 (1.78) misses 1.8 and
// gets 7.4, while 2.0 itself gets 9.3.
float TopPanel::BackgroundScale(float r) {
    if (r >= 2.0f) return 9.3f;
    if (r >= 1.8f) return 7.9f;
    if (r >= 1.4f) return 7.4f;
    return 7.1f;
}

void TopPanel::start() {
    OnClickHomeBtn();
    FitBackground();
    // Written once here; this class does not refresh the star count afterwards.
    if (StarsText) StarsText->setText(std::to_string(GameData::GetTotalStars()));
}

void TopPanel::update() {
    // A window made wider or narrower refits the backdrop, as at the start.
    const float ratio = float(engine::Screen::width()) / float(engine::Screen::height());
    // An exact comparison of floats works here, since both sides come from the same division of
    // the same screen sizes and differ only after a resize.
    if (ratio != fittedRatio_) FitBackground();
    const auto* rewarded = RewardedAdController::instance.get();
    // No controller counts as still loading, so the indicators stay on until an advert is ready.
    ShowAdLoading(!rewarded || !rewarded->AdLoadedStatus());
}

void TopPanel::FitBackground() {
    fittedRatio_ = float(engine::Screen::width()) / float(engine::Screen::height());
    if (BackGround) BackGround->transform().setLocalScale(Vec3(BackgroundScale(fittedRatio_)));
}

void TopPanel::ResetPanels() {
    for (auto& image : TopBarButtonImages)
        if (image) image->color = NormalBG;
    for (auto& label : TopBarButtonTexts)
        if (label) label->color = engine::Color{1, 1, 1, 1};
    for (auto& panel : UIPanels) Show(panel, false);
    Show(MapBG, false);
    Show(Bikpos, false);
    Show(BackGround, false);
    Show(CharacterPos, false);
    // Puts back the menu's light on each change of tab, which matters after the map tab, where the
    // directional light is turned off.
    EnvironmentLighting::ApplyMenu();
    Show(DirectionalLight, true);
}

void TopPanel::SelectTab(int tab) {
    ResetPanels();
    // Tabs come from the enum and are not negative, so the upper bound is enough; a scene with
    // fewer buttons simply has none lit.
    if (tab < int(TopBarButtonImages.size()) && TopBarButtonImages[size_t(tab)])
        TopBarButtonImages[size_t(tab)]->color = SelectedBG;
    if (tab < int(TopBarButtonTexts.size()) && TopBarButtonTexts[size_t(tab)])
        TopBarButtonTexts[size_t(tab)]->color = engine::Color{0.2f, 0.2f, 0.2f, 1};
}

// A slot outside the list shows nothing, which after a reset leaves no panel open.
void TopPanel::ShowPanel(int slot) {
    if (slot >= 0 && slot < int(UIPanels.size())) Show(UIPanels[size_t(slot)], true);
}

void TopPanel::Pose(engine::GameObject* stand, const Vec3& position, const Vec3& euler) {
    if (!stand) return;
    stand->transform().setPosition(position);
    stand->transform().setEulerAngles(euler);
}

void TopPanel::ShowShadows(bool on) {
    for (auto& shadow : PlayerShadows) Show(shadow, on);
}

void TopPanel::OnClickHomeBtn() {
    SelectTab(HomeTab);
    const bool phone = PhoneLayout();
    Pose(Bikpos.get(), phone ? kBikePhone : kBikeTablet, kBikeTurn);
    // On a tablet the bicycle stands 0.5 - (-1.256) = 1.756 further right than on a phone, and
    // `StageShift` reports that distance.
    stageShift_ = phone ? 0 : kBikeTablet.x - kBikePhone.x;
    Pose(CharacterPos.get(), phone ? kRiderPhone : kRiderTablet, kRiderTurn);
    Show(Bikpos, true);
    ShowPanel(Home);
    Show(BackGround, true);
    Show(CharacterPos, true);
    ShowShadows(true);
}

void TopPanel::OnClickMapBtn() {
    SelectTab(MapTab);
    // The map tab uses the phone poses on every screen, hence the zero shift below.
    Pose(Bikpos.get(), kBikePhone, kBikeTurn);
    Pose(CharacterPos.get(), kRiderPhone, kRiderTurn);
    stageShift_ = 0;
    Show(MapBG, true);
    Show(Bikpos, true);
    ShowPanel(isMultiplayer ? EnvironmentOnly : Missions);
    Show(CharacterPos, true);
    // Has to follow `SelectTab`, whose reset turns this light on.
    Show(DirectionalLight, false);
    ShowShadows(false);
}

void TopPanel::OnClickBicycleBtn() {
    SelectTab(BicycleTab);
    const bool phone = PhoneLayout();
    Pose(Bikpos.get(), phone ? kGarageBikePhone : kGarageBikeTablet, kGarageBikeTurn);
    // The garage has its own pair of poses: -1 - (-1.86) = 0.86 on a tablet.
    stageShift_ = phone ? 0 : kGarageBikeTablet.x - kGarageBikePhone.x;
    Show(Bikpos, true);
    ShowPanel(Garage);
    Show(BackGround, true);
    Show(CharacterPos, false);
    ShowShadows(true);
}

void TopPanel::OnClickCharacterBtn() {
    SelectTab(RiderTab);
    // One pose serves both layouts here, and the bicycle stays hidden from the reset.
    Pose(CharacterPos.get(), kRiderPanelPos, kRiderPanelTurn);
    ShowPanel(Riders);
    Show(BackGround, true);
    Show(CharacterPos, true);
    ShowShadows(true);
}

void TopPanel::OnClickStartBtn() {
    // Set before the garage opens and kept until the player reaches the map tab, which then shows
    // the missions or the environment panel alone.
    isMultiplayer = false;
    OnClickBicycleBtn();
}

void TopPanel::OnClickMultiplayerBtn() {
    isMultiplayer = true;
    OnClickBicycleBtn();
}

// Unlike a tab, this lights no tab button and leaves both stands hidden.
void TopPanel::OpenPanel(int slot) {
    ResetPanels();
    Show(BackGround, true);
    ShowPanel(slot);
}

// Returns the lowest active slot if several panels are on.
int TopPanel::OpenSlot() const {
    for (size_t i = 0; i < UIPanels.size(); ++i)
        if (UIPanels[i] && UIPanels[i]->activeSelf()) return int(i);
    return -1;
}

void TopPanel::OnClickBackBtn() {
    // Back leads home from any other panel; it asks about quitting once home is already showing.
    const bool homeShown = !UIPanels.empty() && UIPanels[Home] && UIPanels[Home]->activeSelf();
    if (!homeShown) {
        OnClickHomeBtn();
        return;
    }
    Show(ExitPopUp, true);
    if (MyAudioManager* audio = MyAudioManager::instance.get()) audio->PlaySound("Popup", audio->UIAudioSource);
}

void TopPanel::AdforCoins() {
    if (!RewardedAdController::instance) return;
    // The reward may come after this call has returned, so the callback tests its Ref before it
    // touches the panel.
    engine::Ref<TopPanel> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->CoinsAddCallback();
    });
}

void TopPanel::AdforGems() {
    if (!RewardedAdController::instance) return;
    engine::Ref<TopPanel> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->GemsAddCallback();
    });
}

// The balance is read when the reward is granted, not when the advert starts, so coins earned or
// spent in between are kept.
void TopPanel::CoinsAddCallback() { GameData::SetTotalCoins(GameData::GetTotalCoins() + kCoinsPerAdvert); }

void TopPanel::GemsAddCallback() { GameData::SetTotalGems(GameData::GetTotalGems() + kGemsPerAdvert); }

void TopPanel::DisableAdLoading() {
    for (auto& indicator : AdLoading)
        if (indicator && indicator->activeSelf()) indicator->setActive(false);
}

void TopPanel::ShowAdLoading(bool loading) {
    if (!loading) {
        DisableAdLoading();
        return;
    }
    for (auto& indicator : AdLoading) Show(indicator, true);
}

}  // namespace game
