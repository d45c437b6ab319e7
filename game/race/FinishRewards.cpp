/*
 * Works out the coin lines of a finish from the race's counts.
 */
#include "game/race/FinishRewards.h"

namespace game {

FinishRewards FinishRewards::Of(int coinsCollected, int gemsCollected, int airSteps,
                                const std::vector<int>& placeRewards, int place, int missionIndex) {
    // Third of {300, 200, 100} on mission index 2 pays 100 * 3 = 300.
    const bool paid = place >= 1 && size_t(place) <= placeRewards.size();
    const int finish = paid ? placeRewards[size_t(place - 1)] * (missionIndex + 1) : 0;
    return {coinsCollected, gemsCollected, airSteps / 10, finish};
}

}  // namespace game
