#pragma once
// The coin reward of a finished race: the coins picked up (flip rewards included), an air-time
// bonus of one coin for every ten physics steps in the air, and the finish reward of the place
// times the mission's number. Gems are shown beside them but paid apart.
#include <string>
#include <vector>

namespace game {

struct FinishRewards {
    int coins = 0;
    int gems = 0;
    int airTime = 0;
    int finishReward = 0;

    // `placeRewards` holds the finish reward of 1st, 2nd and 3rd; a place outside them pays none.
    static FinishRewards Of(int coinsCollected, int gemsCollected, int airSteps, const std::vector<int>& placeRewards,
                            int place, int missionIndex);

    int total() const { return coins + airTime + finishReward; }
    // Every line twice over, as after the rewarded advert.
    FinishRewards doubled() const { return {2 * coins, 2 * gems, 2 * airTime, 2 * finishReward}; }

    // A reward line: a space, then the number.
    static std::string Line(int value) { return " " + std::to_string(value); }
    // The total: a plus sign, then the number.
    std::string totalText() const { return "+" + std::to_string(total()); }

    bool operator==(const FinishRewards&) const = default;
};

}  // namespace game
