#include "game/level/MissionLevel.h"

namespace game {

void MissionLevel::awake() {
    if (built || !level) return;
    marks = LevelGenerator::Generate(*level, gameObject());
    built = true;
}

}  // namespace game
