#include "game/level/MissionLevel.h"

#include "game/level/PreparedLevel.h"

namespace game {

void MissionLevel::awake() {
    if (built || !level) return;
    // The loader may have made it already, while it counted.
    if (!PreparedLevel::TakeInto(level.get(), gameObject(), marks))
        marks = LevelGenerator::Generate(*level, gameObject());
    built = true;
}

}  // namespace game
