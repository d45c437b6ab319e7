#pragma once
// The seven-day reward calendar of the menu: the day tracker highlights the day's entry, the player
// taps it to collect its gems, coins or bicycle, and collected entries read "CLAIMED".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/daily/DailyRewardsData.h"

namespace game {

class DailyBonusManager : public engine::Component {
public:
    static constexpr int kBicycleModels = 18;

    std::vector<DailyRewardsData> rewardDatas;
    int currentDayIndex = 0;
    int cycleIndex = 0;                  // the bicycle a bicycle entry unlocks
    int bicycleModels = kBicycleModels;  // how many bicycles the garage offers
    engine::Ref<engine::GameObject> dailyBonusRewardPanel;
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::GameObject> barrierPanel;
    engine::Ref<engine::GameObject> NotificationImg;
    bool isDBRPanelActive = false;

    // Told the bicycle a calendar entry unlocked, so that the garage refreshes its tiles.
    static inline engine::Signal<int> bicycleUnlocked;

    static std::string CollectedKey(int index) { return "CollectedReward_Day_" + std::to_string(index); }

    void start() override;
    void onApplicationQuit() override;

    // The calendar's menu button: shows the panel, opened onto the current entry.
    void OpenCalendar();
    void ShowCurrentReward();
    void GrantRewardForToday(int index);
    void OnHighLightButton(int rewardIndex);
    void PostRewarding(int index);
    void DisableDailyReward();
    void OnCloseButton();
    void ActivateDailyMissionPanel();
    bool IsDailyRewardOver() const;
    void CheckForLockedBicycle();
    void UpdateUI();
    void SetPlayerPrefData();

private:
    bool Collected(int index) const;
    bool InRange(int index) const { return index >= 0 && index < int(rewardDatas.size()); }
    void ShowMarkerForWaitingReward();
};

}  // namespace game
