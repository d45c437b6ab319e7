#pragma once
// One mission's level object in an environment scene. It is stored inactive and builds its
// track, volumes and paths the first time it is shown (or takes them from the loader, which may
// have made them while it counted), so an environment holds all its missions while paying only
// for the one on show.
#include <memory>

#include "engine/core/Component.h"
#include "game/level/LevelData.h"
#include "game/level/LevelGenerator.h"

namespace game {

class MissionLevel : public engine::Component {
public:
    std::shared_ptr<const LevelData> level;
    StartMarks marks;
    bool built = false;

    void awake() override;
};

}  // namespace game
