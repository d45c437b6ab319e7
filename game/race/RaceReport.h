#pragma once
// A record of one race, kept while it runs and written as JSON for `--race-report FILE`: the
// player's place, race time and stars, each rider's progress, rank, respawns and finish, the rank
// changes over time, every respawn with its cause, and the coins, gems and flips of the race.
//
// It observes the race each fixed step: put it on an object of the race scene and hand it the
// three bicycles with `Watch` once they are set up. Times of events ("t") are seconds of game
// time since `Watch`.
//
// The file (written whole to FILE.tmp, then renamed over FILE, so a reader never sees half of it):
//
//   {
//     "format": 1,
//     "map": 0, "mission": 2,          // indices, as GameData keeps them
//     "finished": true,                // the player crossed the destination plane
//     "place": 1,                      // 1..3 at that moment; 0 when not finished
//     "time": 83.42,                   // the player's race clock (TimerController.rawTime), s
//     "stars": 3,                      // earned by the place (3, 2, 1; 0 when not finished)
//     "storedStars": 3,                // kept for the mission after the race (never less than before)
//     "coins": 0, "gems": 0, "flips": 0,
//     "pathDistance": 640.5,           // length of the progress path, m
//     "seconds": 95.3,                 // game time observed
//     "riders": [                      // Player, AI1, AI2 in this order
//       {"name": "Player", "bicycle": 0, "progress": 640.5, "prevDistance": 640.5, "waypoints": 33,
//        "rank": 1, "finished": true, "finishTime": 90.1, "respawns": 1}, ...],
//     "rankChanges": [{"t": 8.02, "ranks": [2, 1, 3]}, ...],   // ranks of Player, AI1, AI2
//     "respawns": [{"t": 40.2, "rider": "Player", "cause": "crash"}, ...],
//     "finish": {                      // the finish panel, once it has shown
//       "panelShown": true, "failed": false, "panelTime": 64.1,   // the "t" it came up at
//       "rewards": {"coins": 18, "gems": 0, "airTime": 50, "finishReward": 45, "total": 113},
//       "doubled": false, "animationDone": true,
//       "coinsCredited": 113, "gemsCredited": 0,   // paid into the balances by the panel
//       "unlocked": {"map": 0, "mission": 3},      // null when the finish opened nothing
//       "currentMap": 0, "currentMission": 2,      // as the save holds them after the finish
//       "totalStars": 3, "balanceCoins": 113, "balanceGems": 0
//     }
//   }
//
// "progress" is the rider's progress bar, "prevDistance" the path length up to its next waypoint,
// "waypoints" how many progress waypoints it has passed, "rank" the rank its own progress decided
// last, "finishTime" the "t" at which it crossed the destination plane (0 when it did not).
// "finish" may be missing from a report of an older game; it reads as a panel not shown.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BicycleController;
class DistanceTravelled;
class TimerController;

class RaceReport : public engine::Component {
public:
    static constexpr int kFormat = 1;

    struct Rider {
        std::string name;
        int bicycle = -1;  // its bicycle index, when told
        float progress = 0;
        float prevDistance = 0;
        int waypoints = 0;
        int rank = 0;
        bool finished = false;
        double finishTime = 0;
        int respawns = 0;
        bool operator==(const Rider&) const = default;
    };
    struct RankChange {
        double t = 0;
        std::array<int, 3> ranks{};
        bool operator==(const RankChange&) const = default;
    };
    struct Respawn {
        double t = 0;
        std::string rider;
        std::string cause;
        bool operator==(const Respawn&) const = default;
    };
    struct Finish {
        bool panelShown = false, failed = false;
        int coins = 0, gems = 0, airTime = 0, finishReward = 0, total = 0;
        bool doubled = false, animationDone = false;
        float coinsCredited = 0, gemsCredited = 0;
        bool unlocked = false;
        int unlockedMap = 0, unlockedMission = 0;
        int currentMap = 0, currentMission = 0;
        int totalStars = 0;
        float balanceCoins = 0, balanceGems = 0;
        double panelTime = 0;  // the "t" at which the panel came up
        bool operator==(const Finish&) const = default;
    };
    struct Record {
        int map = 0, mission = 0;
        bool finished = false;
        int place = 0;
        float time = 0;
        int stars = 0;
        int storedStars = 0;
        int coins = 0, gems = 0, flips = 0;
        float pathDistance = 0;
        double seconds = 0;
        std::array<Rider, 3> riders{};
        std::vector<RankChange> rankChanges;
        std::vector<Respawn> respawns;
        Finish finish;
        bool operator==(const Record&) const = default;
    };

    // Starts observing these bicycles (each with its DistanceTravelled; the player's with its
    // TimerController) from now.
    void Watch(BicycleController& player, BicycleController& ai1, BicycleController& ai2);

    // For the parts of a race that pay out: coins and gems picked up, flips completed.
    void AddCoins(int count) { record_.coins += count; }
    void AddGems(int count) { record_.gems += count; }
    void AddFlips(int count) { record_.flips += count; }
    // The bicycle indices of Player, AI1 and AI2, for the record.
    void SetBicycles(int player, int ai1, int ai2) {
        record_.riders[0].bicycle = player;
        record_.riders[1].bicycle = ai1;
        record_.riders[2].bicycle = ai2;
    }

    void fixedUpdate() override;

    // The race so far.
    const Record& record() const { return record_; }

    // Writes the record to `file`; "" on success, else what went wrong. Never throws.
    std::string Write(const std::filesystem::path& file) const;
    static std::string ToJson(const Record& record);
    // Reads a file written by `Write`; nothing, with `error` set, when it is not one.
    static std::optional<Record> Read(const std::filesystem::path& file, std::string& error);

private:
    void Observe(int index);
    void OnFinish(int index);
    std::array<int, 3> Ranks() const;
    void ObserveFinish();

    std::array<engine::Ref<BicycleController>, 3> bicycles_;
    std::array<engine::Ref<DistanceTravelled>, 3> progress_;
    std::array<int, 3> respawnsSeen_{};
    engine::Ref<TimerController> timer_;
    Record record_;
    bool watching_ = false;
};

}  // namespace game
