/*
 * Finds the mission that follows a win and writes the unlocks to the game data.
 */
#include "game/race/FinishUnlock.h"

#include "game/state/GameData.h"

namespace game {

std::optional<FinishUnlock::Unlocked> FinishUnlock::Next(int map, int mission) {
    // With 5 missions a map, index 3 leads to 4, and index 4 goes on to the next map.
    if (mission < GameData::totalMissionsPerMap - 1) return Unlocked{map, mission + 1, false};
    if (map + 1 < GameData::totalMaps) return Unlocked{map + 1, 0, true};
    return std::nullopt;
}

std::optional<FinishUnlock::Unlocked> FinishUnlock::AfterWin() {
    const int map = GameData::GetCurrentMapIndex(), mission = GameData::GetCurrentMissionIndex();
    const std::optional<Unlocked> next = Next(map, mission);
    if (!next) return next;
    if (next->newMap) {
        GameData::SetMapLockStatus(next->map);
        GameData::SetMissionLockStatus(next->map, 0);
        // Only a new map moves the current map index; the current mission index is left alone
        // here.
        GameData::SetCurrentMapIndex(next->map);
    } else {
        GameData::SetMissionLockStatus(map, next->mission);
    }
    return next;
}

}  // namespace game
