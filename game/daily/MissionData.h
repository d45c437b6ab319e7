#pragma once
// One mission of the daily-missions pool: what it asks for, how far the player is, what it pays.
#include <string>

namespace game {

enum class MissionType { raceType = 0, stuntType = 1, deathType = 2 };

struct MissionData {
    int missionIndex = 0;
    int totalCount = 1;  // the target
    int currentCount = 0;
    int rewardCoinCount = 0;
    std::string missionInfo;
    MissionType missionType = MissionType::raceType;
    bool isMissionCompleted = false;
    bool isMissionRewardCollected = false;
};

}  // namespace game
