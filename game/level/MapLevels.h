#pragma once
// The mission levels of one environment. When created it shows the level of the current mission
// and hides the others, so that only that level's paths, volumes and detail are live.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class MapLevels : public engine::Component {
public:
    // Indexed by mission 0..7.
    std::vector<engine::Ref<engine::GameObject>> mLevels;
    int CurrentLevelIndex = 0;
    // Scene value: take the mission from the saved progress (the race), or show `CurrentLevelIndex`
    // as set (previews and free rides, which must not touch the save).
    bool useSavedMission = true;

    void awake() override;
    // Hides every level and shows entry `index` (clamped to the list).
    void ShowLevel(int index);
};

}  // namespace game
