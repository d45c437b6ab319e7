#include "game/level/MapLevels.h"

#include <algorithm>

#include "game/state/GameData.h"

namespace game {

void MapLevels::awake() {
    if (useSavedMission) CurrentLevelIndex = GameData::GetCurrentMissionIndex();
    ShowLevel(CurrentLevelIndex);
}

void MapLevels::ShowLevel(int index) {
    if (mLevels.empty()) return;
    CurrentLevelIndex = std::clamp(index, 0, int(mLevels.size()) - 1);
    // Hide first, so the shown level's detail is the last to be created and holds the agent.
    for (auto& level : mLevels)
        if (level && level->activeSelf()) level->setActive(false);
    if (auto& shown = mLevels[size_t(CurrentLevelIndex)]) shown->setActive(true);
}

}  // namespace game
