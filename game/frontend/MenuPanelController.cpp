/*
 * Draws the summary of one environment from `GameData` and turns the menu's buttons into scene
 * loads. `start` picks the furthest unlocked environment, and `DisplayMap` redraws from
 * `currentMapIndex`, which `NextMap` and other panels change. The race entries and training end in
 * `LoadThroughLoader`; the race entries with an advert hand the load over as a callback, or run it
 * at once when there is no advert controller. The static `Agent` is how other panels reach this
 * one.
 */
#include "game/frontend/MenuPanelController.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/TextFormat.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/InterstitialAdController.h"
#include "game/ads/RewardedAdController.h"
#include "game/frontend/LoadScene.h"
#include "game/state/GameData.h"
#include "game/state/Preferences.h"

namespace game {

void MenuPanelController::awake() { Agent = this; }

void MenuPanelController::start() {
    Agent = this;
    infoText = GameData::mapInfoText;
    totalMapsUnlocked = GameData::GetTotalMapsUnlocked();
    // The count of unlocked environments less one is the index of the latest; the clamp turns a
    // count of 0 into index 0 instead of -1.
    currentMapIndex = std::clamp(totalMapsUnlocked - 1, 0, GameData::totalMaps - 1);
    // Undoes whatever time scale was in force before the menu opened.
    engine::Engine::current().time().setTimeScale(1);
    startRoutine(FirstOpen());
    DisplayMap();
}

std::string MenuPanelController::ProgressText(float fill) { return engine::TextFormat::shortest(fill * 100) + "%"; }

void MenuPanelController::DisplayMap() {
    // Other panels write `currentMapIndex` directly, so the lookups below use a clamped copy.
    const int m = std::clamp(currentMapIndex, 0, GameData::totalMaps - 1);
    // The latest unlocked mission does not count as progress: with 4 of 8 unlocked the fill is 3/8
    // = 0.375, shown as "37.5%".
    const float fill = float(GameData::GetTotalMissionsUnlockedPerMap(m) - 1) / float(GameData::totalMissionsPerMap);
    if (mapProgress) {
        mapProgress->setFillAmount(fill);
        // The text is made from the fill read back from the image, so the two agree; without an
        // image the value is clamped to 0..1 here instead.
        if (mapProgressPercent) mapProgressPercent->setText(ProgressText(mapProgress->fillAmount()));
    } else if (mapProgressPercent) mapProgressPercent->setText(ProgressText(std::clamp(fill, 0.0f, 1.0f)));
    if (mapHeader) mapHeader->setText(GameData::mapNames[size_t(m)]);
    if (mapBG && size_t(m) < mapBGSprite.size()) mapBG->sprite = mapBGSprite[size_t(m)];
    if (mapInfoText) mapInfoText->setText(infoText[size_t(m)]);
}

void MenuPanelController::NextMap() {
    currentMapIndex = currentMapIndex + 1 >= int(GameData::mapNames.size()) ? 0 : currentMapIndex + 1;
    DisplayMap();
}

void MenuPanelController::LoadThroughLoader(int scene) {
    LoadScene* loader = getComponent<LoadScene>();
    // A loader on this object is preferred; otherwise one found in the scene serves, and with
    // neither the request is logged and dropped.
    if (!loader) loader = engine::GameObject::findObjectOfType<LoadScene>();
    if (!loader) {
        engine::Debug::logError("Menu: no loader in the scene to open scene " + std::to_string(scene));
        return;
    }
    loader->StartLoad(scene);
}

void MenuPanelController::OnPlaySolo() { LoadThroughLoader(kRaceScene); }

void MenuPanelController::PlayGameAD() {
    engine::Ref<MenuPanelController> self = this;
    const auto play = [self] {
        // The callback can run after the advert, when this panel may be gone, so the reference is
        // tested again.
        if (self) self->OnPlaySolo();
    };
    if (InterstitialAdController::instance) InterstitialAdController::instance->ShowAd(play);
    else play();
}

void MenuPanelController::LoadMenu() {
    engine::Ref<MenuPanelController> self = this;
    const auto play = [self] {
        if (self) self->MenuLoadingCallback();
    };
    if (InterstitialAdController::instance) InterstitialAdController::instance->ShowAd(play);
    else play();
}

void MenuPanelController::OnGoTrainingGrounds() {
    if (TrainingPopup) TrainingPopup->setActive(true);
}

void MenuPanelController::TrainingTime(int index) {
    if (index != 1 && RewardedAdController::instance) {
        engine::Ref<MenuPanelController> self = this;
        RewardedAdController::instance->ShowAd([self] {
            if (self) self->Training5Min();
        });
    }
    GameData::SetTrainingTime(float(index));
    LoadThroughLoader(kTrainingScene);
}

void MenuPanelController::Training5Min() { GameData::SetTrainingTime(5); }

void MenuPanelController::OnGameExit() { engine::Engine::current().requestQuit(); }

engine::Routine MenuPanelController::FirstOpen() {
    // Waits in real time, so the time scale has no effect on the delay.
    co_await engine::WaitForSecondsRealtime{1};
    if (Preferences::AppOpen()) co_return;
    Preferences::AppOpen(true);
    if (engine::Prefs::GetString(kFirstTimeOpen, "False") == "False") engine::Prefs::SetString(kFirstTimeOpen, "True");
}

}  // namespace game
