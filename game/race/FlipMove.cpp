/*
 * Holds the table of flip rotations and times.
 */
#include "game/race/FlipMove.h"

namespace game {

// At `e` = 350 a front flip turns 270 + 10 = 280 about X, a back flip -360 + 10 = -350, and a side
// flip 10.
FlipMove FlipMove::For(int index, float e) {
    using engine::RotateMode;
    switch (index) {
        case 0: return {Flip::Front, {270 - (e - 360), 0, 0}, 1.5f, RotateMode::FastBeyond360};
        case 1: return {Flip::Back, {-360 - (e - 360), 0, 0}, 1.0f, RotateMode::FastBeyond360};
        case 2: return {Flip::Left, {360 - e, 360, 0}, 0.8f, RotateMode::WorldAxisAdd};
        default: return {Flip::Right, {360 - e, -360, 0}, 0.8f, RotateMode::WorldAxisAdd};
    }
}

}  // namespace game
