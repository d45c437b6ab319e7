/*
 * Starts from the stored environment each time it is enabled, then steps its own index, wrapping
 * from the last name to the first, and redraws.
 */
#include "game/frontend/MultiplayerMapController.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/GameData.h"

namespace game {

void MultiplayerMapController::onEnable() {
    currentMapIndex = std::clamp(GameData::GetCurrentMapIndex(), 0, GameData::totalMaps - 1);
    mapNames = GameData::mapNames;
    mapInfo = GameData::mapInfoText;
    ShowMap();
}

void MultiplayerMapController::NextMap() {
    currentMapIndex = currentMapIndex + 1 >= int(mapNames.size()) ? 0 : currentMapIndex + 1;
    ShowMap();
}

void MultiplayerMapController::ShowMap() {
    // The index must already be in range, as names and descriptions are read unchecked; the
    // picture list may be shorter and is tested.
    const size_t m = size_t(currentMapIndex);
    if (mapHeader) mapHeader->setText(mapNames[m]);
    if (mapBG && m < mapBGSprites.size()) mapBG->sprite = mapBGSprites[m];
    if (mapInfoText) mapInfoText->setText(mapInfo[m]);
}

}  // namespace game
