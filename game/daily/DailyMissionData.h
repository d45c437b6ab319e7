#pragma once
// One mission of the pop-up's own pool.
#include <string>

namespace game {

struct DailyMissionData {
    std::string MissionDiscriptions;
    int MissionRewards = 0;
    float CurrentMissionProgress = 0;
    float MissionProgress = 1;  // the target
    int MissionTypeInt = 0;
    bool isRewardCollected = false;
    bool isMissionCompleted = false;
};

}  // namespace game
