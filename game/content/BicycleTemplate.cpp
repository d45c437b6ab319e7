/*
 * Groups bicycle indices by fives into garage types; anything below 5, negatives included, is type
 * 0.
 */
#include "game/content/BicycleTemplate.h"

namespace game {

int BicycleTemplate::TypeOfIndex(int bicycleIndex) {
    if (bicycleIndex < 5) return 0;
    if (bicycleIndex < 10) return 1;
    if (bicycleIndex < 15) return 2;
    return 3;
}

}  // namespace game
