#pragma once
// Puts a computer rider that is stuck back on the track: one that has fallen below the deck or far
// off its side, has lain on its side for 2 s or has made no headway for 6 s goes back to its last
// respawn point and takes up its path at the first waypoint ahead of it. Headless rides use it so
// that one bad jump does not end a whole sweep, and a race so that a rider stuck for good does not
// leave a race that is no race.
#include <optional>

#include "game/bicycle/BicycleController.h"
#include "game/level/LevelData.h"
#include "game/level/TrackPath.h"

namespace game {

class StuckRiderRescue {
public:
    struct PutBack {
        const char* why = "";  // "fell off", "lay on its side" or "made no headway"
        float along = 0;       // metres along the track where it was stuck
    };

    // All three must outlive the rescue.
    // Seconds without a metre of headway before the rider is put back.
    double noHeadwayFor = 6;

    StuckRiderRescue(BicycleController& bike, const TrackPath& path, const LevelData& level)
        : bike_(bike), path_(path), level_(level) {}

    // One look after a physics step, `now` being the time since the ride began; says why and
    // where when it put the rider back.
    std::optional<PutBack> check(double now);

    // The height of the ridden deck on the centre line, down in a ditch where there is one.
    static float DeckAt(const LevelData& level, const TrackPath& path, float along);

    // Starts the watch again from where the rider stands.
    void RestartWatch(double now);
    // Metres along the track where the last look found the rider.
    float lastAlong() const { return lastAlong_; }

private:
    void putBack(double now, const char* why);

    BicycleController& bike_;
    const TrackPath& path_;
    const LevelData& level_;
    float bestAlong_ = 0;
    float lastAlong_ = 0;
    double lastHeadway_ = 0;
    double uprightSince_ = 0;
    int seenRespawns_ = 0;
};

}  // namespace game
