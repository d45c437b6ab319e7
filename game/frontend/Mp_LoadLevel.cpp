/*
 * Switches off the listed objects, then switches on the one at the current environment's index; an
 * index outside the list or an empty slot leaves them all off.
 */
#include "game/frontend/Mp_LoadLevel.h"

#include "game/state/GameData.h"

namespace game {

void Mp_LoadLevel::awake() {
    currentMapIndex = GameData::GetCurrentMapIndex();
    for (auto& level : _Levels)
        if (level) level->setActive(false);
    if (currentMapIndex >= 0 && currentMapIndex < int(_Levels.size()) && _Levels[size_t(currentMapIndex)])
        _Levels[size_t(currentMapIndex)]->setActive(true);
}

}  // namespace game
