#pragma once
// A second, simpler daily-missions display of the menu, apart from the missions panel: three
// missions from its own pool, their progress read from the race and flip statistics of GameData.
// A complete mission pays when rewards are granted; a skipped one pays at once.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/daily/DailyMissionData.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class DailyMissionPopUp : public engine::Component {
public:
    static constexpr int kSlots = 3;
    // The slot's children by position.
    static constexpr int kBackground = 0, kFrame = 1, kReward = 2, kDescription = 3, kOpenControl = 5, kCompleted = 6;

    std::vector<DailyMissionData> missionDatas;
    std::array<engine::Ref<engine::GameObject>, kSlots> dailymissions;
    std::array<engine::Ref<engine::ui::Text>, kSlots> MissionProgressText;
    std::array<engine::Ref<engine::ui::Image>, kSlots> ProgressFillAmount, TextProgressFill, MissionImage;
    std::vector<engine::ui::Sprite> MissionTypeImage;
    engine::Color MissionCompletedBG{0.24f, 0.86f, 0.52f, 1}, MissionBlackBG{0.1f, 0.11f, 0.14f, 1};
    std::vector<int> temprand = std::vector<int>(kSlots, 0);
    std::vector<int> tempIndex;

    void start() override;
    void onEnable() override;

    void ShuffleList();
    void PopUpOpen();
    void GrantReward(bool isSkip, int index);
    void SkipMission(int index);
    void ResetMissionProgress();
    static std::vector<int> Shuffle_(const std::vector<int>& list);
    // Whether the reward of pool mission `index` has been paid since the last draw. Kept in the
    // store, so that a mission is not paid again when the menu opens anew.
    static std::string CollectedKey(int index) { return "DMissionRewardCollected_" + std::to_string(index); }
    void ProgressUpdate() {}

private:
    void LoadCounters();
    void ShowComplete(int slot, int mission);
    engine::GameObject* Child(int slot, int position) const;
    bool InPool(int index) const { return index >= 0 && index < int(missionDatas.size()); }

    bool countersLoaded_ = false;
};

}  // namespace game
