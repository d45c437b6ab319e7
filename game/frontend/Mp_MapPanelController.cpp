/*
 * Lets the player browse environments and makes the one shown current. A change runs in three
 * steps: `DisplayMap` fills the texts and passes the index to the home panel, `Mapbgchange` turns
 * on the backdrop and stores the environment, and `currentLevel` picks its mission. The order
 * matters, because the last step reads the environment back from `GameData` and would otherwise
 * work on the previous one.
 */
#include "game/frontend/Mp_MapPanelController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/EnvironmentLighting.h"
#include "game/frontend/MenuPanelController.h"
#include "game/state/GameData.h"

namespace game {

namespace {

std::string Upper(std::string text) {
    // `toupper` is undefined for negative values, which a plain `char` can hold, hence the cast.
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

int Mp_MapPanelController::HighestUnlocked() const {
    // Counts for the stored environment, not for `currentMapIndex`; callers take one off to get a
    // mission index, so 3 unlocked missions give index 2.
    return GameData::GetTotalMissionsUnlockedPerMap(
        std::clamp(GameData::GetCurrentMapIndex(), 0, GameData::totalMaps - 1));
}

void Mp_MapPanelController::onEnable() {
    TotalMapsUnlocked = GameData::GetTotalMapsUnlocked();
    // Opens on the environment the home panel shows; without that panel the last index is kept.
    if (MenuPanelController::Agent) currentMapIndex = MenuPanelController::Agent->currentMapIndex;
    mapNames = GameData::mapNames;
    mapInfo = GameData::mapInfoText;
    DisplayMap();
    Mapbgchange();
    currentLevel(HighestUnlocked() - 1);
}

void Mp_MapPanelController::start() {
    swipe.buttonsAreNoSwipes = true;
    currentLevel(HighestUnlocked() - 1);
}

void Mp_MapPanelController::update() { swipe.Browse(*this); }

void Mp_MapPanelController::DisplayMap() {
    const int m = std::clamp(currentMapIndex, 0, GameData::totalMaps - 1);
    if (mapHeader) mapHeader->setText(mapNames[size_t(m)]);
    if (CenterMapName) CenterMapName->setText(Upper(mapNames[size_t(m)]));
    if (mapBG && size_t(m) < mapBGSprites.size()) mapBG->sprite = mapBGSprites[size_t(m)];
    if (mapInfoText) mapInfoText->setText(mapInfo[size_t(m)]);
    if (MenuPanelController::Agent) {
        // Keeps the home panel in step, so it shows the same environment when the player returns
        // to it.
        MenuPanelController::Agent->currentMapIndex = m;
        MenuPanelController::Agent->DisplayMap();
    }
}

void Mp_MapPanelController::Mapbgchange() {
    for (auto& backdrop : MapBG)
        if (backdrop && backdrop->activeSelf()) backdrop->setActive(false);
    // A negative index becomes a huge `size_t` and fails this test as well.
    if (size_t(currentMapIndex) < MapBG.size() && MapBG[size_t(currentMapIndex)])
        MapBG[size_t(currentMapIndex)]->setActive(true);
    // Lighting and the stored environment follow the backdrop that is now active, so an
    // environment without a backdrop leaves both unchanged.
    for (int k = 0; k < int(MapBG.size()) && k < GameData::totalMaps; ++k) {
        if (!MapBG[size_t(k)] || !MapBG[size_t(k)]->activeSelf()) continue;
        EnvironmentLighting::ApplyMap(k);
        GameData::SetCurrentMapIndex(k);
    }
}

void Mp_MapPanelController::currentLevel(int index) {
    const int map = std::clamp(GameData::GetCurrentMapIndex(), 0, GameData::totalMaps - 1);
    // A lock status of 0 means locked, and then the stored mission stays as it was.
    if (GameData::GetMissionLockStatus(map, index) != 0) GameData::SetCurrentMissionIndex(index);
}

void Mp_MapPanelController::NextMap() {
    currentMapIndex = currentMapIndex + 1 >= int(mapNames.size()) ? 0 : currentMapIndex + 1;
    DisplayMap();
    Mapbgchange();
    currentLevel(HighestUnlocked() - 1);
}

void Mp_MapPanelController::PreviousMap() {
    // Wraps backwards: with three names, index 0 goes to 2.
    currentMapIndex = currentMapIndex - 1 < 0 ? int(mapNames.size()) - 1 : currentMapIndex - 1;
    DisplayMap();
    Mapbgchange();
    currentLevel(HighestUnlocked() - 1);
}

}  // namespace game
