#pragma once
// On a bicycle that the guidance rides in a race (a computer rider's, or the player's on the
// autopilot): once the rider has set off, a rider that has made no headway for 5 s, has lain on its
// side or has fallen off the track is put back at its last respawn point facing along the track,
// and takes up its path at the first waypoint ahead of where it got stuck (heading again for the
// waypoint that led it off the track, it would only fall there again); past the finish it stops
// watching. A rider put back three times at the same place (a kicker it always overshoots on its
// bicycle) is put at the next respawn point beyond that place instead. Each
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
    static constexpr int kTriesAtOnePlace = 3;
    static constexpr float kOnePlace = 30;  // metres along the track

    std::shared_ptr<const LevelData> level;  // the mission being raced
    int putBacks = 0;

    void start() override;
    void fixedUpdate() override;

private:
    void PutAhead(float along);

    BicycleController* bike_ = nullptr;
    float troubleAt_ = -1000;
    int triesThere_ = 0;
    std::optional<TrackPath> path_;
    std::unique_ptr<StuckRiderRescue> rescue_;
    double now_ = 0;
    bool finished_ = false;
};

}  // namespace game
