#pragma once
// One slot of the daily-missions panel; the panel writes what it shows into `missionData`.
#include "engine/core/Component.h"
#include "game/daily/MissionUIData.h"

namespace game {

class DailyMissionUIData : public engine::Component {
public:
    MissionUIData missionData;
};

}  // namespace game
