#pragma once
// The daily-missions panel of the menu: three missions a day drawn from a pool of six, each with a
// target, progress counted by the race and a coin reward paid by its claim button. A mission can be
// skipped, made complete at once, by watching a rewarded advert. On the first visit of a new
// calendar day all progress is reset and three new missions are drawn.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/daily/MissionData.h"

namespace game {

class DailyMissionUIData;

class DailyMissionManager : public engine::Component {
public:
    static constexpr const char* LastDateKey = "LastDate";
    static constexpr int kSlots = 3;

    enum class FlipDirection { Back, Front, Left, Right };

    // The panel's own shuffle: walks down from the end, swapping each place with one at or before it.
    class Helpers {
    public:
        static void Shuffle_(std::vector<int>& list);
    };

    static inline engine::Ref<DailyMissionManager> Agent;

    std::vector<MissionData> OGMissionsDatas;  // the pool, by pool index
    std::array<engine::Ref<DailyMissionUIData>, kSlots> missionUIDatas;
    std::vector<engine::ui::Sprite> typeIcons;  // by MissionType
    engine::Color typeGreenBG{0.24f, 0.86f, 0.52f, 1}, typeBlackBG{0.1f, 0.11f, 0.14f, 1};
    engine::Color whiteBG{1, 1, 1, 1}, greyBG{0.55f, 0.57f, 0.62f, 1};
    engine::Ref<engine::GameObject> notifyImg;
    std::array<engine::Ref<engine::GameObject>, kSlots> claimBtn;

    std::vector<int> shuffledIndices = std::vector<int>();
    std::array<int, kSlots> currentMissionIndices{0, 1, 2};
    int NotificationIndex = 0;

    // The race's entry points: a finished race, and a flip landed in a race (not on the training
    // ground; without a live race controller nothing is counted).
    static void OnRaceFinished();
    static void OnFlipCompleted(FlipDirection direction);
    static std::string ProgressKey(int poolIndex) { return "testmissionProgress_" + std::to_string(poolIndex); }

    static std::string ListToString(const std::vector<int>& list);
    static std::vector<int> StringToList(const std::string& listString);
    // "YYYY-MM-DD 00:00:00": a day as "LastDate" keeps it.
    static std::string DateText(int64_t ticks);

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

    void SetNewMissionData();
    void ResetMissionProgress();
    void AssignCurrentMissionData();
    void SetMissionProgress(int index);
    void GetMissionProgress(int index);
    void AssignMissionData(int UIIndex, int missionIndex, bool missionCompleted);
    int GetOGMissionIndex(int index) const;
    void GrantMissionReward(int missionIndex, bool isMissionOver, bool isRewardCollected);

    // The claim button of slot k runs these three, and hides itself.
    void TestClass(int index);
    void ClaimButtonIndex(int index);
    void checkClaimActive();
    void OnAdWatched(int adCallbackIndex);
    void buttonOneAd() { SkipRewarded(0); }
    void buttonTwoAd() { SkipRewarded(1); }
    void buttonThreeAd() { SkipRewarded(2); }

private:
    void ClaimMission(int missionIndex);
    void SkipRewarded(int slot);
    int SlotMission(int slot) const;
    bool InPool(int index) const { return index >= 0 && index < int(OGMissionsDatas.size()); }
    engine::Routine Refresh();

    bool started_ = false;
};

}  // namespace game
