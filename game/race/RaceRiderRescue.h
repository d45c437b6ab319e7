#pragma once
// On a bicycle that the guidance rides in a race (a computer rider's, or the player's on the
// autopilot): once the rider has set off, a rider that has made no headway for 5 s, has lain on its
// side or has fallen off the track is put back at its last respawn point facing along the track,
// still heading for the waypoint it was heading for; past the finish it stops watching. Each
// put-back goes through the bicycle's respawn with its reason, where the race report sees it, and
// is counted here.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "game/level/LevelData.h"
#include "game/level/TrackPath.h"
#include "game/race/StuckRiderRescue.h"

namespace game {

class BicycleController;

class RaceRiderRescue : public engine::Component {
public:
    static constexpr double kNoHeadwayFor = 5;

    std::shared_ptr<const LevelData> level;  // the mission being raced
    int putBacks = 0;

    void start() override;
    void fixedUpdate() override;

private:
    BicycleController* bike_ = nullptr;
    std::optional<TrackPath> path_;
    std::unique_ptr<StuckRiderRescue> rescue_;
    double now_ = 0;
    bool finished_ = false;
};

}  // namespace game
