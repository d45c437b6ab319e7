#pragma once
// Decides once per opening of the menu whether a new bonus day has begun: 24 whole hours after the
// last one began on the local clock. Then it moves the day on (0..6, round again), keeps the new
// start in "/lastsavedtick.txt" (and that plus 24 hours in "/nextrewardtick.txt") in the data
// folder, and hands the day to the calendar a second later. At most one day is added per opening,
// however long the player was away.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class DailyBonusManager;

class DayRecorder : public engine::Component {
public:
    static constexpr int kValidMarker = 13;  // "last_saved": the tick file is trusted only with this
    static constexpr const char* kLastSavedFile = "/lastsavedtick.txt";
    static constexpr const char* kNextRewardFile = "/nextrewardtick.txt";

    struct CurrentTicks {
        int64_t ticks = 0;
    };

    engine::Ref<engine::GameObject> dailyRewardPanel;
    engine::Ref<engine::GameObject> barrierPanel;  // blocks the menu while the day's reward is prepared
    engine::Ref<DailyBonusManager> DBM;
    int current_day = -1;

    static std::string LastSavedPath();
    static std::string NextRewardPath();

    void start() override;

    void saveTicks();
    void OnRewarded();
    void ActivateDBPanel();

    // The moment "/nextrewardtick.txt" held when the ticking began (0 when it could not be read).
    int64_t nextRewardTicks() const { return nextReward_.ticks; }

private:
    void BeginNewDay(int64_t now);
    void Recover(int64_t now, const std::string& problem);
    void StartTicking();
    engine::Routine Ticking();

    CurrentTicks nextReward_;
};

}  // namespace game
